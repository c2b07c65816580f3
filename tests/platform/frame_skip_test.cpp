// A still screen costs nothing: a frame is drawn only when its picture would
// differ from the last one drawn, and a host may leave out frames that have
// nothing to do, waiting until the next due time, without the game's clock
// or its pictures coming out any different.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>
#include <functional>
#include <limits>

#include "core_probe.h"
#include "internal/json.h"
#include "render_scene.h"
#include "xvfb_server.h"
#include "tidy/animator.h"
#include "tidy/input.h"
#include "tidy/particles.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

// Two overlapping sprites, and a canvas with a panel under a group, a
// radial meter and a label.
struct StillScene : RenderScene {
    explicit StillScene(bool inWindow = false) : RenderScene(320, 180, inWindow) {
        back = Sprite("Back", Solid("red", kRed), {-0.3f, 0}, 0);
        front = Sprite("Front", Solid("blue", kBlue), {0.3f, 0}, 1);
        other = Solid("white", kWhite);
        GameObject* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* groupObj = Child(canvas, "Group", {0, 0}, {1, 1}, {0, 0});
        group = groupObj->AddComponent<CanvasGroup>();
        panel = Child(groupObj, "Panel", {0, 0}, {0, 0}, {300, 300})->AddComponent<Image>();
        panel->color = {0, 1, 0, 1};
        meter = Child(canvas, "Meter", {1, 0}, {1, 0}, {300, 300})->AddComponent<Image>();
        meter->fillMethod = FillMethod::radial360;
        meter->fillAmount = 0.5f;
        label = Child(canvas, "Label", {0.5f, 1}, {0.5f, 1}, {900, 200})->AddComponent<Text>();
        label->text = "12";
        label->fontSize = 120;
        label->alignment = TextAnchor::upperCenter;
    }
    SpriteRenderer* Sprite(const std::string& name, SpriteRef s, Vec2 at, int order) {
        GameObject* o = engine->CreateObject(name);
        o->SetPosition({at.x, at.y, 0});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = std::move(s);
        sr->sortingOrder = order;
        return sr;
    }
    GameObject* Child(GameObject* parent, const std::string& name, Vec2 aMin, Vec2 aMax, Vec2 sizeUnits) {
        GameObject* o = engine->CreateObject(name);
        o->SetParent(parent, false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = aMin;
        rt->sizeDelta = sizeUnits;
        return o;
    }
    std::vector<std::uint8_t> Pixels() { return engine->renderer().ReadPixels(); }

    SpriteRenderer* back = nullptr;
    SpriteRenderer* front = nullptr;
    SpriteRef other;
    CanvasGroup* group = nullptr;
    Image* panel = nullptr;
    Image* meter = nullptr;
    Text* label = nullptr;
};

struct ChangeCase {
    const char* name;
    std::function<void(StillScene&)> change;
};

class UnchangedFrames : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(UnchangedFrames, AChangeIsDrawnAndTheFrameAfterItIsLeftAsItWas) {
    StillScene scene;
    Renderer& r = scene.engine->renderer();
    ASSERT_TRUE(r.RenderIfChanged()) << "the first frame is drawn";
    const auto before = scene.Pixels();
    ASSERT_FALSE(r.RenderIfChanged()) << "nothing changed";
    EXPECT_EQ(r.framesDrawn(), 1);

    GetParam().change(scene);
    ASSERT_TRUE(r.RenderIfChanged()) << "the change is drawn";
    const auto changed = scene.Pixels();
    EXPECT_NE(changed, before) << "the case changes the picture";
    EXPECT_FALSE(r.RenderIfChanged()) << "and once drawn, it is not drawn again";
    EXPECT_EQ(scene.Pixels(), changed) << "the target keeps the last frame drawn";
    r.Render();
    EXPECT_EQ(scene.Pixels(), changed) << "what a full frame draws";
}

// Every kind of change a frame may bring.
const std::vector<ChangeCase>& Changes() {
    static const std::vector<ChangeCase> cases{
        ChangeCase{"sprite moved", [](StillScene& s) { s.back->gameObject().SetPosition({-0.6f, 0.2f, 0}); }},
        ChangeCase{"sprite turned", [](StillScene& s) { s.back->gameObject().SetLocalRotation(Quat::AboutZ(30)); }},
        ChangeCase{"sprite scaled", [](StillScene& s) { s.front->gameObject().SetLocalScale({0.5f, 0.5f, 1}); }},
        ChangeCase{"sprite mirrored", [](StillScene& s) {
                       s.front->gameObject().SetPosition({0.6f, 0.2f, 0});
                       s.front->flipX = true;
                       s.front->sprite = s.MakeSprite("half", 100, 100, [](float u, float) {
                           return u < 0.5f ? kGreen : kBlue;
                       });
                   }},
        ChangeCase{"sprite recoloured", [](StillScene& s) { s.back->color = {1, 1, 1, 0.5f}; }},
        ChangeCase{"sprite picture swapped", [](StillScene& s) { s.front->sprite = s.other; }},
        ChangeCase{"sprite hidden", [](StillScene& s) { s.front->gameObject().SetActive(false); }},
        ChangeCase{"renderer switched off", [](StillScene& s) { s.front->SetEnabled(false); }},
        ChangeCase{"draw order changed", [](StillScene& s) { s.back->sortingOrder = 2; }},
        ChangeCase{"object made", [](StillScene& s) { s.Sprite("New", s.other, {0, -0.4f}, 3); }},
        ChangeCase{"panel recoloured", [](StillScene& s) { s.panel->color = {1, 1, 0, 1}; }},
        ChangeCase{"group faded", [](StillScene& s) { s.group->alpha = 0.25f; }},
        ChangeCase{"meter filled further", [](StillScene& s) { s.meter->fillAmount = 0.8f; }},
        ChangeCase{"text changed", [](StillScene& s) { s.label->text = "11"; }},
        ChangeCase{"text of the same length and place", [](StillScene& s) { s.label->text = "13"; }},
        ChangeCase{"camera moved", [](StillScene& s) { s.camera->SetPosition({0.5f, 0, -10}); }},
        ChangeCase{"background recoloured",
                   [](StillScene& s) { s.camera->GetComponent<Camera>()->backgroundColor = {0.2f, 0.2f, 0.2f, 1}; }}};
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Changes, UnchangedFrames, ::testing::ValuesIn(Changes()), CaseName());

// In a real window under Xvfb, whose software GL shows parts of its back
// buffer: a change is drawn in parts where it can be, and whether in parts
// or whole, the window's picture is that of a whole frame, pixel for pixel.
TEST(RealWindowParts, EveryChangeDrawnInPartsGivesThePixelsOfAWholeFrame) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb): the real-window test is skipped";
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // the X and GL libraries keep allocations for the process's life
#endif
    const auto server = StartXvfbWithVideo(xvfb);
    ASSERT_TRUE(server) << "no Xvfb would let a window in";
    int inParts = 0;
    for (const ChangeCase& c : Changes()) {
        {
            StillScene scene(true);
            Renderer& r = scene.engine->renderer();
            if (!r.partialRedraws()) {
                scene.engine.reset();
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                GTEST_SKIP() << "this GL shows no parts of its back buffer: frames are drawn whole";
            }
            // The first frame is swapped (GL takes the window's size at a
            // swap), the second drawn whole and kept.
            for (int k = 0; k < 2; ++k) {
                ASSERT_TRUE(r.RenderIfChanged());
                r.Present();
            }
            const std::int64_t partsBefore = r.framesInParts();
            c.change(scene);
            ASSERT_TRUE(r.RenderIfChanged()) << c.name;
            const auto drawn = scene.Pixels();
            r.Present();
            inParts += static_cast<int>(r.framesInParts() - partsBefore);
            r.Render();
            const auto whole = scene.Pixels();
            ASSERT_EQ(drawn.size(), whole.size());
            std::size_t differ = 0;
            for (std::size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != whole[i];
            EXPECT_EQ(differ, 0u) << c.name << ": bytes of the frame drawn in parts unlike a whole one's";
        }
    }
    // Moved, turned, scaled, mirrored, recoloured and swapped pictures, the
    // panel, group, meter and both texts; the rest changes the draw list or
    // the whole view.
    EXPECT_EQ(inParts, 11);

    // A picture dragged across the window frame after frame, each frame
    // drawn in parts over the one before, shown in between.
    {
        StillScene scene(true);
        Renderer& r = scene.engine->renderer();
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(r.RenderIfChanged());
            r.Present();
        }
        for (int i = 1; i <= 12; ++i) {
            scene.front->gameObject().SetPosition({0.3f - 0.07f * static_cast<float>(i), 0.02f * static_cast<float>(i), 0});
            ASSERT_TRUE(r.RenderIfChanged());
            r.Present();
        }
        EXPECT_EQ(r.framesInParts(), 12);
        const auto drawn = scene.Pixels();
        r.Render();
        EXPECT_TRUE(drawn == scene.Pixels()) << "twelve frames drawn in parts end as one whole frame";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

TEST(UnchangedFramesInTheLoop, AStillSceneIsDrawnOnceAndAFullFrameOrAScreenshotAlwaysDraws) {
    StillScene scene;
    Engine& e = *scene.engine;
    Renderer& r = e.renderer();
    e.SetDrawing(true);
    e.SetSkipUnchangedFrames(true);
    for (int i = 0; i < 30; ++i) e.StepFixed();
    EXPECT_EQ(r.framesDrawn(), 1) << "30 frames of a still scene";
    EXPECT_FALSE(e.lastFrameDrawn());

    TempDir shots;
    bool written = false;
    e.RequestScreenshot((shots.path() / "still.png").string(), [&](bool ok) { written = ok; });
    e.StepFixed();
    EXPECT_TRUE(written);
    EXPECT_EQ(r.framesDrawn(), 2) << "a screenshot is of a frame drawn for it";

    r.Render();
    r.ForgetDrawnFrame();
    EXPECT_TRUE(r.RenderIfChanged()) << "a window that lost its picture draws again";

    e.SetSkipUnchangedFrames(false);
    const auto drawn = r.framesDrawn();
    for (int i = 0; i < 5; ++i) e.StepFixed();
    EXPECT_EQ(r.framesDrawn(), drawn + 5) << "skipping off: every frame is drawn";
}

// ---------------------------------------------------------------- idling

class IdleHost : public ::testing::Test {
public:
    void SetUp() override {
        engine = MakeEngine(Fixture("render"), data.str());
        engine->RegisterType(Probe::StaticType());
        obj = engine->CreateObject("Probe");
        probe = obj->AddComponent<Probe>();
        engine->StepFixed();  // started
    }
    // What a host with a real clock does, on the virtual one: a frame when
    // one is wanted or due, else the clock moves on to the due time (or by
    // `untilSec` when nothing is due) without a frame. Returns the frames run.
    int RunIdleHost(double untilSec) {
        int frames = 0;
        const double frameSec = engine->config().fixedDeltaSec;
        while (engine->time().unscaledTime < untilSec - 1e-9) {
            const double due = engine->SecondsUntilDue();
            const double left = untilSec - engine->time().unscaledTime;
            if (due > frameSec) engine->AdvanceIdle(std::min(due, left) - frameSec);
            if (due > left) {
                engine->AdvanceIdle(frameSec);
                continue;
            }
            engine->StepFixed();
            ++frames;
        }
        return frames;
    }

    TempDir data;
    std::unique_ptr<Engine> engine;
    GameObject* obj = nullptr;
    Probe* probe = nullptr;
};

TEST_F(IdleHost, NothingScheduledLeavesNothingDue) {
    EXPECT_FALSE(engine->FrameWanted());
    EXPECT_EQ(engine->SecondsUntilDue(), std::numeric_limits<double>::infinity());
}

TEST_F(IdleHost, TheNextDueTimeIsTheEarliestInvocationOrSequenceInRealSeconds) {
    probe->InvokeRepeating("Ping", 2.0, 1.0);
    probe->StartCoroutine(probe->Repeat(3));  // waits 0.5 s after its first step
    EXPECT_NEAR(engine->SecondsUntilDue(), 0.5, 1e-9);
    engine->SetTimeScale(0.5f);
    EXPECT_NEAR(engine->SecondsUntilDue(), 1.0, 1e-9) << "half speed: twice as long to wait";
    engine->SetTimeScale(0);
    EXPECT_EQ(engine->SecondsUntilDue(), std::numeric_limits<double>::infinity()) << "time stands still";
    engine->SetTimeScale(1);
    probe->StopAllCoroutines();
    EXPECT_NEAR(engine->SecondsUntilDue(), 2.0, 1e-9);
    probe->InvokeRepeating("Ping", 0.25, 1.0, Clock::game);
    EXPECT_NEAR(engine->SecondsUntilDue(), 0.25, 1e-9);
    engine->SetGameClockRunning(false);
    EXPECT_NEAR(engine->SecondsUntilDue(), 2.0, 1e-9) << "a game clock standing still brings nothing due";
}

TEST_F(IdleHost, WorkForTheNextFrameIsWanted) {
    struct Case {
        const char* name;
        std::function<void(IdleHost&)> make;
    };
    const Case cases[] = {
        {"a sequence waiting for the next frame", [](IdleHost& t) {
             t.probe->StartCoroutine(t.probe->Steps());
             while (t.probe->events.size() < 4) t.engine->StepFixed();  // Awake, Start, step0, step1
         }},
        {"input injected", [](IdleHost& t) { t.engine->input().InjectPress({10, 10}); }},
        {"a pointer held", [](IdleHost& t) { t.engine->input().InjectPress({10, 10}); t.engine->StepFixed(); }},
        {"a component to start", [](IdleHost& t) { t.obj->AddComponent<Probe>(); }},
        {"a scene load", [](IdleHost& t) { t.engine->LoadScene("Nowhere"); }},
        {"particles flying", [](IdleHost& t) {
             auto* ps = t.obj->AddComponent<ParticleSystem>();
             ps->playOnAwake = false;
             ps->looping = false;
             ps->duration = 0.1f;
             ps->emissionRate = 100;
             ps->startLifetime = 1;
             t.engine->StepFixed();
             ps->Play();
             t.engine->RunFor(0.5);  // done emitting, still flying
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.make(*this);
        EXPECT_TRUE(engine->FrameWanted()) << c.name;
        EXPECT_EQ(engine->SecondsUntilDue(), 0) << c.name;
    }
}

TEST_F(IdleHost, AnAnimationWantsFramesUntilItsLastPoseAndNoLonger) {
    auto* a = obj->AddComponent<Animator>();
    a->controllerData.Set(DataAccess::View(nlohmann::json::parse(R"({
        "states": [{"name": "Hold"}, {"name": "Open", "clip": "Open"}, {"name": "Done"}],
        "transitions": [{"from": "Open", "to": "Done", "exitTime": 1.5}],
        "clips": {"Open": {"length": 0.5, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [0.5, 2]]}]}}
    })")));
    engine->StepFixed();
    engine->StepFixed();
    EXPECT_FALSE(engine->FrameWanted()) << "a state without a clip holds still";
    a->Play("Open");
    engine->StepFixed();
    const int frames = RunIdleHost(engine->time().unscaledTime + 2.0);
    EXPECT_FLOAT_EQ(obj->localPosition().x, 2) << "the clip played to its end";
    EXPECT_EQ(a->currentStateName(), "Done") << "the exit time came by itself";
    EXPECT_NEAR(frames, 0.75 * 60, 3) << "frames while it moved and waited for its exit, none after";
    EXPECT_FALSE(engine->FrameWanted());
}

TEST_F(IdleHost, LeftOutFramesKeepTheClock) {
    // A countdown ticking once a second and a sequence every half second:
    // ten seconds with frames only when one is due.
    probe->InvokeRepeating("Ping", 1.0, 1.0);
    probe->StartCoroutine(probe->Repeat(100));
    const double start = engine->time().unscaledTime;
    const int frames = RunIdleHost(start + 10.0);
    EXPECT_EQ(std::count(probe->events.begin(), probe->events.end(), "Ping"), 10);
    EXPECT_EQ(probe->count, 21) << "its first step, then one each half second";
    EXPECT_NEAR(engine->time().time - start, 10.0, 1e-6);
    EXPECT_LE(frames, 35) << "about one frame for each due time, not 600";
}

}  // namespace
}  // namespace tidy::test
