// The settings store: round trips, atomic saves with a backup, damaged files
// that keep what can be read, and folders shared by two processes.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const fs::path& p) { return *ReadTextFile(p.string()).value; }

// Files in dir other than the store, its backup and its lock (temporaries
// left over).
int Leftovers(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        n += name != "settings.txt" && name != "settings.txt.bak" && name != "settings.txt.lock";
    }
    return n;
}

TEST(SettingsTest, RoundTripKeepsIntsStringsAndAwkwardCharacters) {
    TempDir dir;
    {
        Settings s(dir.str());
        EXPECT_FALSE(s.HasKey("LastLevel"));
        EXPECT_EQ(s.GetInt("LastLevel", 1), 1);
        s.SetInt("LastLevel", 4);
        s.SetInt("Negative", -7);
        s.SetInt("Largest", 2147483647);
        s.SetString("VremeQuit", "12/23/26 14:05:09");
        s.SetString("odd key", "line1\nline2\\ tab\t\r");
        ASSERT_TRUE(s.Save());
    }
    Settings s(dir.str());
    EXPECT_EQ(s.GetInt("LastLevel"), 4);
    EXPECT_EQ(s.GetInt("Negative"), -7);
    EXPECT_EQ(s.GetInt("Largest"), 2147483647);
    EXPECT_EQ(s.GetString("VremeQuit"), "12/23/26 14:05:09");
    EXPECT_EQ(s.GetString("odd key"), "line1\nline2\\ tab\t\r");
    EXPECT_EQ(s.GetInt("VremeQuit", 9), 9) << "a string read as an int gives the default";
    EXPECT_EQ(Leftovers(dir.path()), 0) << "no temporary file stays behind";
}

// A store file as a player may have it, and what must come out of it.
struct DamagedCase {
    const char* name;
    std::string text;
    int warnings;        // one per line that cannot be read (or per oddity of the file)
    const char* warnedLine;  // text the warning carries ("" when none)
};

class DamagedStoreTest : public ::testing::TestWithParam<DamagedCase> {};

// The good lines around the damage: every case keeps both.
const std::string kHead = "# tidy-rooms settings 1\ni LastLevel 4\n";
const std::string kTail = "i TUTORIAL 1\ns VremeQuit 12/23/26 14:05:09\n";

TEST_P(DamagedStoreTest, KeepsEveryReadableLineAndTheDamagedFileItself) {
    const DamagedCase& c = GetParam();
    TempDir dir;
    auto file = dir.path() / "settings.txt";
    Write(file, c.text);
    LogCapture log;
    Settings s(dir.str());
    EXPECT_EQ(s.GetInt("LastLevel"), 4);
    EXPECT_EQ(s.GetInt("TUTORIAL"), 1);
    EXPECT_EQ(s.GetString("VremeQuit"), "12/23/26 14:05:09");
    EXPECT_EQ(static_cast<int>(log.Lines().size()), c.warnings) << ::testing::PrintToString(log.Lines());
    if (*c.warnedLine) {
        EXPECT_TRUE(log.Contains(c.warnedLine)) << ::testing::PrintToString(log.Lines());
    }
    EXPECT_EQ(Read(file), c.text) << "loading never touches the file";

    // The first save (the home screen makes one at once) keeps the damaged
    // file as the backup and what was read in the new store.
    s.SetInt("SoundOn", 0);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Read(dir.path() / "settings.txt.bak"), c.text);
    LogCapture quiet;
    Settings again(dir.str());
    EXPECT_TRUE(quiet.Lines().empty()) << "the new store reads cleanly";
    EXPECT_EQ(again.GetInt("LastLevel"), 4);
    EXPECT_EQ(again.GetInt("TUTORIAL"), 1);
    EXPECT_EQ(again.GetInt("SoundOn", 1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        DamagedCase{"garbled_line", kHead + "\x01\x02 not an entry\n" + kTail, 1, "line 3: garbled entry"},
        DamagedCase{"bad_integer", kHead + "i appStartedNumber four\n" + kTail, 1, "line 3: bad integer"},
        DamagedCase{"integer_out_of_range", kHead + "i appStartedNumber 99999999999\n" + kTail, 1, "line 3"},
        DamagedCase{"bad_escape", kHead + "s Key a\\qb\n" + kTail, 1, "line 3: bad value"},
        DamagedCase{"not_utf8", kHead + "s Name caf\xC3\n" + kTail, 1, "line 3: not UTF-8"},
        DamagedCase{"overlong_utf8", kHead + "s Name \xC0\xAF\n" + kTail, 1, "line 3: not UTF-8"},
        DamagedCase{"cut_short", kHead + kTail + "i SoundO", 1, "line 5"},
        DamagedCase{"windows_line_ends", "# tidy-rooms settings 1\r\ni LastLevel 4\r\ni TUTORIAL 1\r\ns VremeQuit 12/23/26 14:05:09\r\n", 0, ""},
        DamagedCase{"byte_order_mark", "\xEF\xBB\xBF" + kHead + kTail, 0, ""},
        DamagedCase{"newer_version", "# tidy-rooms settings 2\ni LastLevel 4\nx SomethingNew 1 2 3\n" + kTail, 2, "newer version (2)"},
        DamagedCase{"no_header", "i LastLevel 4\n" + kTail, 1, "no settings header"}),
    CaseName{});

TEST(SettingsTest, EverySaveKeepsThePreviousFileAsTheBackup) {
    TempDir dir;
    Settings s(dir.str());
    s.SetInt("LastLevel", 2);
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(fs::exists(dir.path() / "settings.txt.bak")) << "nothing to keep on the first save";
    std::string first = Read(dir.path() / "settings.txt");
    s.SetInt("LastLevel", 3);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Read(dir.path() / "settings.txt.bak"), first);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Read(dir.path() / "settings.txt.bak"), first) << "an unchanged store writes nothing";
}

struct UnreadableCase {
    const char* name;
    std::string text;
};

class UnreadableStoreTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableStoreTest, ReadsTheBackupAndKeepsTheUnreadableFileOnSave) {
    TempDir dir;
    Write(dir.path() / "settings.txt.bak", "# tidy-rooms settings 1\ni LastLevel 6\ni TUTORIAL 1\n");
    Write(dir.path() / "settings.txt", GetParam().text);
    LogCapture log;
    Settings s(dir.str());
    EXPECT_EQ(s.GetInt("LastLevel"), 6);
    EXPECT_EQ(s.GetInt("TUTORIAL"), 1);
    EXPECT_TRUE(log.Contains("settings.txt.bak")) << ::testing::PrintToString(log.Lines());
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Read(dir.path() / "settings.txt.bak"), GetParam().text) << "the unreadable file is never dropped unseen";
    EXPECT_EQ(Settings(dir.str()).GetInt("LastLevel"), 6);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableStoreTest,
                         ::testing::Values(UnreadableCase{"empty", ""}, UnreadableCase{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
                                           UnreadableCase{"only_garbage", "\x01\x02 not settings at all\n"}),
                         CaseName{});

TEST(SettingsTest, AFolderOrALinkLoopInThePlaceOfTheFileIsReportedNotThrown) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "link to itself" : "folder");
        TempDir dir;
        auto file = dir.path() / "settings.txt";
        if (loop) fs::create_symlink(file, file);
        else fs::create_directory(file);
        LogCapture log;
        Settings s(dir.str());
        EXPECT_FALSE(s.HasKey("LastLevel"));
        EXPECT_FALSE(log.Lines().empty());
        s.SetInt("TUTORIAL", 1);
        log.Clear();
        EXPECT_FALSE(s.Save()) << "what cannot be copied is not replaced";
        EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_TRUE(loop ? fs::is_symlink(file) : fs::is_directory(file));
    }
}

TEST(SettingsTest, ANameLongerThanTheSystemAllowsFailsTheSaveWithOneLine) {
    TempDir dir;
    std::string longName(400, 'x');
    Settings s((dir.path() / longName).string());
    s.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
}

TEST(SettingsTest, HalfWrittenTemporaryFileIsIgnored) {
    TempDir dir;
    {
        Settings s(dir.str());
        s.SetInt("LastLevel", 3);
        ASSERT_TRUE(s.Save());
    }
    // A crash during the next save left a half-written temporary file.
    Write(dir.path() / "settings.txt.tmp-Ab12Cd", "# tidy-rooms settings 1\ni LastLev");
    LogCapture log;
    Settings s(dir.str());
    EXPECT_EQ(s.GetInt("LastLevel"), 3) << "the last complete store is what loads";
    EXPECT_TRUE(log.Lines().empty());
    s.SetInt("LastLevel", 5);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Settings(dir.str()).GetInt("LastLevel"), 5);
}

TEST(SettingsTest, OnlyOldLeftoverTemporariesAreCleared) {
    TempDir dir;
    auto stale = dir.path() / "settings.txt.tmp-Ab12Cd", staleBak = dir.path() / "settings.txt.bak.tmp-Zz9yX8";
    auto young = dir.path() / "settings.txt.tmp-Qw3eR4", other = dir.path() / "settings.txt.backup";
    for (const auto& p : {stale, staleBak, young, other}) Write(p, "x");
    auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& p : {stale, staleBak, other}) fs::last_write_time(p, hourAgo);
    Settings s(dir.str());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleBak));
    EXPECT_TRUE(fs::exists(young)) << "another instance may be saving through it right now";
    EXPECT_TRUE(fs::exists(other)) << "not a name the store makes";
}

TEST(SettingsTest, TwoProcessesSavingIntoOneFolderNeverFail) {
    TempDir dir;
    constexpr int kSaves = 150;
    auto saveMany = [&](int who) {
        Settings s(dir.str());
        int failed = 0;
        for (int i = 0; i < kSaves; ++i) {
            s.SetInt("who", who);
            s.SetInt("i", i);
            failed += !s.Save();
        }
        return failed;
    };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetLogToStderr(false);
        _exit(saveMany(2) == 0 ? 0 : 1);
    }
    int failedHere = saveMany(1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(failedHere, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed a save";
    LogCapture log;
    Settings last(dir.str());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(last.GetInt("i", -1), kSaves - 1);
    EXPECT_EQ(Leftovers(dir.path()), 0);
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

// ---- instances sharing a folder: two tabs, two processes

TEST(SettingsMergeTest, TwoInstancesKeepBothChanges) {
    TempDir dir;
    Write(dir.path() / "settings.txt", "# tidy-rooms settings 1\ni MusicOn 1\ni SoundOn 1\n");
    Settings a(dir.str()), b(dir.str());  // both read the same store
    a.SetInt("SoundOn", 0);
    ASSERT_TRUE(a.Save());
    // b switches music off; its settings panel stores both switches, the
    // sound one as b last read it.
    b.SetInt("SoundOn", 1);
    b.SetInt("MusicOn", 0);
    ASSERT_TRUE(b.Save());
    Settings stored(dir.str());
    EXPECT_EQ(stored.GetInt("SoundOn", -1), 0) << "b never changed the sound switch";
    EXPECT_EQ(stored.GetInt("MusicOn", -1), 0);
    EXPECT_EQ(b.GetInt("SoundOn", -1), 0) << "after its save b reads what a stored";
    EXPECT_TRUE(b.TakeOutsideChange());
    EXPECT_FALSE(b.TakeOutsideChange()) << "told once";
    EXPECT_FALSE(a.TakeOutsideChange()) << "nothing came in from outside a's own save";
    EXPECT_NE(Read(dir.path() / "settings.txt.bak").find("i MusicOn 1"), std::string::npos)
        << "the backup is the file b's save replaced";
}

struct MergeCase {
    const char* name;
    std::optional<Settings::Entry> stored;  // what another instance saved after this one read the store
    std::optional<Settings::Entry> mine;    // this run's change (nothing: a removal)
    bool growing;
    std::optional<Settings::Entry> expected;
};

class SettingsMergeRuleTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SettingsMergeRuleTest, ThisRunsChangeOverWhatIsStoredNow) {
    const MergeCase& c = GetParam();
    TempDir dir;
    Write(dir.path() / "settings.txt", "# tidy-rooms settings 1\ni k 1\n");
    Settings mine(dir.str()), other(dir.str());
    if (c.growing) mine.KeepLargest("k");
    if (c.stored) {
        if (auto n = std::get_if<int>(&*c.stored)) other.SetInt("k", *n);
        else other.SetString("k", std::get<std::string>(*c.stored));
    } else {
        other.DeleteKey("k");
    }
    ASSERT_TRUE(other.Save());
    if (c.mine) {
        if (auto n = std::get_if<int>(&*c.mine)) mine.SetInt("k", *n);
        else mine.SetString("k", std::get<std::string>(*c.mine));
    } else {
        mine.DeleteKey("k");
    }
    ASSERT_TRUE(mine.Save());
    Settings::Entries stored;
    ASSERT_TRUE(Settings::Parse(Read(dir.path() / "settings.txt"), stored, [](int, const std::string&) {}));
    auto it = stored.find("k");
    if (!c.expected) {
        EXPECT_EQ(it, stored.end());
    } else {
        ASSERT_NE(it, stored.end());
        EXPECT_EQ(it->second, *c.expected);
    }
    EXPECT_EQ(mine.HasKey("k"), c.expected.has_value()) << "the view is the merged file";
}

using E = Settings::Entry;
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsMergeRuleTest,
    ::testing::Values(MergeCase{"the last change wins", E(5), E(3), false, E(3)},
                      MergeCase{"progress never goes back", E(5), E(3), true, E(5)},
                      MergeCase{"progress goes forward", E(3), E(5), true, E(5)},
                      MergeCase{"a removal removes", E(5), std::nullopt, true, std::nullopt},
                      MergeCase{"a value after another's removal", std::nullopt, E(2), true, E(2)},
                      MergeCase{"an integer over a string", E(std::string("x")), E(4), true, E(4)},
                      MergeCase{"a string over a larger integer", E(9), E(std::string("y")), true, E(std::string("y"))}),
    CaseName{});

TEST(SettingsMergeTest, AKeyOnlyAnotherInstanceWroteSurvivesDeleteAllNot) {
    TempDir dir;
    Settings a(dir.str()), b(dir.str());
    a.SetInt("fromA", 1);
    ASSERT_TRUE(a.Save());
    b.DeleteAll();
    b.SetInt("fromB", 2);
    ASSERT_TRUE(b.Save());
    Settings stored(dir.str());
    EXPECT_FALSE(stored.HasKey("fromA")) << "DeleteAll clears the store, not only this run's keys";
    EXPECT_EQ(stored.GetInt("fromB"), 2);
}

TEST(SettingsMergeTest, RefreshShowsAnotherSaveAndKeepsUnsavedChanges) {
    TempDir dir;
    Settings a(dir.str()), b(dir.str());
    b.KeepLargest("LastLevel");
    b.SetInt("MusicOn", 0);     // not saved yet
    b.SetInt("LastLevel", 2);  // nor this
    a.SetInt("SoundOn", 0);
    a.SetInt("LastLevel", 4);
    ASSERT_TRUE(a.Save());
    EXPECT_FALSE(b.HasKey("SoundOn")) << "nothing is read behind the game's back";
    EXPECT_TRUE(b.Refresh());
    EXPECT_TRUE(b.TakeOutsideChange());
    EXPECT_EQ(b.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(b.GetInt("MusicOn", -1), 0);
    EXPECT_EQ(b.GetInt("LastLevel", -1), 4);
    EXPECT_TRUE(b.dirty());
    EXPECT_FALSE(b.Refresh()) << "nothing new";
    ASSERT_TRUE(b.Save());
    Settings stored(dir.str());
    EXPECT_EQ(stored.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(stored.GetInt("MusicOn", -1), 0);
    EXPECT_EQ(stored.GetInt("LastLevel", -1), 4);
}

TEST(SettingsMergeTest, ADeferredSaveAsksTheHostAndWritesOnlyInSaveNow) {
    TempDir dir;
    Settings s(dir.str());
    int asked = 0;
    s.DeferSavesTo([&] { ++asked; });
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(asked, 0) << "nothing to save, nothing asked";
    s.SetInt("a", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "settings.txt"));
    EXPECT_TRUE(s.SaveNow());
    EXPECT_EQ(Settings(dir.str()).GetInt("a"), 1);
    EXPECT_FALSE(s.dirty());
}

TEST(SettingsMergeTest, WritingTheValueAlreadyReadIsNoChange) {
    TempDir dir;
    Write(dir.path() / "settings.txt", "# tidy-rooms settings 1\ni SoundOn 1\n");
    Settings s(dir.str());
    s.SetInt("SoundOn", 1);
    EXPECT_FALSE(s.dirty());
    s.SetInt("SoundOn", 0);
    s.SetInt("SoundOn", 1);  // and back: still this run's change
    EXPECT_TRUE(s.dirty());
}

// "p<who>_<i>", built in steps: gcc 12 misreads the one-line concatenation
// as an overlapping copy.
std::string KeyOf(int who, int i) {
    std::string key = "p";
    key += std::to_string(who);
    key += '_';
    key += std::to_string(i);
    return key;
}

// Processes saving into one folder at once, each only keys of its own: a
// save that read the file before another's rename and wrote after it would
// lose that one's key. The lock makes every key survive.
TEST(SettingsMergeTest, ProcessesSavingAtOnceLoseNoKey) {
    TempDir dir;
    constexpr int kProcesses = 3, kSaves = 60;
    std::vector<pid_t> children;
    for (int who = 0; who < kProcesses; ++who) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetLogToStderr(false);
            OpenLogFile((dir.path() / ("log" + std::to_string(who))).string());  // for the parent to show
            Settings s(dir.str());
            int failed = 0;
            for (int i = 0; i < kSaves; ++i) {
                s.SetInt(KeyOf(who, i), i);
                failed += !s.Save();
            }
            OpenLogFile("");
            _exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process failed a save";
    }
    for (int who = 0; who < kProcesses; ++who) {
        const fs::path log = dir.path() / ("log" + std::to_string(who));
        EXPECT_EQ(Read(log), "") << "process " << who << " logged";
        fs::remove(log);
    }
    Settings stored(dir.str());
    int missing = 0;
    for (int who = 0; who < kProcesses; ++who)
        for (int i = 0; i < kSaves; ++i) missing += !stored.HasKey(KeyOf(who, i));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(Leftovers(dir.path()), 0);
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
