// The seeded monkey over the whole game (see monkey.h). The short run here
// is part of every test run; TIDY_MONKEY_EVENTS=1000000 (tools/fuzz/run.sh
// --long) spreads a million events over as many seeds as it takes, and
// TIDY_MONKEY_SEED=N replays one seed exactly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/monkey.h"
#include "test_support.h"

namespace tidy::test {
namespace {

// An unset or empty variable gives def. Text that is not a number becomes 0 through atoll, so such
// a value for TIDY_MONKEY_EVENTS makes the loop below run no seed at all.
long long EnvNumber(const char* name, long long def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : def;
}

// Each call has its own TempDir, so no run begins with settings saved by an earlier one; a replay
// depends on that as much as on the seed.
MonkeyResult RunSeed(std::uint64_t seed, std::int64_t events) {
    TempDir data;
    MonkeyOptions o;
    o.seed = seed;
    o.maxEvents = events;
    o.dataDir = data.str() + "/seed" + std::to_string(seed);
    return RunMonkey(o);
}

TEST(Monkey, RandomInputFromLaunchBreaksNoInvariant) {
    const long long total = EnvNumber("TIDY_MONKEY_EVENTS", 900);
    // With the defaults, 900 events at 300 a seed take seeds 1, 2 and 3. A run that ends early, by
    // a win for example, leaves its remaining events to further seeds.
    const long long perSeed = std::min<long long>(total, EnvNumber("TIDY_MONKEY_EVENTS_PER_SEED", 300));
    const long long onlySeed = EnvNumber("TIDY_MONKEY_SEED", 0);
    auto realStart = std::chrono::steady_clock::now();
    long long events = 0, frames = 0, seeds = 0, cleared = 0, wins = 0;
    // A TIDY_MONKEY_SEED of 0 counts as not given, so the seeds then start at 1.
    for (std::uint64_t seed = onlySeed ? static_cast<std::uint64_t>(onlySeed) : 1; events < total; ++seed) {
        MonkeyResult r = RunSeed(seed, std::min<long long>(perSeed, total - events));
        events += r.events;
        frames += r.frames;
        cleared += r.roomsCleared;
        wins += r.won;
        ++seeds;
        std::printf("monkey seed %llu: %s\n", static_cast<unsigned long long>(seed), r.Summary().c_str());
        ASSERT_TRUE(r.violation.empty()) << r.violation << "\nreplay: TIDY_MONKEY_SEED=" << seed << " TIDY_MONKEY_EVENTS=" << r.events
                                         << " build-sanitize/tidy-tests --gtest_filter=Monkey.*\nlast steps:\n"
                                         << [&] {
                                                std::string tail;
                                                // The size is tested before subtracting because it
                                                // is unsigned: 45 entries start at 15, while 12
                                                // entries start at 0 instead of wrapping round.
                                                for (std::size_t i = r.trace.size() > 30 ? r.trace.size() - 30 : 0; i < r.trace.size(); ++i)
                                                    tail += "  " + r.trace[i] + "\n";
                                                return tail;
                                            }();
        // A run that used no events would never bring the total nearer, so the loop ends there
        // rather than going on for ever.
        if (onlySeed || r.events == 0) break;
    }
    const double realSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    std::printf("monkey: %lld events over %lld seeds, %lld frames (%.0f s of play), %lld rooms cleared, %lld wins, %.1f s real\n",
                events, seeds, frames, static_cast<double>(frames) / 60.0, cleared, wins, realSec);
    RecordProperty("events", std::to_string(events));
    RecordProperty("seeds", std::to_string(seeds));
}

// The traces are compared as well as the frame counts, so a run that does other things in the same
// number of frames fails. Each gesture writes a note and so does each scene load, which puts 60
// events above 60 entries.
TEST(Monkey, ASeedReplaysExactly) {
    MonkeyResult a = RunSeed(11, 60), b = RunSeed(11, 60);
    EXPECT_TRUE(a.violation.empty()) << a.violation;
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_GT(a.trace.size(), 60u);
}

}  // namespace
}  // namespace tidy::test
