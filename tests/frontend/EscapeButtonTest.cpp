// The back key: the stack reset at every scene load, the top entry handed to
// the screen or its pop-up manager, the 2 s of ignoring after a handled
// press, and the entries' text form that the dump shows.

#include "internal/json.h"
#include "flow_fixture.h"
#include "tidy/automation.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

using Strings = std::vector<std::string>;

// Three presses meet three states: an entry to send, the 2 s of ignoring, and an empty stack.
// ExitGame must be recorded once over all of them.
TEST_F(FlowFixture, HomeBackSendsExitGameOnceThenIgnoresThenDoesNothing) {
    Open("Home");
    LogCapture log;
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"ExitGame"}));
    // The logged line carries the number of entries on the stack, here 1, then four spaces and the
    // entry's text.
    EXPECT_TRUE(log.Contains("1    ExitGame"));
    EXPECT_TRUE(Stack().empty());
    engine->RunFor(1.0);
    Back();  // within 2 s: ignored
    // The third press comes 3.5 s after the first, well past the ignoring, so only the empty stack
    // can explain that it does nothing.
    engine->RunFor(2.5);
    // Without this the first press's count line would still be in the capture and its four spaces
    // would fail the last check.
    log.Clear();
    Back();  // nothing left
    EXPECT_EQ(BackProbe::calls, Strings({"ExitGame"}));
    EXPECT_FALSE(log.Contains("    ")) << "no count line for an empty stack";
}

TEST_F(FlowFixture, HomeBackClosesTheRatePromptFirstThenExits) {
    // With this start count the rate prompt opens along with Home and puts its own entry above
    // ExitGame.
    engine->settings().SetInt("appStartedNumber", 6);
    Open("Home");
    ASSERT_EQ(Stack(), Strings({"ExitGame", "ClosePopUpMenuEsc*PopUpRate"}));
    engine->RunFor(0.5);
    Back();
    EXPECT_EQ(Stack(), Strings({"ExitGame"})) << "the pop-up's close popped its entry";
    // Closing a pop-up is the pop-up manager's work, so the screen's probe records nothing.
    EXPECT_TRUE(BackProbe::calls.empty());
    engine->RunFor(0.5);
    EXPECT_FALSE(Panel("PopUpRate")->activeSelf());
    // Together with the 0.5 s above this makes 2.1 s since the first press; any less than 2 s and
    // the second press would be ignored.
    engine->RunFor(1.6);
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"ExitGame"}));
}

// The pop-up's animation ends and the back key's pop-up entries are told in
// the log, at info level (the console stays quiet unless asked).
TEST_F(FlowFixture, PopUpOpenAndCloseAndTheBackKeysPopUpMethodAreLogged) {
    Open("Map");
    LogCapture log;
    // This press opens the leave confirmation, whose closing is logged by the second one.
    Back();
    engine->RunFor(1.0);
    EXPECT_EQ(log.Count("Menu opened"), 1);
    EXPECT_EQ(log.Count("Menu closed"), 0);
    engine->RunFor(1.1);
    // Drops the lines of the opening, so that the list below holds those of the closing alone.
    log.Clear();
    Back();
    engine->RunFor(1.0);
    const std::vector<std::string> expected{"1    ClosePopUpMenuEsc*PopUpLeave", "ClosePopUpMenuEsc", "Menu closed"};
    std::vector<std::string> seen;
    // Other log lines may come between; only those about menus and pop-up closing are kept, and
    // their order is compared.
    for (const std::string& line : log.Lines())
        if (line.find("Menu ") != std::string::npos || line.find("ClosePopUp") != std::string::npos) seen.push_back(line);
    EXPECT_EQ(seen, expected) << "plain info lines, in this order";
}

// The stack goes from btnBackClick to empty, then the handler opens PopUpLeave, which pushes its
// close entry. Popping after the call instead would remove that new entry.
TEST_F(FlowFixture, MapBackOpensTheLeaveConfirmationAndTheNextBackClosesIt) {
    Open("Map");
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"btnBackClick"}));
    EXPECT_EQ(Stack(), Strings({"ClosePopUpMenuEsc*PopUpLeave"})) << "popped before sending, so the push stays";
    engine->RunFor(2.1);
    Back();
    // The entry is gone right at the press, while the panel is given half a second to finish
    // closing before it is expected to be inactive.
    EXPECT_TRUE(Stack().empty());
    engine->RunFor(0.5);
    EXPECT_FALSE(Panel("PopUpLeave")->activeSelf());
}

TEST_F(FlowFixture, CloseEntryOfAClosedPopUpStaysAndIsTriedAgain) {
    Open("Map");
    // Pushed by hand while PopUpLeave is closed. A close entry is removed by the pop-up's own
    // closing and not by the key press, so with nothing to close it stays on top.
    EscapeButtonManager::Push(*engine, {BackKeyAction::closePopUp, "PopUpLeave"});
    Back();
    EXPECT_EQ(Stack(), Strings({"btnBackClick", "ClosePopUpMenuEsc*PopUpLeave"}));
}

TEST_F(FlowFixture, EachLoadResetsTheStackToTheScenesOwnEntry) {
    // The splash comes last because it has no entry of its own, which leaves the stack empty for
    // the press after the loop.
    const std::pair<const char*, Strings> cases[] = {
        {"Home", {"ExitGame"}}, {"Map", {"btnBackClick"}}, {"Splash", {}}};
    for (const auto& [scene, expected] : cases) {
        EscapeButtonManager::Push(*engine, {BackKeyAction::closeMoreGames, {}});  // a leftover
        Open(scene);
        EXPECT_EQ(Stack(), expected) << scene;
    }
    Back();  // the splash: nothing happens
    EXPECT_TRUE(BackProbe::calls.empty());
}

TEST_F(FlowFixture, PlainEntriesArePoppedAndHandedOnLastFirst) {
    // The splash adds no entry, so the stack holds just the two pushed here, listed from bottom to
    // top.
    Open("Splash");
    EscapeButtonManager::Push(*engine, {BackKeyAction::closeMoreGames, {}});
    EscapeButtonManager::Push(*engine, {BackKeyAction::closeSettings, {}});
    EXPECT_EQ(Stack(), Strings({"btnCloseMoreAppsClick", "btnCloseSettingsClick"}));
    Back();
    // Waits out the 2 s of ignoring; otherwise the second entry would stay on the stack.
    engine->RunFor(2.1);
    Back();
    EXPECT_EQ(BackProbe::calls, Strings({"btnCloseSettingsClick", "btnCloseMoreAppsClick"}));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(FlowFixture, PopIfTopRemovesOnlyTheNamedTopEntry) {
    Open("Home");
    EscapeButtonManager::Push(*engine, {BackKeyAction::closeMoreGames, {}});
    // This entry is nowhere on the stack, while the next one lies at the bottom; both calls must
    // change nothing.
    EscapeButtonManager::PopIfTop(*engine, {BackKeyAction::closeSettings, {}});
    EscapeButtonManager::PopIfTop(*engine, {BackKeyAction::exitGame, {}});  // there, but not on top
    EXPECT_EQ(Stack(), Strings({"ExitGame", "btnCloseMoreAppsClick"}));
    EscapeButtonManager::PopIfTop(*engine, {BackKeyAction::closeMoreGames, {}});
    EXPECT_EQ(Stack(), Strings({"ExitGame"}));
}

TEST_F(FlowFixture, TheDumpShowsTheStackAsText) {
    engine->settings().SetInt("appStartedNumber", 6);
    Open("Home");
    // The key is spelt "Buton" in the dump and has to be looked up exactly so.
    const nlohmann::json shown = DumpWorld(*engine)["statics"]["EscapeButtonManager"]["EscapeButonFunctionStack"];
    EXPECT_EQ(shown, nlohmann::json::parse(R"(["ExitGame", "ClosePopUpMenuEsc*PopUpRate"])"));
}

// The dump and the scripts that read it know the entries by these texts.
TEST(BackKeyEntryText, EveryEntryReadsBackFromTheTextItIsShownAs) {
    // Only closePopUp carries a name, joined to the action's text by "*"; the others are the bare
    // text.
    const std::pair<BackKeyEntry, const char*> cases[] = {
        {{BackKeyAction::exitGame, {}}, "ExitGame"},
        {{BackKeyAction::leaveMap, {}}, "btnBackClick"},
        {{BackKeyAction::pauseRoom, {}}, "btnPauseClick"},
        {{BackKeyAction::closeMoreGames, {}}, "btnCloseMoreAppsClick"},
        {{BackKeyAction::closeSettings, {}}, "btnCloseSettingsClick"},
        {{BackKeyAction::closePopUp, "PopUpRate"}, "ClosePopUpMenuEsc*PopUpRate"},
    };
    // Checks both directions, so a text changed in the writer but not in the parser fails here.
    for (const auto& [entry, text] : cases) {
        EXPECT_EQ(BackKeyText(entry), text);
        EXPECT_EQ(ParseBackKeyEntry(text), entry) << text;
    }
    // Pieces after a second "*" were never part of an entry.
    EXPECT_EQ(ParseBackKeyEntry("ClosePopUpMenuEsc*PopUpHelp*x"), (BackKeyEntry{BackKeyAction::closePopUp, "PopUpHelp"}));
}

TEST(BackKeyEntryText, TextsThatNameNoEntryAreRefusedWithAReason) {
    // The cases are an empty text, a missing action, a pop-up close without a name, an unknown
    // action, and a name given to an action that takes none.
    for (const char* text : {"", "*", "*PopUpLeave", "ClosePopUpMenuEsc*", "ClosePopUpMenuEsc", "btnX", "btnPauseClick*PopUpRate"}) {
        std::string why;
        EXPECT_EQ(ParseBackKeyEntry(text, &why), std::nullopt) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

}  // namespace
}  // namespace tidy::test
