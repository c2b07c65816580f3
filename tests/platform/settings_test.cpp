// The settings store: round trips, atomic saves, and damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& p) { return *ReadTextFile(p.string()).value; }

TEST(SettingsTest, RoundTripKeepsIntsStringsAndAwkwardCharacters) {
    TempDir dir;
    {
        Settings s(dir.str());
        EXPECT_FALSE(s.HasKey("LastLevel"));
        EXPECT_EQ(s.GetInt("LastLevel", 1), 1);
        s.SetInt("LastLevel", 4);
        s.SetInt("Negative", -7);
        s.SetString("VremeQuit", "12/23/26 14:05:09");
        s.SetString("odd key", "line1\nline2\\ tab\t");
        ASSERT_TRUE(s.Save());
    }
    Settings s(dir.str());
    EXPECT_EQ(s.GetInt("LastLevel"), 4);
    EXPECT_EQ(s.GetInt("Negative"), -7);
    EXPECT_EQ(s.GetString("VremeQuit"), "12/23/26 14:05:09");
    EXPECT_EQ(s.GetString("odd key"), "line1\nline2\\ tab\t");
    EXPECT_EQ(s.GetInt("VremeQuit", 9), 9) << "a string read as an int gives the default";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.txt.tmp"));
}

struct DamagedCase {
    const char* name;
    const char* text;
};

class DamagedStoreTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStoreTest, LoadsEmptyWithOneLogLineAndKeepsTheFileUntilSaved) {
    TempDir dir;
    auto file = dir.path() / "settings.txt";
    Write(file, GetParam().text);
    LogCapture log;
    Settings s(dir.str());
    EXPECT_FALSE(s.HasKey("LastLevel"));
    EXPECT_EQ(s.GetInt("TUTORIAL", 0), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Read(file), GetParam().text) << "the damaged file stays for inspection";
    s.SetInt("TUTORIAL", 1);
    ASSERT_TRUE(s.Save());
    Settings again(dir.str());
    EXPECT_EQ(again.GetInt("TUTORIAL"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedCase{"garbled", "\x01\x02 not settings at all\n"},
                                           DamagedCase{"truncated", "# tidy-rooms settings 1\ni LastLevel 4\ni TUTO"},
                                           DamagedCase{"bad_integer", "# tidy-rooms settings 1\ni LastLevel four\n"},
                                           DamagedCase{"bad_escape", "# tidy-rooms settings 1\ns Key a\\qb\n"},
                                           DamagedCase{"empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsTest, HalfWrittenTemporaryFileIsIgnoredAndReplaced) {
    TempDir dir;
    {
        Settings s(dir.str());
        s.SetInt("LastLevel", 3);
        ASSERT_TRUE(s.Save());
    }
    // A crash during the next save left a half-written temporary file.
    Write(dir.path() / "settings.txt.tmp", "# tidy-rooms settings 1\ni LastLev");
    LogCapture log;
    Settings s(dir.str());
    EXPECT_EQ(s.GetInt("LastLevel"), 3) << "the last complete store is what loads";
    EXPECT_TRUE(log.Lines().empty());
    s.SetInt("LastLevel", 5);
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.txt.tmp"));
    EXPECT_EQ(Settings(dir.str()).GetInt("LastLevel"), 5);
}

TEST(SettingsTest, UnwritableFolderFailsTheSaveWithOneLine) {
    TempDir dir;
    Write(dir.path() / "blocker", "a file where the folder should be");
    Settings s((dir.path() / "blocker").string());
    s.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(s.dirty());
}

TEST(SettingsTest, EngineSavesOnQuit) {
    TempDir dir;
    {
        auto engine = MakeEngine(Fixture("core"), dir.str());
        engine->settings().SetInt("TUTORIAL", 1);
        engine->NotifyQuit();
    }
    EXPECT_EQ(Settings(dir.str()).GetInt("TUTORIAL"), 1);
}

}  // namespace
}  // namespace tidy::test
