// Pointer routing over 2D colliders, with injected and SDL-pushed input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/sprite.h"

namespace tidy {
namespace {

// Writes every pointer event it receives as "<object> <event>" into a log
// shared by the whole scene.
class Recorder : public Component {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<Recorder>("InputTestRecorder");
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    bool WantsPointerEvents() const override { return true; }

    std::vector<std::string>* log = nullptr;
    std::vector<PointerEvent> events;

    void Note(const char* what, const PointerEvent& e) {
        EXPECT_EQ(e.target, &gameObject());
        events.push_back(e);
        if (log) log->push_back(gameObject().name() + " " + what);
    }
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("end", e); }
    void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
};

// Takes only presses and clicks, like a button; drags bubble on.
class PressOnly : public Recorder, public PointerEventFilter {
public:
    unsigned PointerEventKinds() const override { return kPointerDown | kPointerUp | kPointerClick; }
};

// Carries a sorting layer and order like a sprite renderer, draws nothing.
class SortedPicture : public Drawable {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<SortedPicture>("InputTestSortedPicture", Field("order", &SortedPicture::order));
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    std::string layer = "Default";
    int order = 0;
    bool OwnSortKey(const std::string*& layerName, int& o) const override {
        layerName = &layer;
        o = order;
        return true;
    }
    void Draw(Renderer&, const DrawItem&) override {}
};

class PauseProbe : public Component {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<PauseProbe>("InputTestPauseProbe");
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// A 1920 x 1080 view over a camera at the origin: 108 px per world unit,
// the screen centre (960, 540) is world (0, 0).
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogToStderr(false);
        engine = test::MakeEngine("/nonexistent", dir.str());
        GameObject* cam = engine->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
    }
    void TearDown() override { SetLogToStderr(true); }

    Input& input() { return engine->input(); }

    // An object with a 2 x 2 box around world (x, y), with a recorder.
    template <class R = Recorder>
    R* Target(const char* name, float x, float y, GameObject* parent = nullptr) {
        GameObject* o = engine->CreateObject(name);
        if (parent) o->SetParent(parent, false);
        o->SetPosition({x, y, 0});
        o->AddComponent<BoxCollider2D>()->size = {2, 2};
        R* r = o->template AddComponent<R>();
        r->log = &log;
        return r;
    }
    static Vec2 Px(float worldX, float worldY) { return {960 + worldX * 108, 540 - worldY * 108}; }
    void Step() { engine->StepFixed(); }
    void Tap(Vec2 at, int id = 0) {
        input().InjectPress(at, id);
        input().InjectRelease(at, id);
        Step();
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(InputTest, ClickOrDragDependsOnTheThreshold) {
    // 10 px of a 1080 px tall screen; a drag needs more than that.
    EXPECT_FLOAT_EQ(input().dragThresholdPx(), 10.0f);
    struct Case {
        float movePx;
        Log expected;
    };
    const Case cases[] = {
        {0, {"a enter", "a down", "a up", "a click", "a exit"}},
        {9, {"a enter", "a down", "a up", "a click", "a exit"}},
        {10, {"a enter", "a down", "a up", "a click", "a exit"}},
        {11, {"a enter", "a down", "a begin", "a drag", "a up", "a end", "a exit"}},
    };
    Target("a", 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movePx);
        log.clear();
        Vec2 start = Px(0, 0);
        input().InjectPress(start);
        Step();
        input().InjectMove({start.x + c.movePx * 0.6f, start.y + c.movePx * 0.8f});
        Step();
        input().InjectRelease({start.x + c.movePx * 0.6f, start.y + c.movePx * 0.8f});
        Step();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(InputTest, DragSequenceCarriesPositionsAndDeltas) {
    Recorder* a = Target("a", 0, 0);
    Vec2 p0 = Px(0, 0);
    input().InjectPress(p0);
    input().InjectMove({p0.x + 4, p0.y});   // below the threshold: nothing
    input().InjectMove({p0.x + 20, p0.y});  // begins the drag
    input().InjectMove({p0.x + 50, p0.y + 10});
    Step();
    EXPECT_TRUE(input().PointerHeld());
    EXPECT_TRUE(input().PointerWentDown());
    input().InjectRelease({p0.x + 50, p0.y + 10});
    Step();
    EXPECT_FALSE(input().PointerHeld());
    EXPECT_TRUE(input().PointerWentUp());
    EXPECT_EQ(log, (Log{"a enter", "a down", "a begin", "a drag", "a drag", "a up", "a end", "a exit"}));

    const auto& ev = a->events;
    ASSERT_EQ(ev.size(), 8u);
    const PointerEvent& begin = ev[2];
    EXPECT_EQ(begin.position, (Vec2{p0.x + 20, p0.y}));
    EXPECT_EQ(begin.pressPosition, p0);
    EXPECT_EQ(begin.delta, (Vec2{16, 0}));
    EXPECT_TRUE(begin.dragging);
    EXPECT_EQ(ev[4].delta, (Vec2{30, 10}));
    EXPECT_TRUE(ev[6].dragging);  // end-drag still reads as dragging
    EXPECT_EQ(ev[6].position, (Vec2{p0.x + 50, p0.y + 10}));

    Step();  // the edges last one frame
    EXPECT_FALSE(input().PointerWentUp());
    EXPECT_FALSE(input().PointerWentDown());
}

TEST_F(InputTest, TopmostSpriteTakesThePress) {
    engine->SetSortingLayers({"Default", "Items", "MOVE"});
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        const char* winner;
    };
    // a is created (and so registered) first, b second, both over the point.
    const Case cases[] = {
        {"higher order", "Default", 5, "Default", 2, "a"},
        {"higher layer beats order", "MOVE", 0, "Items", 10, "a"},
        {"higher layer, b", "Items", 10, "MOVE", -3, "b"},
        {"tie: later in the hierarchy", "Items", 1, "Items", 1, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder* a = Target("a", 0, 0);
        Recorder* b = Target("b", 0.5f, 0);
        auto* pa = a->gameObject().AddComponent<SortedPicture>();
        pa->layer = c.layerA;
        pa->order = c.orderA;
        auto* pb = b->gameObject().AddComponent<SortedPicture>();
        pb->layer = c.layerB;
        pb->order = c.orderB;
        log.clear();
        input().InjectPress(Px(0.2f, 0));
        Step();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1], std::string(c.winner) + " down");
        input().InjectRelease(Px(0.2f, 0));
        engine->Destroy(&a->gameObject());
        engine->Destroy(&b->gameObject());
        Step();
    }
    // "Later in the hierarchy" is the walk order, not the order the
    // colliders registered: x registers first but sits under the later root.
    GameObject* first = engine->CreateObject("first");
    GameObject* second = engine->CreateObject("second");
    Target("x", 0, 0, second);
    Target("y", 0, 0, first);
    log.clear();
    input().InjectPress(Px(0, 0));
    Step();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "x down");
}

TEST_F(InputTest, ReleaseOverAnotherTargetIsNoClick) {
    Target("a", -3, 0);
    Target("b", 3, 0);
    input().InjectPress(Px(-3, 0));
    input().InjectRelease(Px(3, 0));
    Step();
    // a takes drags, so the long way to b is a drag; a gets the whole gesture.
    EXPECT_EQ(log, (Log{"a enter", "a down", "a exit", "b enter", "a begin", "a drag", "a up", "a end", "b exit"}));
}

TEST_F(InputTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    GameObject* root = engine->CreateObject("root");
    Recorder* parent = root->AddComponent<Recorder>();
    parent->log = &log;
    GameObject* mid = engine->CreateObject("mid");
    mid->SetParent(root, false);
    GameObject* leaf = engine->CreateObject("leaf");
    leaf->SetParent(mid, false);
    leaf->AddComponent<BoxCollider2D>()->size = {2, 2};

    Tap(Px(0, 0));
    EXPECT_EQ(log, (Log{"root enter", "root down", "root up", "root click", "root exit"}));

    // A disabled handler does not catch the events: they go on up, and with
    // nobody left they vanish.
    parent->SetEnabled(false);
    log.clear();
    Tap(Px(0, 0));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, DragsPassAPressOnlyChildToItsParent) {
    Recorder* view = Target("view", 0, 0);
    PressOnly* button = Target<PressOnly>("button", 0, 0, &view->gameObject());
    (void)button;
    Vec2 p0 = Px(0, 0);
    input().InjectPress(p0);
    input().InjectMove({p0.x, p0.y + 40});
    input().InjectRelease({p0.x, p0.y + 40});
    Step();
    // The button hears its press end as soon as the view takes the drag, and
    // gets no click; hover belongs to the view (the button takes none).
    EXPECT_EQ(log, (Log{"view enter", "button down", "view begin", "button up", "view drag", "view end", "view exit"}));

    log.clear();
    Tap(p0);
    EXPECT_EQ(log, (Log{"view enter", "button down", "button up", "button click", "view exit"}));
}

TEST_F(InputTest, MultiTouchSwitch) {
    Target("a", -3, 0);
    Target("b", 3, 0);
    input().multiTouchEnabled = false;
    input().InjectPress(Px(-3, 0), 0);
    input().InjectPress(Px(3, 0), 1);  // a second finger: ignored
    input().InjectMove(Px(3, 1), 1);
    input().InjectRelease(Px(3, 1), 1);
    input().InjectRelease(Px(-3, 0), 0);
    Step();
    EXPECT_EQ(log, (Log{"a enter", "a down", "a up", "a click", "a exit"}));
    EXPECT_FALSE(input().PointerWentDown(1));

    // Once the first finger is up, another one counts again.
    log.clear();
    Tap(Px(3, 0), 1);
    EXPECT_EQ(log, (Log{"b enter", "b down", "b up", "b click", "b exit"}));

    // Switched on, both fingers act at once.
    input().multiTouchEnabled = true;
    log.clear();
    input().InjectPress(Px(-3, 0), 0);
    input().InjectPress(Px(3, 0), 1);
    Step();
    EXPECT_EQ(input().heldCount(), 2);
    EXPECT_EQ(log, (Log{"a enter", "a down", "b enter", "b down"}));
}

TEST_F(InputTest, ObjectsDestroyedMidGestureJustStopReceiving) {
    Recorder* a = Target("a", 0, 0);
    Vec2 p0 = Px(0, 0);
    input().InjectPress(p0);
    input().InjectMove({p0.x + 30, p0.y});
    Step();
    engine->Destroy(&a->gameObject());
    Step();
    log.clear();
    input().InjectMove({p0.x + 60, p0.y});
    input().InjectRelease({p0.x + 60, p0.y});
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(input().PointerHeld());
}

TEST_F(InputTest, NothingUnderThePointerAndNoCamera) {
    Target("a", 0, 0);
    Tap(Px(6, 3));
    EXPECT_TRUE(log.empty());
    engine->Destroy(engine->Find("Main Camera"));
    Step();
    Tap(Px(0, 0));
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, BadPointerIdsAreDroppedWithOneLine) {
    Target("a", 0, 0);
    LogCapture capture;
    input().InjectPress(Px(0, 0), Input::kMaxPointers);
    Step();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(capture.Count("pointer id"), 1);
}

TEST_F(InputTest, BackKeyLastsOneFrame) {
    input().InjectBack();
    Step();
    EXPECT_TRUE(input().backPressed());
    Step();
    EXPECT_FALSE(input().backPressed());

    for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        Step();
        input().HandleEvent(e);
        EXPECT_TRUE(input().backPressed()) << sc;
        // A held key repeating is not a new press.
        Step();
        e.key.repeat = 1;
        input().HandleEvent(e);
        EXPECT_FALSE(input().backPressed()) << sc;
    }
}

TEST_F(InputTest, WindowEventsPauseResumeAndQuit) {
    PauseProbe* probe = engine->CreateObject("probe")->AddComponent<PauseProbe>();
    auto window = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        input().HandleEvent(e);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second call
    EXPECT_TRUE(input().minimised());
    window(SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised
    window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(input().minimised());
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine->quitRequested());
    window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(engine->quitRequested());
}

// Real SDL events through the queue under the dummy video driver: a touch,
// the mouse press SDL makes up for it, and then a real mouse click.
TEST_F(InputTest, TouchIsNotCountedTwiceThroughTheSyntheticMouse) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Target("a", 0, 0);

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    // The made-up mouse press follows the touch; taken for real it would be
    // a second click.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 960;
    m.button.y = 540;
    ASSERT_EQ(SDL_PushEvent(&m), 1);
    m.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&m);
    Step();
    EXPECT_EQ(log, (Log{"a enter", "a down", "a up", "a click", "a exit"}));

    log.clear();
    m.button.which = 0;
    m.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&m);
    m.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&m);
    Step();
    // The mouse keeps hovering after the release.
    EXPECT_EQ(log, (Log{"a enter", "a down", "a up", "a click"}));

    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A touch the system cancels arrives from SDL as an ordinary finger-up; the
// host's word that it was cancelled, before or after SDL's events are read,
// makes it no click. A drag still ends, and the mark is used up.
TEST_F(InputTest, ACancelledTouchNeverClicks) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Target("a", 0, 0);
    auto finger = [](Uint32 type, SDL_FingerID id, float x) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = 0.5f;
        SDL_PushEvent(&e);
    };
    struct Case {
        const char* name;
        bool cancelAfterDown;  // the cancel is heard once the press was read
        float liftX;           // where the finger is when it lifts (0.5: where it went down)
        Log expected;
    };
    const Case cases[] = {
        {"cancel heard before SDL's events are read", false, 0.5f, {"a enter", "a down", "a up", "a exit"}},
        {"cancel heard between press and lift", true, 0.5f, {"a enter", "a down", "a up", "a exit"}},
        {"cancel in the middle of a drag", true, 0.51f,
         {"a enter", "a down", "a begin", "a drag", "a up", "a end", "a exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        finger(SDL_FINGERDOWN, 5, 0.5f);
        if (c.cancelAfterDown) Step();
        input().CancelTouch(5);
        finger(SDL_FINGERUP, 5, c.liftX);
        Step();
        EXPECT_EQ(log, c.expected);
        // The next touch of the same finger is a tap again.
        log.clear();
        finger(SDL_FINGERDOWN, 5, 0.5f);
        finger(SDL_FINGERUP, 5, 0.5f);
        Step();
        EXPECT_EQ(log, (Log{"a enter", "a down", "a up", "a click", "a exit"}));
    }
    // A cancel for another finger leaves this one's tap alone.
    log.clear();
    input().CancelTouch(9);
    finger(SDL_FINGERDOWN, 6, 0.5f);
    finger(SDL_FINGERUP, 6, 0.5f);
    Step();
    EXPECT_EQ(log, (Log{"a enter", "a down", "a up", "a click", "a exit"}));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    log.clear();
    input().InjectPress(Px(0, 0));
    input().InjectCancel(Px(0, 0));
    Step();
    EXPECT_EQ(log, (Log{"a enter", "a down", "a up", "a exit"}));
}

TEST_F(InputTest, SyntheticFilter) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(Input::IsSynthetic(e));
    e.button.which = 0;
    EXPECT_FALSE(Input::IsSynthetic(e));
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(Input::IsSynthetic(e));
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_TRUE(Input::IsSynthetic(e));
    e.tfinger.touchId = 3;
    EXPECT_FALSE(Input::IsSynthetic(e));
}

TEST_F(InputTest, MouseHoverFollowsMotion) {
    Target("a", -3, 0);
    Target("b", 3, 0);
    auto motion = [&](Vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(p.x);
        e.motion.y = static_cast<int>(p.y);
        input().HandleEvent(e);
    };
    Step();
    motion(Px(-3, 0));
    Step();
    motion(Px(0, 0));
    motion(Px(3, 0));  // only where the mouse rests at the frame's end counts
    Step();
    motion(Px(6, 3));
    Step();
    EXPECT_EQ(log, (Log{"a enter", "a exit", "b enter", "b exit"}));
}

TEST_F(InputTest, IdleFramesAreCheap) {
    Target("a", 0, 0);
    // A headless minute with nothing happening, and one with a finger
    // resting on a target.
    engine->RunFor(60);
    input().InjectPress(Px(0, 0));
    engine->RunFor(60);
    EXPECT_EQ(log, (Log{"a enter", "a down"}));
}

}  // namespace
}  // namespace tidy
