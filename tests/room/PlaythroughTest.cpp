// Every room played through from start to end by the built-in planner, with
// pointer events alone: each task counted once, the counter, the countdown
// stopping, the end pop-up a second after the last task, the next room
// unlocked and stored. And all eight rooms in a row through the "Next room"
// button, within the memory budget.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "content/ItemsData.h"
#include "frontend/MenuManager.h"
#include "game/Planner.h"
#include "room/CleaningTool.h"
#include "room/GameTimer.h"
#include "room/Item.h"
#include "room/RoomScene.h"
#include "room/Tutorial.h"
#include "room/room_fixture.h"
#include "state/GameData.h"
#include "tidy/settings.h"
#include "tidy/ui.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

// Matches each task report to the item that sent it: the report carries
// the sender's position, and the sender is still in place when it arrives.
class ReportLedger : public TaskReportWatcher<ReportLedger> {
public:
    static constexpr const char* kTypeName = "ReportLedger";

    struct Entry {
        Handle<GameObject> item;
        std::string name;
        int reports = 0;
    };
    std::vector<Entry> items;
    int reports = 0, unmatched = 0;
    double lastReportAt = -1;

    void Track() {
        for (Item* it : engine().FindObjectsOfType<Item>())
            if (it->enabled()) items.push_back({it->gameObject().handle(), it->gameObject().name()});
    }
    void TaskCompleted(Vec3 p) {
        ++reports;
        lastReportAt = engine().time().time;
        // Items can share a spot (a drawer and what was put into it): an
        // item that has not reported yet goes first, so only a second report
        // of the same item lands on one that already has.
        Entry* best = nullptr;
        for (Entry& e : items) {
            GameObject* o = e.item.Get();
            if (!o || Distance(o->position(), p) > 1e-3f) continue;
            if (!best || (best->reports > 0 && e.reports == 0)) best = &e;
        }
        if (best)
            ++best->reports;
        else
            ++unmatched;
    }
};

std::string TextOf(Engine& engine, const std::string& path) {
    GameObject* o = engine.Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
}

struct Playthrough : RoomFixture {
    ReportLedger* ledger = nullptr;
    void Open(int n) {
        MakeGame(100 + static_cast<std::uint64_t>(n));
        engine->RegisterType(ReportLedger::StaticType());
        OpenRoom(n);
        ledger = Find("Main Camera")->AddComponent<ReportLedger>();
        ledger->Track();
    }
};

class PlaythroughRoom : public Playthrough, public ::testing::WithParamInterface<int> {};

TEST_P(PlaythroughRoom, PlannerClearsTheRoomByTouchAlone) {
    const int n = GetParam();
    const auto realStart = std::chrono::steady_clock::now();
    Open(n);
    // The player reached this room in order, so clearing it opens the next.
    StateForTests::SetLastLevel(*engine, n);
    const int records = static_cast<int>(StateOf<CurrentRoom>(*engine).data()->items.size());
    ASSERT_EQ(StateOf<RoomTasks>(*engine).total(), records);
    ASSERT_EQ(static_cast<int>(ledger->items.size()), records);
    const int countdown = 300 - 15 * n;
    ASSERT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), countdown);

    engine->RunFor(2.05);  // the start pause
    ASSERT_FALSE(StateOf<RoomPlay>(*engine).paused());
    const double playStart = engine->time().time;

    Planner planner(*engine);
    int maxCompleted = 0;
    double popUpAt = -1;
    const std::string endPopUp = n == 8 ? "PopUpWIN" : "PopUpLevelCompleted";
    while (engine->time().time - playStart < countdown && popUpAt < 0 && !planner.stuck()) {
        planner.Step();
        engine->StepFixed();
        maxCompleted = std::max(maxCompleted, StateOf<RoomTasks>(*engine).completed());
        if (StateOf<FrontEnd>(*engine).activeMenu() == endPopUp) popUpAt = engine->time().time;
    }
    std::string played;
    for (const std::string& h : planner.history()) played += "\n  " + h;
    ASSERT_FALSE(planner.stuck()) << StateOf<RoomTasks>(*engine).completed() << "/" << records << " done when nothing more could be done:" << played;
    ASSERT_GE(popUpAt, 0) << "no " << endPopUp << "; " << StateOf<RoomTasks>(*engine).completed() << "/" << records << played;

    // One report per record, each from its own item, none above the total.
    EXPECT_EQ(StateOf<RoomTasks>(*engine).completed(), records);
    EXPECT_EQ(maxCompleted, records);
    EXPECT_EQ(ledger->reports, records);
    EXPECT_EQ(ledger->unmatched, 0);
    for (const auto& e : ledger->items) EXPECT_EQ(e.reports, 1) << e.name;
    EXPECT_EQ(TextOf(*engine, "Canvas/Hud/Tasks/TxtCompletedTasks"), std::to_string(records));
    EXPECT_EQ(TextOf(*engine, "Canvas/Hud/Tasks/TxtAllTasks"), std::to_string(records));

    // What goes into a holder went in before the holder was closed or
    // cleared away.
    auto gestureAt = [&](const std::string& prefix) {
        const auto& h = planner.history();
        for (std::size_t i = 0; i < h.size(); ++i)
            if (h[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    for (const auto& [key, record] : StateOf<CurrentRoom>(*engine).data()->items) {
        if (record.holder.empty()) continue;
        const std::string name = key.substr(0, key.find('*'));
        const int put = gestureAt("drag " + name + " ");
        const int closed = gestureAt("tap " + record.holder);
        EXPECT_GE(put, 0) << name;
        EXPECT_LT(put, closed) << name << " into " << record.holder << played;
    }

    // The pop-up about a second after the last task; the planner made no
    // more gestures than a task each plus the odd miss.
    EXPECT_NEAR(popUpAt - ledger->lastReportAt, TaskProgress::kEndDelaySec, 0.1);
    EXPECT_LE(planner.misses(), 2) << played;
    EXPECT_EQ(planner.stalls(), 0) << played;

    // Well inside the countdown, and it stands still from the end on.
    const double played_sec = ledger->lastReportAt - playStart;
    EXPECT_LT(played_sec, 0.6 * countdown);
    EXPECT_FALSE(StateOf<Countdown>(*engine).outOfTime());
    const int left = StateOf<Countdown>(*engine).timeLeftSec();
    const std::string shown = TextOf(*engine, "Canvas/Hud/TimeLeft/TxtTimeLeft");
    EXPECT_GT(left, 0);
    engine->RunFor(3.0);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), left);
    EXPECT_EQ(TextOf(*engine, "Canvas/Hud/TimeLeft/TxtTimeLeft"), shown);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), endPopUp);

    // The next room opens and is remembered; the last room unlocks nothing.
    if (n < 8) {
        EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), n + 1);
        EXPECT_EQ(engine->settings().GetInt("LastLevel", -1), n + 1);
    } else {
        EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 8);
        EXPECT_EQ(engine->settings().GetInt("LastLevel", -1), -1);
    }

    const double realSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    RecordProperty("virtual_seconds", std::to_string(played_sec));
    RecordProperty("real_seconds", std::to_string(realSec));
    RecordProperty("gestures", std::to_string(planner.gestures()));
    std::printf("room %d: %d tasks, %lld gestures, %.1f s of play, %.2f s real\n", n, records,
                static_cast<long long>(planner.gestures()), played_sec, realSec);
}

INSTANTIATE_TEST_SUITE_P(Rooms, PlaythroughRoom, ::testing::Range(1, 9),
                         NumberedName{"Room"});

// The whole game in one run, the way the demo plays it: each room cleared by
// the planner, then its "Next room" button pressed, up to the win pop-up of
// room 8. One frame a second is drawn, so every room's pictures are read;
// the process stays within its memory budget throughout.
TEST_F(Playthrough, AllEightRoomsInARowThroughTheNextButton) {
    Open(1);
    Planner::Options options;
    options.advanceAfterSec = 1.0;
    Planner planner(*engine, options);
    std::vector<int> cleared;
    const double limit = engine->time().time + 8 * 300;
    std::int64_t frame = 0;
    while (engine->time().time < limit && StateOf<FrontEnd>(*engine).activeMenu() != "PopUpWIN" && !planner.stuck()) {
        planner.Step();
        engine->SetDrawing(++frame % 60 == 0);
        engine->StepFixed();
        const bool ended = StateOf<FrontEnd>(*engine).activeMenu() == "PopUpLevelCompleted" || StateOf<FrontEnd>(*engine).activeMenu() == "PopUpWIN";
        if (ended && (cleared.empty() || cleared.back() != StateOf<CurrentRoom>(*engine).number()))
            cleared.push_back(StateOf<CurrentRoom>(*engine).number());
        ASSERT_LE(StateOf<RoomTasks>(*engine).completed(), StateOf<RoomTasks>(*engine).total());
        ASSERT_FALSE(StateOf<Countdown>(*engine).outOfTime()) << "room " << StateOf<CurrentRoom>(*engine).number();
    }
    EXPECT_EQ(cleared, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpWIN");
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 8);
    EXPECT_EQ(engine->settings().GetInt("LastLevel", -1), 8);

    rusage use{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &use), 0);
    const double peakMb = static_cast<double>(use.ru_maxrss) / 1024.0;  // kilobytes on Linux
    RecordProperty("peak_rss_mb", std::to_string(peakMb));
    std::printf("eight rooms: %lld gestures, %.0f s of play, peak RSS %.1f MB\n", static_cast<long long>(planner.gestures()),
                engine->time().time, peakMb);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow memory and quarantine make the process several
    // times larger than the game; the budget is checked in the plain build.
#else
    EXPECT_LT(peakMb, 80.0);
#endif
}

// Two cobwebs hanging together: one stroke of the duster takes both, the
// tool's budget is spent in one go and it is used up.
TEST_F(Playthrough, OneStrokeTakesDirtLyingTogether) {
    Open(1);
    engine->RunFor(2.05);
    std::vector<GameObject*> cobwebs;
    for (Item* it : engine->FindObjectsOfType<Item>()) {
        if (it->gameObject().name() == "Cobweb") {
            cobwebs.push_back(&it->gameObject());
        } else if (it->enabled()) {
            it->gameObject().SetActive(false);  // only the dirt is left to do
        }
    }
    ASSERT_EQ(cobwebs.size(), 2u);
    ASSERT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 2);
    cobwebs[1]->SetPosition(cobwebs[0]->position() + Vec3{0.45f, 0.2f, 0});

    Planner planner(*engine);
    std::optional<PlannedAction> a = planner.NextAction();
    ASSERT_TRUE(a);
    ASSERT_EQ(a->kind, PlannedAction::Kind::stroke) << a->what;
    EXPECT_EQ(a->wipes.size(), 2u) << a->what;

    for (int i = 0; i < 600 && (planner.gestures() == 0 || planner.busy()); ++i) {
        planner.Step();
        engine->StepFixed();
    }
    EXPECT_EQ(planner.gestures(), 1);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 0);
    CleaningTool* duster = nullptr;
    for (CleaningTool* t : engine->FindObjectsOfType<CleaningTool>())
        if (t->toolSlot == 1) duster = t;
    ASSERT_NE(duster, nullptr);
    EXPECT_TRUE(duster->usedUp);
    EXPECT_EQ(ledger->reports, 2);
    for (const auto& e : ledger->items) {
        if (e.name == "Cobweb") {
            EXPECT_EQ(e.reports, 1);
        }
    }
}

}  // namespace
}  // namespace tidy::test

namespace tidy::test {
namespace {

// On a fresh store the first room teaches its four gestures; the planner
// follows the lessons like a player and then clears the room.
TEST_F(Playthrough, FollowsTheTutorialLessonsThenClearsTheRoom) {
    MakeGame(77);
    engine->settings().DeleteKey("TUTORIAL");
    OpenRoom(1);
    ASSERT_TRUE(StateOf<TutorialState>(*engine).active());
    Planner planner(*engine);
    bool sawEveryTurn[4] = {false, false, false, false};
    for (int f = 0; f < 60 * 240 && StateOf<FrontEnd>(*engine).activeMenu() != "PopUpLevelCompleted" && !planner.stuck(); ++f) {
        planner.Step();
        engine->StepFixed();
        const int p = static_cast<int>(StateOf<TutorialState>(*engine).phase());
        if (p == 3) sawEveryTurn[0] = true;
        if (p == 5) sawEveryTurn[1] = true;
        if (p == 8) sawEveryTurn[2] = true;
        if (p == 10 || p == 100) sawEveryTurn[3] = true;
    }
    EXPECT_TRUE(sawEveryTurn[0] && sawEveryTurn[1] && sawEveryTurn[2] && sawEveryTurn[3]) << "every lesson was done";
    EXPECT_FALSE(StateOf<TutorialState>(*engine).active());
    EXPECT_EQ(engine->settings().GetInt("TUTORIAL", 0), 1);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpLevelCompleted");
    EXPECT_EQ(StateOf<RoomTasks>(*engine).completed(), StateOf<RoomTasks>(*engine).total());
}

}  // namespace
}  // namespace tidy::test
