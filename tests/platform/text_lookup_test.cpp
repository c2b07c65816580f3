// The engine's text lookup: every active Text shows what it was given
// through the program's lookup, looked up again when the code gives a new
// text or the lookup changes, and untouched while no lookup was ever set.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tidy::test
