/*
 * Plays the game from its launch with seeded random gestures until a limit, a win or a broken rule
 * ends the run. Each pass of the main loop is one engine step: a queued input step, a new gesture
 * or the planner may act first, and the rules are checked afterwards. Gestures only fill a queue,
 * so a drag or a pause spreads over later frames. A quit rebuilds engine and planner, while the
 * random stream, the queue, the counters and the data folder carry on.
 */
#include "game/monkey.h"

#include <deque>
#include <memory>
#include <sstream>

#include "frontend/EscapeButtonManager.h"
#include "frontend/IntroLoading.h"
#include "frontend/MenuManager.h"
#include "frontend/Rate.h"
#include "game/Game.h"
#include "game/Planner.h"
#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/Hints.h"
#include "room/RoomScene.h"
#include "room/TaskProgress.h"
#include "room/task_reports.h"
#include "room/Tutorial.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "test_support.h"
#include "tidy/automation.h"
#include "tidy/button.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/ui.h"
#include "state/GameState.h"

namespace tidy::test {

namespace {

// Hears every task report the room counts, and which items were done then.
class TaskWitness : public TaskReportWatcher<TaskWitness> {
public:
    static constexpr const char* kTypeName = "TaskWitness";

    int reports = 0;
    // Holds id pairs instead of pointers, so an entry outlives its item.
    std::set<std::pair<std::uint32_t, std::uint32_t>> completing;  // items ever seen with their task taken up

    // Every call raises `reports`, but the set grows only by items not seen before. An item
    // reporting twice gives 2 reports against 1 entry, which Check flags.
    void TaskCompleted(Vec3) {
        ++reports;
        // Inside the sender's call: every item that is done is still alive.
        for (Item* it : engine().FindObjectsOfType<Item>())
            if (it->taskCompleted) completing.insert({it->id().index, it->id().generation});
    }
};

// The longest the blocker may stay up in one go: a hint shown in the
// tutorial after a video holds it longest; pause and resume hold it for
// AnimationInactiveTime (3 s), scene changes for less. A frame of slack.
constexpr double kBlockerLimitSec = Hints::kHintStepSec + Hints::kHintShowSec + Hints::kTutorialHintExtraSec +
                                    Hints::kVideoHintExtraSec + Hints::kHintStepSec + Hints::kHintReleaseSec + 0.05;

// The input for one frame. `px` has a meaning only for press, move and release.
struct Step {
    enum class Kind { press, move, release, back, pause, resume, idle };
    Kind kind = Kind::idle;
    Vec2 px;
};

class Monkey {
public:
    explicit Monkey(const MonkeyOptions& o) : options_(o), rng_(o.seed) {}

    MonkeyResult Run() {
        // Opened before Launch, so errors logged while the game starts count as well.
        LogCapture log;
        Launch();
        // The limits are tested between frames: when the last allowed gesture has been started,
        // the loop ends before its queued steps are played.
        while (result_.events < options_.maxEvents && gameSec_ < options_.maxGameSec && !result_.won && result_.violation.empty()) {
            Frame();
            // Looks only at lines added since the previous frame, so each line is judged once.
            for (std::size_t i = seenLogLines_; i < log.Lines().size(); ++i)
                if (log.Lines()[i].rfind("error: ", 0) == 0) Violate("an error was logged: " + log.Lines()[i]);
            seenLogLines_ = log.Lines().size();
            if (engine_->quitRequested()) {
                // The running game must hear of the quit before Launch destroys its engine.
                engine_->NotifyQuit();
                Note("the game quit; launched again on the same store");
                Launch();
            }
        }
        result_.frames = frames_;
        engine_->NotifyQuit();
        engine_.reset();
        return result_;
    }

private:
    void Launch() {
        // The planner refers to the engine, so it has to go first.
        planner_.reset();
        engine_.reset();
        // The first launch uses the seed itself, the second seed + 1 and so on: launches differ,
        // yet a replay repeats them.
        engine_ = MakeEngine(TIDY_SOURCE_ASSETS, options_.dataDir, options_.seed + static_cast<std::uint64_t>(result_.launches));
        GameHooks().registerTypes(*engine_);
        engine_->RegisterType(TaskWitness::StaticType());
        // Registered before the first scene is loaded, so "Intro" is recorded too.
        engine_->OnSceneLoaded([this](const std::string& scene) {
            result_.scenes.insert(scene);
            Note("scene " + scene);
            blockerOnSince_ = -1;
            if (scene != "Room") return;
            // Each load of the room gets a new witness with its counts at zero. It is held by
            // handle because it goes away with the scene's camera.
            if (GameObject* cam = engine_->Find("Main Camera")) witness_ = Handle<TaskWitness>(cam->AddComponent<TaskWitness>());
        });
        Planner::Options po;
        po.advanceAfterSec = 1.0;  // on to the next room, as the demo does
        planner_ = std::make_unique<Planner>(*engine_, po);
        ++result_.launches;
        if (!engine_->LoadSceneNow("Intro")) Violate("the intro scene does not load");
    }

    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // Needs n of at least 1, since the range 0 to n - 1 must not be empty; callers picking from a
    // list check that it has entries.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    Vec2 RandomPoint() {
        Vec2 screen = {1920, 1080};
        // Braces evaluate left to right, so x is drawn before y and a replay gets the same point.
        return {static_cast<float>(Uniform(0, screen.x)), static_cast<float>(Uniform(0, screen.y))};
    }
    // UI objects give the middle of their pixel rectangle; anything without a RectTransform is
    // located through ScreenPositionOf.
    Vec2 CentreOf(GameObject& o) {
        if (auto* rt = o.GetComponent<RectTransform>()) {
            PixelRect r = rt->ScreenRect();
            return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        }
        return ScreenPositionOf(*engine_, o);
    }

    void Note(const std::string& what) {
        std::ostringstream s;
        s << "f" << frames_ << " " << what;
        result_.trace.push_back(s.str());
    }
    void Violate(const std::string& what) {
        // Only the first violation is kept, as later ones may just follow from it.
        if (!result_.violation.empty()) return;
        result_.violation = "frame " + std::to_string(frames_) + " in \"" + engine_->sceneName() + "\": " + what;
        Note("VIOLATION " + what);
    }

    // One monkey gesture, spread over the frames to come.
    void StartGesture() {
        ++result_.events;
        // The roll picks the gesture: 0-29 a button, 30-49 a tap anywhere, 50-74 a drag, 75-87
        // back, 88-99 a pause or focus loss.
        int roll = Below(100);
        if (roll < 30) {
            std::vector<GameObject*> buttons;
            for (Button* b : engine_->FindObjectsOfType<Button>())
                if (b->IsInteractable()) buttons.push_back(&b->gameObject());
            if (!buttons.empty()) {
                GameObject* b = buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))];
                Tap(CentreOf(*b), "tap button " + b->Path());
                return;
            }
            // With no button to press, the roll becomes a tap at a random point.
            roll = 30;
        }
        if (roll < 50) {
            Tap(RandomPoint(), "tap");
        } else if (roll < 75) {
            Vec2 from = RandomPoint();
            auto items = engine_->FindObjectsOfType<Item>();
            // Rolls 50-64 start the drag on an item when there is one; 65-74 start it anywhere.
            if (!items.empty() && roll < 65) from = CentreOf(items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))]->gameObject());
            Vec2 to = RandomPoint();
            int steps = 2 + Below(30);
            std::ostringstream s;
            s << "drag (" << from.x << ", " << from.y << ") -> (" << to.x << ", " << to.y << ") in " << steps;
            Note(s.str());
            steps_.push_back({Step::Kind::press, from});
            // Counts from 1 because the press already stands at `from`. With 4 steps the moves
            // reach 25, 50, 75 and 100 % of the way, so the release happens where the last move
            // ended.
            for (int k = 1; k <= steps; ++k) steps_.push_back({Step::Kind::move, from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps))});
            steps_.push_back({Step::Kind::release, to});
        } else if (roll < 88) {
            Note("back");
            steps_.push_back({Step::Kind::back, {}});
        } else {
            // A pause of the whole application (minimised) or a moment's
            // focus loss: the game is told, and frames go on meanwhile.
            int frames = roll < 94 ? 1 + Below(3) : 30 + Below(300);
            Note((frames < 10 ? "focus lost for " : "paused for ") + std::to_string(frames) + " frames");
            steps_.push_back({Step::Kind::pause, {}});
            for (int k = 0; k < frames; ++k) steps_.push_back({Step::Kind::idle, {}});
            steps_.push_back({Step::Kind::resume, {}});
        }
    }
    void Tap(Vec2 p, const std::string& what) {
        std::ostringstream s;
        s << what << " (" << p.x << ", " << p.y << ")";
        Note(s.str());
        // Press and release are separate steps, so a tap takes two frames.
        steps_.push_back({Step::Kind::press, p});
        steps_.push_back({Step::Kind::release, p});
    }

    void Frame() {
        Input& in = engine_->input();
        const bool room = engine_->sceneName() == "Room";
        // Queued steps come before anything else, so no gesture or planner action cuts into one
        // under way. Input is injected ahead of StepFixed so that this frame sees it.
        if (!steps_.empty()) {
            Step s = steps_.front();
            steps_.pop_front();
            switch (s.kind) {
                case Step::Kind::press: in.InjectPress(s.px); break;
                case Step::Kind::move: in.InjectMove(s.px); break;
                case Step::Kind::release: in.InjectRelease(s.px); break;
                case Step::Kind::back: in.InjectBack(); break;
                case Step::Kind::pause: engine_->NotifyPause(true); break;
                case Step::Kind::resume: engine_->NotifyPause(false); break;
                case Step::Kind::idle: break;
            }
        } else if (!(room && planner_->busy()) && Uniform(0, 1) < (room ? 1.0 / 40 : 1.0 / 8)) {
            // In a room this happens on one free frame in 40 on average, and never while the
            // planner is busy; elsewhere on one in 8.
            StartGesture();
        } else if (room) {
            planner_->Step();
        }
        engine_->StepFixed();
        ++frames_;
        // Summed here because a relaunch brings a new engine, while the limit spans all launches.
        gameSec_ += engine_->config().fixedDeltaSec;
        Check();
    }

    void Check() {
        const std::string& scene = engine_->sceneName();
        if (scene == "Room") {
            if (StateOf<RoomTasks>(*engine_).completed() < 0 || StateOf<RoomTasks>(*engine_).completed() > StateOf<RoomTasks>(*engine_).total())
                Violate("completed tasks " + std::to_string(StateOf<RoomTasks>(*engine_).completed()) + " of " + std::to_string(StateOf<RoomTasks>(*engine_).total()));
            if (TaskWitness* w = witness_.Get()) {
                // Reports may exceed neither the room's total nor the number of distinct items
                // seen done.
                if (w->reports > StateOf<RoomTasks>(*engine_).total() || w->reports > static_cast<int>(w->completing.size()))
                    Violate(std::to_string(w->reports) + " task reports from " + std::to_string(w->completing.size()) + " items");
            }
            const bool ended = StateOf<FrontEnd>(*engine_).activeMenu() == "PopUpLevelCompleted" || StateOf<FrontEnd>(*engine_).activeMenu() == "PopUpWIN";
            // Counts the moment the pop-up appears, not each frame it stays: 90 frames of it are
            // still one room.
            if (ended && !endedShown_) {
                ++result_.roomsCleared;
                Note("room " + std::to_string(StateOf<CurrentRoom>(*engine_).number()) + " cleared");
            }
            endedShown_ = ended;
            if (StateOf<FrontEnd>(*engine_).activeMenu() == "PopUpWIN") result_.won = true;
        } else {
            endedShown_ = false;
        }
        GameObject* blockerObj = engine_->Find("Canvas/BlockAll");
        CanvasGroup* blocker = blockerObj ? blockerObj->GetComponent<CanvasGroup>() : nullptr;
        // Unscaled time keeps running when the game sets its time scale to 0, so a blocker stuck
        // during a pause is noticed.
        const double now = engine_->time().unscaledTime;
        if (blocker && blocker->blocksRaycasts) {
            if (blockerOnSince_ < 0) blockerOnSince_ = now;
            if (now - blockerOnSince_ > kBlockerLimitSec)
                Violate("the input blocker has been up for " + std::to_string(now - blockerOnSince_) + " s");
        } else {
            blockerOnSince_ = -1;
        }
    }

    MonkeyOptions options_;
    std::mt19937_64 rng_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Planner> planner_;
    Handle<TaskWitness> witness_;
    std::deque<Step> steps_;
    MonkeyResult result_;
    std::int64_t frames_ = 0;
    double gameSec_ = 0;
    // Unscaled time at which Check first saw the blocker up; -1 while it is down.
    double blockerOnSince_ = -1;
    bool endedShown_ = false;
    std::size_t seenLogLines_ = 0;
};

}  // namespace

std::string MonkeyResult::Summary() const {
    std::ostringstream s;
    // Whole seconds at 60 frames each: 150 frames print as 2 s.
    s << events << " events, " << frames << " frames (" << frames / 60 << " s of play), " << launches << " launch"
      << (launches == 1 ? "" : "es") << ", " << roomsCleared << " rooms cleared" << (won ? ", won" : "") << ", scenes:";
    for (const auto& sc : scenes) s << " " << sc;
    return s.str();
}

MonkeyResult RunMonkey(const MonkeyOptions& options) { return Monkey(options).Run(); }

}  // namespace tidy::test
