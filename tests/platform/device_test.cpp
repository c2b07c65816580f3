// The device: web addresses, local date and time as text.

#include <gtest/gtest.h>

#include <clocale>

#include "test_support.h"
#include "tidy/device.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

TEST(DeviceTest, OnlyWebAddressesAreOpened) {
    TempDir dir;
    auto engine = MakeEngine(Fixture("core"), dir.str());
    LogCapture log;
    EXPECT_TRUE(engine->device().OpenURL("https://example.com/game"));
    EXPECT_EQ(engine->device().lastOpenedURL(), "https://example.com/game");
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "; rm -rf /", "market://details?id=x"}) {
        EXPECT_FALSE(engine->device().OpenURL(bad)) << bad;
    }
    EXPECT_EQ(engine->device().lastOpenedURL(), "https://example.com/game");
}

TEST(DeviceTest, DateTimeTextRoundTripsAndRejectsGarbage) {
    std::setlocale(LC_TIME, "C");
    DateTime t{2026, 12, 23, 14, 5, 9};
    std::string text = Device::FormatDateTime(t);
    auto back = Device::ParseDateTime(text);
    ASSERT_TRUE(back.has_value()) << text;
    // "%x" in the C locale keeps two year digits.
    EXPECT_EQ(back->month, 12);
    EXPECT_EQ(back->day, 23);
    EXPECT_EQ(back->hour, 14);
    EXPECT_EQ(back->second, 9);
    EXPECT_FALSE(Device::ParseDateTime("not a date").has_value());
    EXPECT_FALSE(Device::ParseDateTime("").has_value());
}

TEST(DeviceTest, DaysAndSecondsBetweenAcrossMonthAndYear) {
    DateTime a{2026, 12, 31, 23, 0, 0}, b{2027, 1, 1, 1, 0, 0};
    EXPECT_EQ(DateTime::DaysBetween(a, b), 1);
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(a, b), 7200);
    EXPECT_EQ(DateTime::DaysBetween({2024, 2, 28}, {2024, 3, 1}), 2) << "leap year";
}

TEST(DeviceTest, SeededRandomRangeRepeatsAndStaysInRange) {
    TempDir dir;
    auto a = MakeEngine(Fixture("core"), dir.str(), 42);
    auto b = MakeEngine(Fixture("core"), dir.str(), 42);
    for (int i = 0; i < 100; ++i) {
        int x = a->RandomRange(0, 3);
        EXPECT_EQ(x, b->RandomRange(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
    }
    EXPECT_EQ(a->RandomRange(5, 5), 5) << "an empty range gives its minimum";
}

}  // namespace
}  // namespace tidy::test
