// Where the settings store lives when the command line does not say: the
// user's data folder by the XDG rules, and never the working folder. Each
// case runs in an empty working folder of its own and checks that it stays
// empty.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

// Runs the test from dir, and back where it was afterwards.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

bool Empty(const fs::path& dir) { return fs::is_empty(dir); }

// A headless engine of a program that keeps its settings in folder (under
// the user's data folder) and names itself storeName in their file.
std::unique_ptr<Engine> ProgramEngine(std::string folder, std::string storeName) {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.draw = false;
    cfg.assetsDir = Fixture("core");
    cfg.dataFolder = std::move(folder);
    cfg.storeName = std::move(storeName);
    return std::make_unique<Engine>(cfg);
}

struct FolderCase {
    const char* name;
    // "@" stands for the test's own temporary folder.
    std::optional<std::string> xdgDataHome, home;
    std::string expectedDir;  // "" : no folder can be had, nothing saved
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

std::optional<std::string> Under(const TempDir& root, const std::optional<std::string>& v) {
    if (!v || !v->starts_with("@")) return v;
    return root.str() + v->substr(1);
}

TEST_P(DataFolderTest, TheStoreLandsInTheDataFolderAndNeverInTheWorkingFolder) {
    const FolderCase& c = GetParam();
    TempDir root;
    fs::create_directories(root.path() / "work");
    std::ofstream(root.path() / "plain-file") << "not a folder";
    EnvVar xdg("XDG_DATA_HOME", Under(root, c.xdgDataHome));
    EnvVar home("HOME", Under(root, c.home));
    WorkingFolder cwd(root.path() / "work");

    LogCapture log;
    auto engine = ProgramEngine("TidyRoomsStudio/TidyRooms", "tidy-rooms");
    Settings& store = engine->settings();
    store.SetInt("LastLevel", 3);
    const bool saved = store.Save();
    EXPECT_TRUE(Empty(root.path() / "work")) << "nothing may be written into the working folder";
    if (c.expectedDir.empty()) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(log.Count("error: Settings: "), 1) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(store.GetInt("LastLevel"), 3) << "the game plays on with what it set";
        return;
    }
    EXPECT_TRUE(saved) << ::testing::PrintToString(log.Lines());
    const fs::path expected = fs::path(*Under(root, c.expectedDir)) / "TidyRoomsStudio" / "TidyRooms" / "settings.txt";
    EXPECT_EQ(fs::path(store.filePath()), expected);
    EXPECT_TRUE(fs::is_regular_file(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    ::testing::Values(FolderCase{"XdgDataHome", "@/data", "@/home", "@/data"},
                      FolderCase{"HomeWithoutXdg", std::nullopt, "@/home", "@/home/.local/share"},
                      FolderCase{"RelativeXdgIsIgnored", "data", "@/home", "@/home/.local/share"},
                      FolderCase{"XdgUnderARegularFile", "@/plain-file/data", "@/home", ""},
                      FolderCase{"HomeUnderARegularFile", std::nullopt, "@/plain-file", ""}),
    CaseName{});

TEST(DataFolderTest, AStoreWithoutAFolderPlaysOnAndSaysSoOnce) {
    TempDir root;
    WorkingFolder cwd(root.path());
    LogCapture log;
    Settings store("");
    EXPECT_FALSE(store.CheckWritable());
    store.SetInt("SoundOn", 0);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count("error: "), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("error: Settings: no data folder"), 1);
    EXPECT_EQ(store.GetInt("SoundOn", 1), 0);
    store.Reload();
    EXPECT_TRUE(Empty(root.path()));
}

// The engine keeps no name of its own: folder and file header are the
// program's, and a file another program's name heads is read all the same.
TEST(DataFolderTest, TheProgramNamesTheFolderAndTheFileHeader) {
    TempDir root;
    EnvVar xdg("XDG_DATA_HOME", root.str());
    {
        auto engine = ProgramEngine("Studio/Game", "game");
        engine->settings().SetInt("LastLevel", 3);
        ASSERT_TRUE(engine->settings().Save());
    }
    const fs::path file = root.path() / "Studio" / "Game" / "settings.txt";
    auto text = ReadTextFile(file.string());
    ASSERT_TRUE(text) << text.error;
    EXPECT_EQ(text.value->substr(0, text.value->find('\n')), "# game settings 1");

    std::ofstream(file) << "# other-program settings 1\ni LastLevel 5\n";
    LogCapture log;
    auto again = ProgramEngine("Studio/Game", "game");
    EXPECT_EQ(again->settings().GetInt("LastLevel"), 5);
    EXPECT_EQ(log.Count("header"), 0) << ::testing::PrintToString(log.Lines());

    // No folder named, none given: a store in memory, never a file straight
    // in the user's data folder.
    auto unnamed = ProgramEngine("", "");
    EXPECT_TRUE(unnamed->settings().filePath().empty());
}

}  // namespace
}  // namespace tidy::test
