// The store under kill -9: a process saving as fast as it can is killed at
// random moments, again and again on the same folder. After every kill the
// store must read cleanly as the last save that completed (or the one being
// made), and its backup as the save before (or the same one, killed between
// the two renames). TIDY_KILL_RUNS sets the number
// of kills (100 here, 1,000 in tools/fuzz/run.sh --long).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

// What save number n holds, so a mixed-up file shows.
std::string PayloadOf(int n) { return std::string(static_cast<std::size_t>(n * 37 % 1500), static_cast<char>('a' + n % 26)); }

[[noreturn]] void SaveUntilKilled(const std::string& dir, int reportFd) {
    SetLogToStderr(false);
    Settings s(dir);
    for (int n = s.GetInt("save", 0) + 1;; ++n) {
        s.SetInt("save", n);
        s.SetString("payload", PayloadOf(n));
        for (int k = 0; k < 20; ++k) s.SetInt("key" + std::to_string(k), n + k);
        if (!s.Save()) _exit(3);
        if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

// The save number a store text holds, after checking it is whole; -1 when
// it is not a clean store of one consistent save.
int SaveIn(const std::string& text) {
    Settings::Entries e;
    bool clean = true;
    if (!Settings::Parse(text, e, [&](int, const std::string&) { clean = false; }) || !clean) return -1;
    auto it = e.find("save");
    if (it == e.end()) return -1;
    int n = std::get<int>(it->second);
    if (std::get<std::string>(e.at("payload")) != PayloadOf(n)) return -1;
    for (int k = 0; k < 20; ++k)
        if (std::get<int>(e.at("key" + std::to_string(k))) != n + k) return -1;
    return n;
}

TEST(StoreUnderKill, AlwaysTheLastCompletedSaveOrTheOneUnderWay) {
    const char* env = std::getenv("TIDY_KILL_RUNS");
    const int runs = env && *env ? std::atoi(env) : 100;
    TempDir dir;
    std::mt19937 rng(2026);
    long long saves = 0;
    int last = 0, landedMidSave = 0;
    for (int run = 0; run < runs; ++run) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveUntilKilled(dir.str(), pipeFds[1]);
        }
        close(pipeFds[1]);
        // Let it complete a few saves, then kill it wherever it is.
        const int wanted = 1 + static_cast<int>(rng() % 6);
        int seen = 0, n = 0;
        while (seen < wanted && read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            ++seen;
            last = n;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Saves it reported before it died count as completed too.
        while (read(pipeFds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the saving process ended by itself (a failed save)";
        saves += seen;

        auto mainText = ReadTextFile(dir.str() + "/settings.txt");
        ASSERT_TRUE(mainText) << "run " << run << ": " << mainText.error;
        const int inMain = SaveIn(*mainText.value);
        ASSERT_TRUE(inMain == last || inMain == last + 1) << "run " << run << ": the store holds save " << inMain << ", the last completed was " << last;
        landedMidSave += inMain == last + 1;
        if (inMain == last + 1) last = inMain;  // renamed into place just before the kill, not yet reported
        if (last > 1) {
            auto bak = ReadTextFile(dir.str() + "/settings.txt.bak");
            ASSERT_TRUE(bak) << "run " << run << ": " << bak.error;
            // The save before; or this very save, when the kill came between
            // keeping the backup and renaming the new file into place.
            const int inBak = SaveIn(*bak.value);
            EXPECT_TRUE(inBak == last - 1 || inBak == last) << "run " << run << ": the backup holds save " << inBak << " beside " << last;
        }
        LogCapture log;
        EXPECT_EQ(Settings(dir.str()).GetInt("save", -1), last);
        EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    }
    std::printf("kill -9: %d kills during %lld saves, every store whole (%d killed after the rename, before the report)\n", runs, saves,
                landedMidSave);
    RecordProperty("kills", std::to_string(runs));
}

}  // namespace
}  // namespace tidy::test
