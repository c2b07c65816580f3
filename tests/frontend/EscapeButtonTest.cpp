// The back key: the stack reset at every scene load, the top entry turned
// into its message, the 2 s of ignoring after a handled press, and entries
// that are malformed.

#include "flow_fixture.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(FlowFixture, HomeBackSendsExitGameOnceThenIgnoresThenDoesNothing) {
    Open("Home");
    LogCapture log;
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"ExitGame"}));
    EXPECT_TRUE(log.Contains("1    ExitGame"));
    EXPECT_TRUE(Stack().empty());
    engine->RunFor(1.0);
    Back();  // within 2 s: ignored
    engine->RunFor(2.5);
    log.Clear();
    Back();  // nothing left
    EXPECT_EQ(BackProbe::calls, Strings({"ExitGame"}));
    EXPECT_FALSE(log.Contains("    ")) << "no count line for an empty stack";
}

TEST_F(FlowFixture, HomeBackClosesTheRatePromptFirstThenExits) {
    engine->settings().SetInt("appStartedNumber", 6);
    Open("Home");
    ASSERT_EQ(Stack(), Strings({"ExitGame", "ClosePopUpMenuEsc*PopUpRate"}));
    engine->RunFor(0.5);
    Back();
    EXPECT_EQ(Stack(), Strings({"ExitGame"})) << "the pop-up's close popped its entry";
    EXPECT_TRUE(BackProbe::calls.empty());
    engine->RunFor(0.5);
    EXPECT_FALSE(Panel("PopUpRate")->activeSelf());
    engine->RunFor(1.6);
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"ExitGame"}));
}

TEST_F(FlowFixture, MapBackOpensTheLeaveConfirmationAndTheNextBackClosesIt) {
    Open("Map");
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"btnBackClick"}));
    EXPECT_EQ(Stack(), Strings({"ClosePopUpMenuEsc*PopUpLeave"})) << "popped before sending, so the push stays";
    engine->RunFor(2.1);
    Back();
    EXPECT_TRUE(Stack().empty());
    engine->RunFor(0.5);
    EXPECT_FALSE(Panel("PopUpLeave")->activeSelf());
}

TEST_F(FlowFixture, CloseEntryOfAClosedPopUpStaysAndIsTriedAgain) {
    Open("Map");
    EscapeButtonManager::AddEscapeButonFunction(*engine, "ClosePopUpMenuEsc", "PopUpLeave");
    Back();
    EXPECT_EQ(Stack(), Strings({"btnBackClick", "ClosePopUpMenuEsc*PopUpLeave"}));
}

TEST_F(FlowFixture, EachLoadResetsTheStackToTheScenesOwnEntry) {
    const std::pair<const char*, Strings> cases[] = {
        {"Home", {"ExitGame"}}, {"Map", {"btnBackClick"}}, {"Splash", {}}};
    for (const auto& [scene, expected] : cases) {
        EscapeButtonManager::AddEscapeButonFunction(*engine, "leftover", "");
        Open(scene);
        EXPECT_EQ(Stack(), expected) << scene;
    }
    Back();  // the splash: nothing happens
    EXPECT_TRUE(BackProbe::calls.empty());
}

TEST_F(FlowFixture, AddJoinsNameAndParameterOnlyWhenThereIsOne) {
    Open("Splash");
    EscapeButtonManager::AddEscapeButonFunction(*engine, "btnX", "");
    EscapeButtonManager::AddEscapeButonFunction(*engine, "btnArg", "PopUpHelp");
    EXPECT_EQ(Stack(), Strings({"btnX", "btnArg*PopUpHelp"}));
    Back();
    engine->RunFor(2.1);
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"btnArg PopUpHelp", "btnX"}));
    EXPECT_TRUE(Stack().empty());
}

// Entries with "*" and nothing before or after it must neither crash nor
// leave the back key stuck on them.
TEST_F(FlowFixture, MalformedStarEntriesAreDroppedAndTheKeyGoesOn) {
    const std::pair<const char*, Strings> cases[] = {
        {"*", {}}, {"*PopUpLeave", {}}, {"btnX*", {"btnX"}}, {"btnArg*a*b", {"btnArg a"}}};
    for (const auto& [entry, calls] : cases) {
        SCOPED_TRACE(entry);
        Open("Home");
        BackProbe::calls.clear();
        GameStateOf(*engine).frontEnd.backKeyActions.push_back(entry);
        Back();
        EXPECT_EQ(BackProbe::calls, calls);
        EXPECT_EQ(Stack(), Strings({"ExitGame"}));
        engine->RunFor(2.1);
        Back();
        EXPECT_EQ(BackProbe::calls.back(), "ExitGame");
    }
}

}  // namespace
}  // namespace tidy::test
