// Where the program looks for its assets and writes its log when the
// command line does not say: beside itself, and in the user's state folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "test_support.h"
#include "tidy/app.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

void MakeAssets(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "project.json") << "{}";
}

// Sets or clears an environment variable for one test.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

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
    EXPECT_EQ(UserStateDir(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserStateDirTest,
                         ::testing::Values(StateDirCase{"XdgStateHome", "/x/state", "/h", "/x/state"},
                                           StateDirCase{"HomeWhenUnset", std::nullopt, "/h", "/h/.local/state"},
                                           StateDirCase{"RelativeXdgIsIgnored", "rel/state", "/h", "/h/.local/state"},
                                           StateDirCase{"EmptyXdgIsIgnored", "", "/h", "/h/.local/state"},
                                           StateDirCase{"NeitherKnown", std::nullopt, std::nullopt, ""}),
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

TEST(ProgramPathsTest, LogWithoutAFileNeedsAStateFolder) {
    EnvVar state("XDG_STATE_HOME", std::nullopt);
    EnvVar home("HOME", std::nullopt);
    AppHooks hooks;
    hooks.logDirName = "game";
    std::string error;
    EXPECT_FALSE(ParseAppOptions({"prog", "--log"}, hooks, error));
    EXPECT_NE(error.find("--log needs a file"), std::string::npos) << error;
}

}  // namespace
}  // namespace tidy::test
