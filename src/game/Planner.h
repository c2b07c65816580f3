#pragma once
// A player that lives inside the game: it reads the room as it stands, picks
// the next task a person would do, and performs it with the pointer only
// (press, slide, lift through Input), then waits until the room is still
// again. The self-playing demo calls Step() once a frame; the playthrough
// tests and the screenshot tool drive it the same way.
//
// It never calls into items, tools or the room's behaviours and never writes
// their fields; every effect it has goes through the input router, exactly
// as a finger's would.

#include <cstdint>
#include <deque>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "tidy/engine.h"
#include "tidy/math.h"

namespace tidy {

class Item;
class CleaningTool;
struct PlanCandidates;  // the best action found so far, by rank (Planner.cpp)

// One thing the player can do next.
struct PlannedAction {
    enum class Kind { tap, drag, stroke };
    Kind kind = Kind::tap;
    Handle<GameObject> grab;  // what the finger presses: the item or the tool
    Vec2 pressPx;             // where it presses, screen pixels
    Vec3 dropWorld;           // drag, stroke: where the grabbed object must end
    std::vector<Handle<GameObject>> wipes;  // stroke: the dirt under the tool
    std::string what;         // for the log: "tap Picture1", "drag Sock1 -> E4"
};

class Planner {
public:
    struct Options {
        double dragSec = 0.3;  // how long a slide takes from press to lift
        // Seconds the room may look still except for the task flag before
        // the planner goes on anyway (a flag left up by a dropped particle
        // flight would otherwise hold it forever).
        double stallSec = 3.0;
        // Demo: once the level-completed pop-up is up, press "Next room"
        // after this many seconds (negative: stay on the pop-up).
        double advanceAfterSec = -1;
    };

    explicit Planner(Engine& engine);
    Planner(Engine& engine, Options options);

    // Once per frame, before the engine's step: injects this frame's part
    // of the gesture under way, or plans the next one when the room is still.
    void Step();

    // The action the planner would take now, without doing it; nothing when
    // the room is cleared, nothing is left that can be done, or the room
    // does not take input.
    std::optional<PlannedAction> NextAction() const;

    // The room takes play input and nothing animates or glides: the moment a
    // player's next touch counts.
    static bool RoomStill(const Engine& engine);
    // Like RoomStill but ignoring the task-animation flag.
    static bool RoomStillButTaskFlag(const Engine& engine);

    // A gesture is being performed or its effects are settling.
    bool busy() const { return !frames_.empty() || settling_; }
    // Every task of the room is counted.
    bool cleared() const;
    // For some seconds nothing was left that the planner could reach,
    // although tasks are open.
    bool stuck() const { return stuck_; }

    std::int64_t gestures() const { return gestures_; }
    // Gestures after which their object was not done (a refused drop, a
    // missing dependency, a stroke that found nothing).
    std::int64_t misses() const { return misses_; }
    // Times the planner went on because the task flag stayed up too long.
    std::int64_t stalls() const { return stalls_; }
    // Lines describing each gesture, in order (for the test's messages).
    const std::vector<std::string>& history() const { return history_; }

private:
    struct Frame {
        enum class Kind { press, move, release, none };
        Kind kind = Kind::none;
        Vec2 px;
    };

    void Plan(const PlannedAction& a);
    void CheckOutcome();
    // The steps of Step: the next frame of a gesture (false when none is
    // left), the wait after one (true while it lasts), the next room's
    // button, and whether the room is at rest for a new gesture.
    bool PlayNextFrame();
    bool StillSettling();
    void AdvanceFromClearedRoom();
    bool AtRest();
    // The best stroke of a tool over this dirt, if it beats what c has.
    void OfferStroke(Item& it, const std::vector<Item*>& open, PlanCandidates& c) const;
    void ResetForScene();
    bool Given(const GameObject* obj) const;  // given up after too many misses

    Engine& engine_;
    Options options_;
    int sceneId_ = -1;
    std::deque<Frame> frames_;
    bool settling_ = false;
    int settleFrames_ = 0;
    double stillButFlagSince_ = -1;
    double popUpSince_ = -1;
    double nothingSince_ = -1;
    double nextLookAt_ = -1;
    bool stuck_ = false;
    Handle<GameObject> lastGrab_;
    PlannedAction::Kind lastKind_ = PlannedAction::Kind::tap;
    std::vector<Handle<GameObject>> lastWipes_;
    std::vector<std::pair<ObjectTable::Id, int>> missesOf_;
    std::int64_t gestures_ = 0, misses_ = 0, stalls_ = 0;
    std::vector<std::string> history_;
};

}  // namespace tidy
