// The headless view's size from the command line: other screen shapes (a
// phone's) for screenshots and layout checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "test_support.h"
#include "tidy/app.h"

namespace tidy::test {
namespace {

// Checks how the text after --size becomes the pixel size of the headless view, first as parsed
// options and then in a real picture. Each row of the table goes through ParseAppOptions inside
// this process, and a row whose expected width is 0 must come back empty. The last test runs the
// built program through a shell with a small script and reads the size out of the PNG it leaves in
// a temporary folder.
struct SizeCase {
    const char* name;
    const char* value;
    int width, height;  // 0 0: refused
};

class AppSizeOption : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AppSizeOption, ParsesWidthByHeightOrRefusesIt) {
    const SizeCase& c = GetParam();
    std::string error;
    auto opts = ParseAppOptions({"tidy-rooms", "--size", c.value}, AppHooks{}, error);
    // Width alone selects the refused branch, so a row that expects a refusal must carry width 0.
    // The early return keeps the checks below from reading an empty result.
    if (c.width == 0) {
        EXPECT_FALSE(opts);
        EXPECT_NE(error.find("--size"), std::string::npos) << error;
        return;
    }
    ASSERT_TRUE(opts) << error;
    EXPECT_EQ(opts->headlessWidthPx, c.width);
    EXPECT_EQ(opts->headlessHeightPx, c.height);
}

INSTANTIATE_TEST_SUITE_P(Values, AppSizeOption,
                         ::testing::Values(SizeCase{"Phone", "2532x1170", 2532, 1170},
                                           SizeCase{"Tiny", "1x1", 1, 1},
                                           SizeCase{"NoSeparator", "2532", 0, 0},
                                           SizeCase{"MissingHeight", "800x", 0, 0},
                                           SizeCase{"Zero", "0x600", 0, 0},
                                           SizeCase{"Negative", "800x-6", 0, 0},
                                           SizeCase{"Huge", "100000x100", 0, 0},
                                           SizeCase{"Words", "widexhigh", 0, 0}),
                         CaseName{});

TEST(AppSizeOption, AScreenshotHasTheAskedSize) {
    TempDir dir;
    std::ofstream(dir.str() + "/shot.script") << "frames 1\nscreenshot shot.png\n";
    std::string cmd = "cd '" + dir.str() + "' && '" + std::string(TIDY_BINARY) + "' --headless --data-dir '" +
                      dir.str() + "/data' --assets '" + Fixture("core") + "' --scene Tiny --size 844x390" +
                      " --script shot.script >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream png(dir.str() + "/shot.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), {});
    // The height's last byte is at 20 + 3 = 23, so 24 bytes are the least that can be indexed. A
    // picture that was not written reads as 0 bytes and stops here.
    ASSERT_GE(bytes.size(), 24u);
    // The PNG header's width and height, big-endian, at bytes 16 and 20.
    auto be32 = [&](std::size_t at) {
        // The casts prevent sign extension where char is signed: 390 is 0x0186, and its low byte
        // 0x86 would otherwise turn the whole result negative.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 844);
    EXPECT_EQ(be32(20), 390);
}

}  // namespace
}  // namespace tidy::test
