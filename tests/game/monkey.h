#pragma once
// The seeded monkey: the whole game from its launch, under random taps (half
// of them on whatever button is up), drags, back presses, application pauses
// and focus losses, while the game's own planner plays the rooms in between,
// so a run can get as far as the win pop-up. After every frame it checks:
//   - completed tasks are never above the total;
//   - no task is reported twice (reports never outnumber the items that
//     ever took up their task);
//   - the input blocker is never up longer than its longest animation;
//   - nothing was logged as an error.
// Everything it does follows from the seed: the same seed replays exactly,
// and the trace says what happened, frame by frame.

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tidy/engine.h"

namespace tidy::test {

struct MonkeyResult {
    std::int64_t events = 0;    // monkey gestures started
    std::int64_t frames = 0;
    int launches = 0;           // the game quit and was started again on the same store
    int roomsCleared = 0;
    bool won = false;           // the win pop-up of room 8 came up
    std::set<std::string> scenes;
    std::vector<std::string> trace;  // one line per monkey gesture and scene change
    std::string violation;      // the first broken invariant, "" when none
    std::string Summary() const;
};

struct MonkeyOptions {
    std::uint64_t seed = 1;
    std::int64_t maxEvents = 500;
    double maxGameSec = 1800;   // across launches
    std::string dataDir;
};

MonkeyResult RunMonkey(const MonkeyOptions& options);

}  // namespace tidy::test
