// Where the program looks for its assets and writes its log when the
// command line does not say: beside itself, and in the user's state folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "test_support.h"
#include "tidy/app.h"
#include "tidy/user_dirs.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

void MakeAssets(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "project.json") << "{}";
}

const std::vector<std::string> kNearProgram = {"../share/game", "assets"};

TEST(ProgramPathsTest, InstalledAssetsAreFoundBesideTheProgramsFolder) {
    TempDir dir;
    MakeAssets(dir.path() / "prefix/share/game");
    fs::create_directories(dir.path() / "prefix/bin");
    EXPECT_EQ(FindAssetsNear((dir.path() / "prefix/bin/").string(), kNearProgram), (dir.path() / "prefix/share/game").string());
}

TEST(ProgramPathsTest, ABuildTreeUsesTheAssetsFolderBesideTheProgram) {
    TempDir dir;
    MakeAssets(dir.path() / "build/assets");
    EXPECT_EQ(FindAssetsNear((dir.path() / "build/").string(), kNearProgram), (dir.path() / "build/assets").string());
}

TEST(ProgramPathsTest, AFolderWithoutAProjectFileIsPassedOver) {
    TempDir dir;
    fs::create_directories(dir.path() / "share/game/scenes");  // a leftover, not assets
    MakeAssets(dir.path() / "bin/assets");
    EXPECT_EQ(FindAssetsNear((dir.path() / "bin/").string(), kNearProgram), (dir.path() / "bin/assets").string());
    fs::remove_all(dir.path() / "bin/assets");
    EXPECT_EQ(FindAssetsNear((dir.path() / "bin/").string(), kNearProgram), "");
    EXPECT_EQ(FindAssetsNear("", kNearProgram), "") << "an unknown program folder finds nothing";
}

TEST(ProgramPathsTest, WithoutAssetsNearTheProgramTheGamesDefaultHolds) {
    AppHooks hooks;
    hooks.assetsNearProgram = {"no-such-folder-near-the-tests"};
    hooks.defaultAssetsDir = "/srv/game-assets";
    EXPECT_EQ(DefaultAssetsDir(hooks), "/srv/game-assets");
}

struct StateDirCase {
    const char* name;
    std::optional<std::string> xdgStateHome, home;
    std::string expected;
};

class UserStateDirTest : public ::testing::TestWithParam<StateDirCase> {};

TEST_P(UserStateDirTest, FollowsTheXdgRules) {
    EnvVar state("XDG_STATE_HOME", GetParam().xdgStateHome);
    EnvVar home("HOME", GetParam().home);
    // "~": the account's home from the password database.
    std::string expected = GetParam().expected;
    if (expected.starts_with("~")) expected = AccountHomeDir() + expected.substr(1);
    EXPECT_EQ(UserStateDir(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserStateDirTest,
                         ::testing::Values(StateDirCase{"XdgStateHome", "/x/state", "/h", "/x/state"},
                                           StateDirCase{"HomeWhenUnset", std::nullopt, "/h", "/h/.local/state"},
                                           StateDirCase{"RelativeXdgIsIgnored", "rel/state", "/h", "/h/.local/state"},
                                           StateDirCase{"EmptyXdgIsIgnored", "", "/h", "/h/.local/state"},
                                           StateDirCase{"NeitherKnown", std::nullopt, std::nullopt, "~/.local/state"},
                                           StateDirCase{"RelativeHomeIsIgnored", std::nullopt, "h", "~/.local/state"}),
                         CaseName{});

// The rule on given values, down to the account without a home entry,
// which no test process can be made into.
struct BaseDirCase {
    const char* name;
    const char* value;
    const char* envHome;
    const char* accountHome;
    std::string expected;
};

class ChooseBaseDirTest : public ::testing::TestWithParam<BaseDirCase> {};

TEST_P(ChooseBaseDirTest, NeverGivesARelativeFolder) {
    const BaseDirCase& c = GetParam();
    EXPECT_EQ(ChooseBaseDir(c.value, c.envHome, c.accountHome, ".local/share"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseBaseDirTest,
    ::testing::Values(BaseDirCase{"ValueWins", "/d", "/h", "/a", "/d"},
                      BaseDirCase{"HomeBeforeAccount", nullptr, "/h", "/a", "/h/.local/share"},
                      BaseDirCase{"AccountWithoutHomeVariable", nullptr, nullptr, "/a", "/a/.local/share"},
                      BaseDirCase{"RelativeValueAndHome", "d", "h", "/a", "/a/.local/share"},
                      BaseDirCase{"EmptyEverything", "", "", "", ""},
                      BaseDirCase{"NoHomeAnywhere", nullptr, nullptr, nullptr, ""},
                      BaseDirCase{"RelativeAccountHome", nullptr, nullptr, "a", ""}),
    CaseName{});

TEST(ProgramPathsTest, LogWithoutAFileGoesToTheGamesFileInTheStateFolder) {
    EnvVar state("XDG_STATE_HOME", "/x/state");
    AppHooks hooks;
    hooks.logDirName = "game";
    std::string error;
    auto alone = ParseAppOptions({"prog", "--headless", "--log"}, hooks, error);
    ASSERT_TRUE(alone) << error;
    EXPECT_EQ(alone->logFile, "/x/state/game/game.log");

    auto beforeAnOption = ParseAppOptions({"prog", "--log", "--headless"}, hooks, error);
    ASSERT_TRUE(beforeAnOption) << error;
    EXPECT_EQ(beforeAnOption->logFile, "/x/state/game/game.log");
    EXPECT_TRUE(beforeAnOption->headless) << "the option after --log is still read";

    auto given = ParseAppOptions({"prog", "--log", "run.log"}, hooks, error);
    ASSERT_TRUE(given) << error;
    EXPECT_EQ(given->logFile, "run.log");
}

TEST(ProgramPathsTest, LogWithoutAFileOrHomeVariablesUsesTheAccountsHome) {
    EnvVar state("XDG_STATE_HOME", std::nullopt);
    EnvVar home("HOME", std::nullopt);
    AppHooks hooks;
    hooks.logDirName = "game";
    std::string error;
    auto opts = ParseAppOptions({"prog", "--log"}, hooks, error);
    ASSERT_TRUE(opts) << error;
    EXPECT_EQ(opts->logFile, AccountHomeDir() + "/.local/state/game/game.log");
}

TEST(ProgramPathsTest, LogWithoutAFileNeedsALogFolderName) {
    AppHooks hooks;  // a program that names no log folder of its own
    std::string error;
    EXPECT_FALSE(ParseAppOptions({"prog", "--log"}, hooks, error));
    EXPECT_NE(error.find("--log needs a file"), std::string::npos) << error;
}

}  // namespace
}  // namespace tidy::test
