// The frame-rate counter and the log text helpers.

#include <gtest/gtest.h>

#include "extras/FPS_Counter.h"
#include "extras/StringLoggingExtensions.h"
#include "test_support.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct FpsCase {
    const char* name;
    double frameSec;
    const char* shown;
    Color color;
};

class FpsCounterTest : public ::testing::TestWithParam<FpsCase> {};

TEST_P(FpsCounterTest, ShowsTheMeanRateEveryHalfSecondInItsColour) {
    TempDir data;
    auto engine = MakeEngine(Fixture("core"), data.str());
    engine->RegisterType(FPS_Counter::StaticType());
    GameObject* o = engine->CreateObject("FPS");
    auto* text = o->AddComponent<Text>();
    o->AddComponent<FPS_Counter>();
    const FpsCase& c = GetParam();
    // Until the first interval has passed nothing is shown.
    engine->Step(c.frameSec);
    EXPECT_EQ(text->text, "");
    for (int i = 0; i < 200 && text->text.empty(); ++i) engine->Step(c.frameSec);
    EXPECT_EQ(text->text, c.shown);
    EXPECT_EQ(text->color, c.color);
}

INSTANTIATE_TEST_SUITE_P(Rates, FpsCounterTest,
                         ::testing::Values(FpsCase{"Fast60", 1.0 / 60, "60.00 FPS", {0, 1, 0, 1}},
                                           FpsCase{"Middling20", 1.0 / 20, "20.00 FPS", {1, 0.92f, 0.016f, 1}},
                                           FpsCase{"Slow10", 1.0 / 10, "10.00 FPS", {1, 0, 0, 1}}),
                         CaseName{});

TEST(FpsCounterFrames, AZeroLengthFrameIsNotCountedAsInfinite) {
    TempDir data;
    auto engine = MakeEngine(Fixture("core"), data.str());
    GameObject* o = engine->CreateObject("FPS");
    auto* text = o->AddComponent<Text>();
    o->AddComponent<FPS_Counter>();
    engine->Step(1.0 / 60);
    engine->Step(0.0);
    for (int i = 0; i < 40; ++i) engine->Step(1.0 / 60);
    EXPECT_EQ(text->text, "60.00 FPS");
}

TEST(StringLoggingExtensionsTest, MarkupAndChaining) {
    using S = StringLoggingExtensions;
    EXPECT_EQ(S::Colored("hi", Colors::red), "<color=red>hi</color>");
    EXPECT_EQ(S::Colored("hi", Colors::red), S::Colored("hi", "red"));
    EXPECT_EQ(S::Colored("hi", Colors::darkblue), "<color=darkblue>hi</color>");
    EXPECT_EQ(S::Colored("x", "#ff8800"), "<color=#ff8800>x</color>");
    EXPECT_EQ(S::Sized("x", 24), "<size=24>x</size>");
    EXPECT_EQ(S::Bold(S::Colored("done", Colors::green)), "<b><color=green>done</color></b>");
    EXPECT_EQ(S::Italics(""), "<i></i>");
    EXPECT_EQ(S::Name(Colors::yellow), "yellow");
}

}  // namespace
}  // namespace tidy::test
