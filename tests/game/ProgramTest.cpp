// The game's program as a player installs it: its version, its help, and
// assets found beside it wherever its install tree is copied.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "internal/json.h"
#include "test_support.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

// What a finished child process left behind: its exit status and the full text of both streams. A
// stream whose capture file cannot be read comes back as "".
struct ProgramRun {
    int code;
    std::string out, err;
};

// Runs a program from `workDir` with extra environment settings ("A=1 B=2").
ProgramRun RunProgram(const std::string& program, const std::string& args, const fs::path& workDir, const std::string& env = "") {
    // The capture files lie in `workDir` itself, so a second run in the same folder overwrites the
    // first run's output.
    const std::string out = (workDir / "stdout.txt").string(), err = (workDir / "stderr.txt").string();
    // The command goes through a shell. The folder and program are quoted here, but `args` and
    // `env` are pasted in as they are, so callers put their own quotes around paths. SDL's dummy
    // drivers let the game start without a display or a sound device.
    std::string cmd = "cd '" + workDir.string() + "' && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " '" + program +
                      "' " + args + " >'" + out + "' 2>'" + err + "'";
    // `std::system` waits for the command to end, so both files are complete when they are read.
    // It returns a wait status, which WEXITSTATUS turns into the exit code.
    int status = std::system(cmd.c_str());
    auto o = ReadTextFile(out);
    auto e = ReadTextFile(err);
    return {WEXITSTATUS(status), o ? *o.value : "", e ? *e.value : ""};
}

TEST(ProgramTest, VersionPrintsTheNameAndVersionOnTheFirstLine) {
    TempDir dir;
    ProgramRun r = RunProgram(TIDY_BINARY, "--version", dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    // Only the text before the first newline is compared. With no newline, `find` gives npos and
    // `substr` takes the whole output.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), std::string("Tidy Rooms ") + TIDY_VERSION);
}

TEST(ProgramTest, HelpNamesTheProgramWithoutItsFolder) {
    TempDir dir;
    ProgramRun r = RunProgram(TIDY_BINARY, "--help", dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(r.out.rfind("Usage: tidy-rooms [options]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos);
}

TEST(ProgramTest, TheProgramHoldsNoPathOfTheCheckout) {
    std::ifstream in(TIDY_BINARY, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable binary would give an empty string, in which nothing is found, and the check
    // below would pass without proving anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(TIDY_SOURCE_ASSETS), std::string::npos) << "the checkout's assets folder is compiled in";
}

// An install tree: the program in bin/, the assets in its data folder.
void LayOutInstall(const fs::path& prefix) {
    fs::create_directories(prefix / "bin");
    fs::copy_file(TIDY_BINARY, prefix / "bin/tidy-rooms");
    // The assets path is relative to bin/. `weakly_canonical` folds any ".." in it even though its
    // last parts do not exist yet.
    const fs::path assets = fs::weakly_canonical(prefix / "bin" / TIDY_INSTALLED_ASSETS);
    // The link needs an existing parent folder, but its own name must still be free.
    fs::create_directories(assets.parent_path());
    fs::create_directory_symlink(TIDY_SOURCE_ASSETS, assets);
}

TEST(ProgramTest, AnInstallTreeRunsWhereverItIsCopied) {
    TempDir dir;
    LayOutInstall(dir.path() / "first");
    // The rename leaves no folder at the old place, so a path fixed at layout time would lead
    // nowhere. Running from "elsewhere" also rules out finding the assets through the working
    // directory.
    fs::rename(dir.path() / "first", dir.path() / "moved");
    fs::create_directories(dir.path() / "elsewhere");
    const std::string program = (dir.path() / "moved/bin/tidy-rooms").string();
    ProgramRun r = RunProgram(program, "--headless --room 2 --frames 30 --data-dir '" + dir.str() + "/data' --dump room.json",
                       dir.path() / "elsewhere");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("could not be loaded"), std::string::npos) << r.err;
    // The dump was named without a folder, so it lands in the run's working directory.
    auto dump = ReadJsonFile((dir.path() / "elsewhere/room.json").string());
    ASSERT_TRUE(dump) << dump.error;
    EXPECT_EQ((*dump.value)["scene"], "Room");
}

TEST(ProgramTest, AnAssetsFolderGivenOnTheCommandLineWins) {
    TempDir dir;
    // The tree has assets of its own, so the program has two folders to choose from.
    LayOutInstall(dir.path());
    ProgramRun r = RunProgram((dir.path() / "bin/tidy-rooms").string(),
                       "--headless --frames 3 --data-dir data --assets '" + Fixture("demo") + "' --scene Demo --dump out.json", dir.path());
    ASSERT_EQ(r.code, 0) << r.err;
    auto dump = ReadJsonFile((dir.path() / "out.json").string());
    ASSERT_TRUE(dump) << dump.error;
    EXPECT_EQ((*dump.value)["scene"], "Demo") << "a scene only the fixture has";
}

TEST(ProgramTest, SettingsAreKeptInTheUsersDataFolder) {
    TempDir dir;
    // No `--data-dir` here, so the folder must come from the environment. HOME is redirected too,
    // which keeps the run away from the real home folder.
    ProgramRun r = RunProgram(TIDY_BINARY, "--headless --frames 3 --set TUTORIAL=1", dir.path(),
                              "XDG_DATA_HOME='" + dir.str() + "/data' HOME='" + dir.str() + "/home'");
    ASSERT_EQ(r.code, 0) << r.err;
    auto settings = ReadTextFile(dir.str() + "/data/TidyRoomsStudio/TidyRooms/settings.txt");
    ASSERT_TRUE(settings) << settings.error;
    EXPECT_NE(settings.value->find("TUTORIAL 1"), std::string::npos) << *settings.value;
}

TEST(ProgramTest, LogWithoutAFileIsWrittenInTheStateFolder) {
    TempDir dir;
    // `--log` stands last with no value after it, which makes the program choose the path itself.
    ProgramRun r = RunProgram(TIDY_BINARY, "--headless --room 2 --frames 60 --data-dir data --log",
                       dir.path(), "XDG_STATE_HOME='" + dir.str() + "/state'");
    ASSERT_EQ(r.code, 0) << r.err;
    auto log = ReadTextFile(dir.str() + "/state/tidy-rooms/tidy-rooms.log");
    ASSERT_TRUE(log) << log.error;
    EXPECT_FALSE(log.value->empty());
}

// Two copies of the game started together on one data folder, each with
// changes of its own: every change survives both runs' saves (at start, on
// the home screen, at exit), and the progress keys keep the larger value.
TEST(ProgramTest, TwoGamesOnOneDataFolderLoseNoChange) {
    TempDir dir;
    fs::create_directories(dir.path() / "data");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // either game starts.
    std::ofstream(dir.path() / "data/settings.txt") << "# tidy-rooms settings 1\ni LastLevel 1\ni MusicOn 1\ni SoundOn 1\n";
    const std::string game = std::string("'") + TIDY_BINARY + "' --headless --frames 300 --data-dir data ";
    // Both games run in the background of one subshell. A bare `wait` returns 0 whatever the jobs
    // returned, so the runs are judged by their stderr files and the stored settings.
    const std::string cmd = "cd '" + dir.str() + "' && export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy && (" + game +
                            "--set SoundOn=0 --set TUTORIAL=1 --set LastLevel=5 2>a.txt & " + game +
                            "--set MusicOn=0 --set TUTORIAL=0 --set LastLevel=2 2>b.txt & wait)";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* err : {"a.txt", "b.txt"}) {
        auto text = ReadTextFile((dir.path() / err).string());
        EXPECT_TRUE(text && text.value->empty()) << err << ": " << (text ? *text.value : text.error);
    }
    auto stored = ReadTextFile((dir.path() / "data/settings.txt").string());
    ASSERT_TRUE(stored) << stored.error;
    // SoundOn and MusicOn were each changed by one game from 1 to 0, so the change must win
    // although it is smaller. TUTORIAL (1 and 0) and LastLevel (5 and 2) were set by both, and
    // there the larger value stays.
    for (const char* line : {"i SoundOn 0\n", "i MusicOn 0\n", "i TUTORIAL 1\n", "i LastLevel 5\n"})
        EXPECT_NE(stored.value->find(line), std::string::npos) << line << "missing from:\n" << *stored.value;
}

}  // namespace
}  // namespace tidy::test
