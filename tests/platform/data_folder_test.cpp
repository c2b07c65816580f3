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
    auto engine = MakeEngine(Fixture("core"), "");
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

}  // namespace
}  // namespace tidy::test
