// The game's program as a player installs it: its version, its help, and
// assets found beside it wherever its install tree is copied.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "test_support.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code;
    std::string out, err;
};

// Runs a program from `workDir` with extra environment settings ("A=1 B=2").
ProgramRun RunProgram(const std::string& program, const std::string& args, const fs::path& workDir, const std::string& env = "") {
    const std::string out = (workDir / "stdout.txt").string(), err = (workDir / "stderr.txt").string();
    // The dummy video and audio drivers come before env on the command line. Of two settings for
    // one variable the later wins, so a test can still replace a driver through env.
    std::string cmd = "cd '" + workDir.string() + "' && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " '" + program +
                      "' " + args + " >'" + out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    auto o = ReadTextFile(out);
    auto e = ReadTextFile(err);
    return {WEXITSTATUS(status), o ? *o.value : "", e ? *e.value : ""};
}

TEST(ProgramTest, VersionPrintsTheNameAndVersionOnTheFirstLine) {
    TempDir dir;
    ProgramRun r = RunProgram(TIDY_BINARY, "--version", dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    // If there is no line end, find gives npos and substr takes the whole output, so a version
    // printed without one still compares correctly.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), std::string("Tidy Rooms ") + TIDY_VERSION);
}

TEST(ProgramTest, HelpNamesTheProgramWithoutItsFolder) {
    TempDir dir;
    ProgramRun r = RunProgram(TIDY_BINARY, "--help", dir.path());
    EXPECT_EQ(r.code, 0) << r.err;
    // rfind at position 0 ties the usage line to the very start of the output; a name with its
    // folder before it would not match.
    EXPECT_EQ(r.out.rfind("Usage: tidy-rooms [options]\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos);
}

TEST(ProgramTest, TheProgramHoldsNoPathOfTheCheckout) {
    std::ifstream in(TIDY_BINARY, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty read must stop the test, because a search in empty bytes finds nothing and the
    // check below would pass without having looked at the program.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(TIDY_SOURCE_ASSETS), std::string::npos) << "the checkout's assets folder is compiled in";
}

// An install tree: the program in bin/, the assets in its data folder.
void LayOutInstall(const fs::path& prefix) {
    fs::create_directories(prefix / "bin");
    fs::copy_file(TIDY_BINARY, prefix / "bin/tidy-rooms");
    // TIDY_INSTALLED_ASSETS is joined to bin/, as seen from the program. The target does not exist
    // yet, so weakly_canonical is used: it resolves the part that exists and tidies the rest,
    // where canonical would fail.
    const fs::path assets = fs::weakly_canonical(prefix / "bin" / TIDY_INSTALLED_ASSETS);
    fs::create_directories(assets.parent_path());
    // A link stands in for a copy of all the assets. Its parent folder has to be made first, as
    // creating the link does not make it.
    fs::create_directory_symlink(TIDY_SOURCE_ASSETS, assets);
}

TEST(ProgramTest, AnInstallTreeRunsWhereverItIsCopied) {
    TempDir dir;
    LayOutInstall(dir.path() / "first");
    // The tree is renamed after it is laid out and the program starts in a third folder, so
    // neither a path fixed at layout nor one relative to the working folder can find the assets.
    // room.json is written to that working folder, while the data folder is given by its full
    // path.
    fs::rename(dir.path() / "first", dir.path() / "moved");
    fs::create_directories(dir.path() / "elsewhere");
    const std::string program = (dir.path() / "moved/bin/tidy-rooms").string();
    ProgramRun r = RunProgram(program, "--headless --room 2 --frames 30 --data-dir '" + dir.str() + "/data' --dump room.json",
                       dir.path() / "elsewhere");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("could not be loaded"), std::string::npos) << r.err;
    auto dump = ReadJsonFile((dir.path() / "elsewhere/room.json").string());
    ASSERT_TRUE(dump) << dump.error;
    EXPECT_EQ((*dump.value)["scene"], "Room");
}

TEST(ProgramTest, AnAssetsFolderGivenOnTheCommandLineWins) {
    TempDir dir;
    // The tree has its own assets beside the program, so the test fails if those are taken in
    // place of the folder given.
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
    ProgramRun r = RunProgram(TIDY_BINARY, "--headless --frames 3 --set TUTORIAL=1", dir.path(),
                              "XDG_DATA_HOME='" + dir.str() + "/data' HOME='" + dir.str() + "/home'");
    ASSERT_EQ(r.code, 0) << r.err;
    auto settings = ReadTextFile(dir.str() + "/data/TidyRoomsStudio/TidyRooms/settings.txt");
    ASSERT_TRUE(settings) << settings.error;
    EXPECT_NE(settings.value->find("TUTORIAL 1"), std::string::npos) << *settings.value;
}

TEST(ProgramTest, LogWithoutAFileIsWrittenInTheStateFolder) {
    TempDir dir;
    // --log comes last, so no following word can be taken for its file name.
    ProgramRun r = RunProgram(TIDY_BINARY, "--headless --room 2 --frames 60 --data-dir data --log",
                       dir.path(), "XDG_STATE_HOME='" + dir.str() + "/state'");
    ASSERT_EQ(r.code, 0) << r.err;
    auto log = ReadTextFile(dir.str() + "/state/tidy-rooms/tidy-rooms.log");
    ASSERT_TRUE(log) << log.error;
    EXPECT_FALSE(log.value->empty());
}

}  // namespace
}  // namespace tidy::test
