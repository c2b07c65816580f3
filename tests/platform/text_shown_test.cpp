// What a Text shows: what it was given through the program's text lookup
// (looked up again when the code gives a new text or the lookup changes,
// untouched while no lookup was ever set), and how it lays out in its
// rectangle, measured as drawing renders it.

#include <gtest/gtest.h>

#include "platform/render_scene.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct TextLookupTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("render"), dir.str());
    Text* label = nullptr;
    void SetUp() override {
        GameObject* o = engine->CreateObject("Label");
        o->AddComponent<RectTransform>();
        label = o->AddComponent<Text>();
        label->text = "Map";
    }
};

std::string Shout(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST_F(TextLookupTest, WithoutALookupTextsAreNeverTouched) {
    engine->StepFixed();
    EXPECT_EQ(label->text, "Map");
    EXPECT_EQ(engine->textLookupVersion(), 0u);
}

TEST_F(TextLookupTest, GivenTextsNewTextsAndANewLookupAreAllShownThroughIt) {
    engine->SetTextLookup(Shout);
    engine->StepFixed();
    EXPECT_EQ(label->text, "MAP");
    EXPECT_EQ(label->givenText(), "Map");
    engine->StepFixed();
    EXPECT_EQ(label->text, "MAP") << "a shown text is not looked up again";

    label->text = "Room 3";  // the code gives a new text
    EXPECT_EQ(label->givenText(), "Room 3");
    engine->StepFixed();
    EXPECT_EQ(label->text, "ROOM 3");

    engine->SetTextLookup([](const std::string& s) { return "<" + s + ">"; });
    engine->StepFixed();
    EXPECT_EQ(label->text, "<Room 3>") << "the new lookup starts from the given text";

    engine->SetTextLookup({});
    engine->StepFixed();
    EXPECT_EQ(label->text, "Room 3") << "an empty lookup gives texts back as given";
}

TEST_F(TextLookupTest, AnInactiveTextIsLookedUpWhenItIsShown) {
    engine->SetTextLookup(Shout);
    label->gameObject().SetActive(false);
    engine->StepFixed();
    EXPECT_EQ(label->text, "Map");
    label->gameObject().SetActive(true);
    engine->StepFixed();
    EXPECT_EQ(label->text, "MAP");
}

struct MeasureCase {
    std::string name;
    std::string text;
    Vec2 sizeUnits;
    bool tooTall, wordTooWide;
};

class TextMeasureTest : public ::testing::TestWithParam<MeasureCase> {};

// At 1920x1080 a canvas unit is a pixel; the glyphs are 40 px.
TEST_P(TextMeasureTest, LinesTallerThanTheRectOrAWordWiderThanItAreFound) {
    RenderScene scene(1920, 1080);
    GameObject* canvas = scene.engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = scene.engine->CreateObject("Label");
    o->SetParent(canvas, false);
    o->AddComponent<RectTransform>()->sizeDelta = GetParam().sizeUnits;
    auto* label = o->AddComponent<Text>();
    label->text = GetParam().text;
    label->fontSize = 40;
    scene.Draw();
    Text::Layout l;
    ASSERT_TRUE(label->Measure(scene.engine->renderer(), l));
    EXPECT_EQ(l.rasterPx, 40);
    EXPECT_FLOAT_EQ(l.rect.w, GetParam().sizeUnits.x);
    EXPECT_EQ(static_cast<float>(l.blockHeightPx) > l.rect.h, GetParam().tooTall) << l.blockHeightPx << " px of lines";
    EXPECT_EQ(static_cast<float>(l.widestWordPx) > l.rect.w, GetParam().wordTooWide) << l.widestWord << ": " << l.widestWordPx << " px";
    EXPECT_LE(l.blockWidthPx, static_cast<int>(l.rect.w) + 1) << "lines are wrapped at the rectangle's width";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextMeasureTest,
    ::testing::Values(MeasureCase{"one short line fits", "Map", {400, 60}, false, false},
                      MeasureCase{"wrapped lines fit a tall rect", "one two three four five six", {300, 400}, false, false},
                      MeasureCase{"wrapped lines overflow a low rect", "one two three four five six", {300, 60}, true, false},
                      MeasureCase{"a word wider than the rect", "Supercalifragilistic", {200, 400}, false, true},
                      MeasureCase{"a line break counts", "A\nB\nC", {400, 60}, true, false}),
    CaseName{});

}  // namespace
}  // namespace tidy::test
