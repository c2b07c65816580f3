// The program as a person starts it: what the console shows, what it
// refuses, and where the demo keeps its settings.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "internal/json.h"
#include "content/RoomData.h"
#include "test_support.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

struct ProgramRun {
    // The exit status as the shell passes it on.
    int code;
    std::string out, err;
};

// Runs the real program in dir with the given environment prefix (e.g.
// "env -u DISPLAY") and arguments; stdout and stderr apart.
ProgramRun Program(const std::string& args, const std::string& dir, const std::string& env = "") {
    // Both captures lie in dir, which is also the program's working folder, so relative arguments
    // such as "data" or "game.log" end up beside them.
    const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
    // The prefix stands after the cd, so it changes the environment of the program alone. args
    // goes in unquoted for the shell to split, so a path inside it needs its own single quotes, as
    // the callers that pass fixtures do.
    std::string cmd = "cd '" + dir + "' && " + env + " '" + std::string(TIDY_BINARY) + "' " + args + " >'" + out + "' 2>'" + err + "'";
    // Waits for the program to end, so both files are complete when read. The value is a wait
    // status, not the exit code: on Linux a program ending with 2 gives 512, which WEXITSTATUS
    // turns back into 2.
    int status = std::system(cmd.c_str());
    auto o = ReadTextFile(out), e = ReadTextFile(err);
    return {WEXITSTATUS(status), o ? *o.value : "", e ? *e.value : ""};
}

// Counts line ends, not pieces of text: "a\nb" gives 1 and "" gives 0, so a last line without its
// line end is not counted.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(ProgramConsoleTest, WithoutADisplayAWindowedRunStopsAtOnceWithOneLine) {
    TempDir dir;
    // SDL_VIDEODRIVER goes too, because a driver named there by the machine running the tests
    // would be used in place of a display.
    ProgramRun r = Program("--data-dir data", dir.str(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << "says how to run without a window: " << r.err;
}

TEST(ProgramConsoleTest, RoomWithoutAValueSaysItNeedsOne) {
    TempDir dir;
    // --room stands last so that no other word can be taken for its value.
    ProgramRun r = Program("--headless --data-dir data --room", dir.str());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--room needs a value"), std::string::npos) << r.err;
}

TEST(ProgramConsoleTest, AFailingExpectIsPrintedOnce) {
    TempDir dir;
    ProgramRun r = Program("--headless --data-dir data --assets '" + Fixture("core") + "' --scene Tiny --script '" +
                        Fixture("core/scripts/fail.script") + "'",
                    dir.str());
    EXPECT_EQ(r.code, 1);
    std::size_t first = r.err.find("fail.script:2");
    ASSERT_NE(first, std::string::npos) << r.err;
    // Searching from one past the first match finds only a second one.
    EXPECT_EQ(r.err.find("fail.script:2", first + 1), std::string::npos) << r.err;
}

TEST(ProgramConsoleTest, AnUnwritableDataFolderSaysWhyAtTheStartAndOnlyOnce) {
    TempDir dir;
    // A plain file where a folder is needed makes creating file/data fail for every user, root
    // included, which permission bits would not.
    std::ofstream(dir.str() + "/file") << "in the way";
    ProgramRun r = Program("--headless --frames 3 --data-dir file/data", dir.str());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Not a directory"), std::string::npos) << "the system's reason: " << r.err;
    EXPECT_EQ(Lines(r.err), 1) << "said once, not again at the exit's save: " << r.err;
}

struct ConsoleCase {
    const char* name;
    const char* args;
    // Whether the informational line is expected on stderr; the log file must hold it in both
    // cases.
    bool infoOnConsole;
};
// Lets googletest print a case by its name in messages instead of as raw bytes.
inline std::ostream& operator<<(std::ostream& os, const ConsoleCase& c) { return os << c.name; }

class ConsoleLevelTest : public ::testing::TestWithParam<ConsoleCase> {};

// A start from the splash to the home screen logs informational lines
// ("appStartedNumber 1"); the console shows them only when asked, the log
// file always.
TEST_P(ConsoleLevelTest, InfoLinesReachTheConsoleOnlyWhenAsked) {
    TempDir dir;
    // The data folder is new for each case, so the start counter stands at 1 in both.
    ProgramRun r = Program(std::string("--headless --data-dir data --frames 150 --log game.log ") + GetParam().args, dir.str());
    EXPECT_EQ(r.code, 0) << r.err;
    // Compares presence with the flag, so one line checks both ways: Quiet fails if the text
    // appears, Verbose if it is absent.
    EXPECT_EQ(r.err.find("appStartedNumber 1") != std::string::npos, GetParam().infoOnConsole) << r.err;
    auto log = ReadTextFile(dir.str() + "/game.log");
    ASSERT_TRUE(log) << log.error;
    EXPECT_NE(log.value->find("appStartedNumber 1"), std::string::npos) << "the log file has every line";
}

INSTANTIATE_TEST_SUITE_P(Console, ConsoleLevelTest,
                         ::testing::Values(ConsoleCase{"Quiet", "", false}, ConsoleCase{"Verbose", "--verbose", true}),
                         CaseName{});

TEST(ProgramConsoleTest, TheDemoKeepsToAScratchStoreAndReportsEveryRoom) {
    TempDir dir;
    const std::string home = dir.str() + "/home";
    std::filesystem::create_directories(home);
    const std::string tmp = dir.str() + "/tmp";
    std::filesystem::create_directories(tmp);
    // Both variables that could lead to the player's data folder point into home, and temporary
    // files go to tmp, so each place can be checked by itself. home/share is not made beforehand:
    // even an empty one would fail the check below.
    ProgramRun r = Program("--headless --demo --room 8 --seed 3", dir.str(),
                    "env HOME='" + home + "' XDG_DATA_HOME='" + home + "/share' TMPDIR='" + tmp + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("room 8 tidied: 39/39 tasks, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" left\n"), std::string::npos) << r.out;
    // The demo goes from the given room to the last, so starting at 8 it tidies 1 of the 8.
    EXPECT_NE(r.out.find("demo: 1 of 8 rooms tidied, 39 tasks done in "), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the player's own data folder is left alone";
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the scratch store is gone at exit";
}

// Each room's line carries that room's own figures, also for a room that
// follows another (its first frame still holds the previous room's counters).
TEST(ProgramConsoleTest, TheDemoReportsEachRoomWithItsOwnFigures) {
    TempDir dir;
    // Starting at 7 makes the demo tidy two rooms in a row, 7 and then 8, which is the least that
    // can show figures carried over.
    ProgramRun r = Program("--headless --demo --room 7 --seed 3 --data-dir data", dir.str());
    EXPECT_EQ(r.code, 0) << r.err;
    RoomCatalogue rooms(TIDY_SOURCE_ASSETS);
    std::size_t total = 0;
    for (int room : {7, 8}) {
        const RoomData* data = rooms.Open(room);
        ASSERT_NE(data, nullptr);
        // The expected count comes from the room's data, so the test follows a change of its
        // items; it appears twice in the line, as done and as whole.
        const std::string n = std::to_string(data->items.size());
        total += data->items.size();
        EXPECT_NE(r.out.find("room " + std::to_string(room) + " tidied: " + n + "/" + n + " tasks, "), std::string::npos)
            << r.out;
    }
    EXPECT_NE(r.out.find("demo: 2 of 8 rooms tidied, " + std::to_string(total) + " tasks done in "), std::string::npos)
        << r.out;
}

TEST(ProgramConsoleTest, ANewPlayersFirstRunPrintsNothing) {
    TempDir dir;
    ProgramRun r = Program("--headless --data-dir data --script '" + Fixture("firstrun/first_run.script") + "'", dir.str());
    // A failing expect ends the program with 1, so 0 also vouches for any expect in the script.
    EXPECT_EQ(r.code, 0) << r.err;
    // Compared with the empty text rather than by Lines, so output without a line end fails too.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
}

// The tutorial's lessons are the first room's: a first start straight into
// a later room plays it without them and says nothing about it.
TEST(ProgramConsoleTest, AFirstStartStraightIntoALaterRoomPrintsNothing) {
    TempDir dir;
    ProgramRun r = Program("--headless --data-dir data --room 4 --frames 180 --dump out.json", dir.str());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Silence alone would also suit a run that never got to the room, so the dump has to name the
    // scene.
    auto dump = ReadJsonFile(dir.str() + "/out.json");
    ASSERT_TRUE(dump) << dump.error;
    EXPECT_EQ((*dump.value)["scene"], "Room") << "the room was reached";
}

// A reader that stops early (tidy-rooms --demo | head -1) closes the pipe
// under the demo's next line: the run still ends in order and takes its
// scratch store with it.
TEST(ProgramConsoleTest, TheDemoIntoAClosedPipeLeavesNoScratchStore) {
    TempDir dir;
    const std::string tmp = dir.str() + "/tmp";
    std::filesystem::create_directories(tmp);
    // Built by hand because Program sends stdout to a file and this needs a pipe. The pipeline's
    // status is that of head, so the 0 checked below says nothing about the demo's own exit code.
    const std::string cmd = "cd '" + dir.str() + "' && env TMPDIR='" + tmp + "' '" + std::string(TIDY_BINARY) +
                            "' --headless --demo --seed 3 2>err.txt | head -n 1 >out.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto out = ReadTextFile(dir.str() + "/out.txt");
    ASSERT_TRUE(out);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the words.
    EXPECT_EQ(out.value->rfind("room 1 tidied: ", 0), 0u) << *out.value;
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the scratch store is gone at exit";
}

TEST(ProgramConsoleTest, FpsShowsTheFrameRateCounterFromTheStart) {
    TempDir dir;
    ProgramRun r = Program("--headless --data-dir data --fps --frames 90 --dump out.json", dir.str());
    EXPECT_EQ(r.code, 0) << r.err;
    auto dump = ReadJsonFile(dir.str() + "/out.json");
    ASSERT_TRUE(dump) << dump.error;
    // Stays false when the counter is not in the dump at all, so a missing and an inactive counter
    // both fail.
    bool shown = false;
    for (const auto& o : (*dump.value)["objects"])
        if (o["path"] == "DesktopKeys/FPS") shown = o["active"].get<bool>();
    EXPECT_TRUE(shown);
}

TEST(ProgramConsoleTest, TheDemoUsesTheDataFolderItIsGiven) {
    TempDir dir;
    ProgramRun r = Program("--headless --demo --room 8 --seed 3 --data-dir data", dir.str());
    EXPECT_EQ(r.code, 0) << r.err;
    // The counterpart of the scratch store test: with --data-dir the settings remain after the
    // exit.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "settings.txt"));
}

}  // namespace
}  // namespace tidy::test
