// Animators on the headless virtual clock (1/60 s frames): transitions,
// parameters, curves on transforms and component fields, events, and the
// handling of bad controllers.

#include <gtest/gtest.h>

#include <fstream>

#include "internal/json.h"
#include "test_support.h"
#include "tidy/animator.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

using nlohmann::json;

// A stand-in for a canvas group or an image: fields of every animatable
// kind, and operations that events call.
class AnimTarget : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }
    float alpha = 1;
    Color tint;
    int frame = 0;
    // Names of the operations called, in order, so tests can check both which events ran and their
    // sequence. It is not in the type's table, so curves cannot reach it.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Hide() { gameObject().SetActive(false); }
    void PlayOther() { gameObject().GetComponent<Animator>()->Play("Other"); }
    // The pop-up protocol's two animation-end calls.
    void MenuOpened() { calls.push_back("MenuOpened"); }
    // Notes the call before switching the object off, as the real pop-up's closing call ends with
    // an inactive panel.
    void MenuClosed() {
        calls.push_back("MenuClosed");
        gameObject().SetActive(false);
    }
};

const TypeInfo& AnimTarget::StaticType() {
    // Built once, on first use. The names given here are the ones controllers use: a curve writes
    // "AnimTarget.alpha", an event calls "Ping".
    static const TypeInfo info = MakeType<AnimTarget>("AnimTarget", Field("alpha", &AnimTarget::alpha), Field("tint", &AnimTarget::tint),
                                                      Field("frame", &AnimTarget::frame), Op("Ping", &AnimTarget::Ping),
                                                      Op("Add", &AnimTarget::Add), Op("Hide", &AnimTarget::Hide),
                                                      Op("PlayOther", &AnimTarget::PlayOther), Op("MenuOpened", &AnimTarget::MenuOpened),
                                                      Op("MenuClosed", &AnimTarget::MenuClosed));
    return info;
}

// The pop-up protocol in small: Idle -> Open on tOpen, Open -> Closed on
// tClose, Closed -> Idle once its clip is over.
json PopUpController() {
    // Tests rely on the order of the transitions: index 1 is Open to Closed, which the blending
    // test edits. With the defaults, level 2 and mix 0.5, neither condition of the any-state
    // transition holds, so High stays out of reach until a test changes both.
    return json::parse(R"({
      "parameters": [{"name": "tOpen", "type": "trigger"}, {"name": "tClose", "type": "trigger"},
                     {"name": "bPointerIn", "type": "bool"}, {"name": "level", "type": "int", "default": 2},
                     {"name": "mix", "type": "float", "default": 0.5}],
      "states": [{"name": "Idle"}, {"name": "Open", "clip": "Open"}, {"name": "Closed", "clip": "Close"},
                 {"name": "Pressed"}, {"name": "High"}],
      "transitions": [
        {"from": "Idle", "to": "Open", "conditions": [{"param": "tOpen"}]},
        {"from": "Open", "to": "Closed", "conditions": [{"param": "tClose"}]},
        {"from": "Closed", "to": "Idle", "exitTime": 1.0},
        {"from": "Idle", "to": "Pressed", "conditions": [{"param": "bPointerIn", "equals": true}]},
        {"from": "Pressed", "to": "Idle", "conditions": [{"param": "bPointerIn", "equals": false}]},
        {"from": "any", "to": "High", "conditions": [{"param": "level", "op": ">=", "value": 5}, {"param": "mix", "op": "<", "value": 0.25}]}
      ],
      "clips": {
        "Open": {"length": 0.5, "curves": [{"path": "", "property": "localScale", "keys": [[0, [0, 0, 1]], [0.5, [1, 1, 1]]]}]},
        "Close": {"length": 1.0, "curves": [{"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [0, 0, 1]]]}]}
      }
    })");
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Many tests provoke log lines on purpose; TearDown turns the output on again for the
        // tests that follow.
        SetLogToStderr(false);
        engine = MakeEngine(assets.str(), data.str());
        engine->RegisterType(AnimTarget::StaticType());
    }
    void TearDown() override { SetLogToStderr(true); }

    // An object with an inline controller; the first frame enters the
    // default state at time 0.
    Animator* Make(const json& controller, const std::string& name = "Panel") {
        // `obj` and `target` follow the latest call. A test that makes two animators must keep the
        // first object itself.
        obj = engine->CreateObject(name);
        target = obj->AddComponent<AnimTarget>();
        Animator* a = obj->AddComponent<Animator>();
        a->controllerData.Set(DataAccess::View(controller));
        return a;
    }
    void WriteAsset(const std::string& rel, const std::string& text) {
        auto path = assets.path() / rel;
        // The asset folder starts out empty, so subfolders such as "anim" have to be made first.
        // The temporary stream closes the file at the end of its statement, before anything reads
        // it.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Declared before the engine and so destroyed after it: the folders still exist while the
    // engine shuts down.
    TempDir assets, data;
    std::unique_ptr<Engine> engine;
    GameObject* obj = nullptr;
    AnimTarget* target = nullptr;
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsConsumed) {
    Animator* a = Make(PopUpController());
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetTrigger("tOpen");
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Open");
    // Consumed: back in Idle it does not open again by itself.
    a->Play("Idle");
    // 30 frames in Idle, where a trigger still set would open it again on the first one.
    engine->RunFor(0.5);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionTakesItOrItIsReset) {
    Animator* a = Make(PopUpController());
    engine->StepFixed();
    // Idle has no way out on this trigger, so it stays pending for the whole second.
    a->SetTrigger("tClose");  // no transition from Idle uses it
    engine->RunFor(1.0);
    a->SetTrigger("tOpen");
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Open");
    // A frame takes one transition: the step before went from Idle to Open, and only this one uses
    // the waiting tClose to go on to Closed.
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Closed") << "tClose was kept since it was set";

    // The pop-up pattern: setting one trigger resets the other.
    a->Play("Idle");
    a->SetTrigger("tClose");
    // If tClose stayed set, the panel would open and close again a frame later, as above.
    a->ResetTrigger("tClose");
    a->SetTrigger("tOpen");
    engine->RunFor(0.2);
    EXPECT_EQ(a->currentStateName(), "Open");
}

TEST_F(AnimatorTest, BoolConditionsFollowTheValue) {
    Animator* a = Make(PopUpController());
    engine->StepFixed();
    struct Step {
        bool value;
        const char* state;
    };
    // The repeated `true` shows that Pressed holds: its only way out needs the value false.
    for (Step s : {Step{true, "Pressed"}, Step{true, "Pressed"}, Step{false, "Idle"}, Step{true, "Pressed"}}) {
        a->SetBool("bPointerIn", s.value);
        engine->StepFixed();
        EXPECT_EQ(a->GetBool("bPointerIn"), s.value);
        EXPECT_EQ(a->currentStateName(), s.state);
    }
}

TEST_F(AnimatorTest, NumberConditionsNeedEveryCondition) {
    Animator* a = Make(PopUpController());
    engine->StepFixed();
    EXPECT_EQ(a->GetInteger("level"), 2);
    EXPECT_FLOAT_EQ(a->GetFloat("mix"), 0.5f);
    // Meets the first condition (5 >= 5) while mix at 0.5 is not below 0.25, so nothing may happen
    // yet.
    a->SetInteger("level", 5);
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Idle") << "mix is still 0.5";
    a->SetFloat("mix", 0.1f);
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "High");
    // Both conditions stay true throughout, so the transition would restart High every frame if it
    // could lead to its own state.
    engine->RunFor(0.5);
    EXPECT_EQ(a->currentStateName(), "High") << "an any-state transition does not re-enter its own state";
    EXPECT_EQ(a->normalizedTime(), 1.0) << "a state without a clip counts as played";
}

TEST_F(AnimatorTest, ExitTimeHoldsTheTransitionUntilTheClipHasPlayed) {
    Animator* a = Make(PopUpController());
    engine->StepFixed();
    a->Play("Closed");  // its clip lasts 1 s; exit time 1.0 leads to Idle
    engine->RunFor(59.0 / 60.0);  // 59 frames: 0.983 s into the clip
    EXPECT_EQ(a->currentStateName(), "Closed");
    EXPECT_NEAR(a->normalizedTime(), 59.0 / 60.0, 1e-4);
    // The 60th frame brings the clip to 1.0 of its length, which is the exit time.
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, CurvesWriteTransformsAndFieldsAtExactClockTimes) {
    json c = json::parse(R"({
      "states": [{"name": "Move", "clip": "Move"}],
      "clips": {"Move": {"length": 1, "curves": [
        {"path": "", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [10, -4, 2]]]},
        {"path": "Body", "property": "position.x", "keys": [[0, 100], [0.5, 110]]},
        {"path": "Body", "property": "rotation", "keys": [[0, 0], [1, 90]]},
        {"path": "Body", "property": "AnimTarget.alpha", "keys": [[0, 0], [0.25, 1], [1, 0.5]]},
        {"path": "Body", "property": "AnimTarget.tint.a", "keys": [[0, 0], [0.5, 1]]},
        {"path": "Body", "property": "AnimTarget.tint", "keys": [[0, [1, 0, 0]], [1, [0, 0, 1]]]},
        {"path": "Body", "property": "AnimTarget.frame", "keys": [[0, 0], [0.5, 3], [1, 7]]},
        {"path": "Body", "property": "scale.y", "step": true, "keys": [[0, 1], [0.5, 2]]}
      ]}}
    })");
    // Body is created only after the animator, which works because its curves are not needed
    // before the first frame.
    Make(c);
    GameObject* body = engine->CreateObject("Body");
    body->SetParent(obj, false);
    auto* bt = body->AddComponent<AnimTarget>();
    obj->SetLocalPosition({0, 0, 0});

    struct Expect {
        double atSec;
        float x, bodyWorldX, degrees, alpha, tintR, tintA, scaleY;
        int frame;
    };
    // Worked values at 0.5 s: alpha is a third of the way from 1 (at 0.25 s) to 0.5 (at 1 s), so 1
    // - 0.5 / 3 = 5/6. The world x of Body has its last key here and holds 110 from then on. The
    // stepped scale and the int field jump to 2 and 3 exactly on their keys.
    const Expect table[] = {
        {0.00, 0.0f, 100.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0},
        {0.25, 2.5f, 105.0f, 22.5f, 1.0f, 0.75f, 0.5f, 1.0f, 0},  // the int field steps by default
        {0.50, 5.0f, 110.0f, 45.0f, 5.0f / 6.0f, 0.5f, 1.0f, 2.0f, 3},
        {1.00, 10.0f, 110.0f, 90.0f, 0.5f, 0.0f, 1.0f, 2.0f, 7},
        {3.00, 10.0f, 110.0f, 90.0f, 0.5f, 0.0f, 1.0f, 2.0f, 7},  // a clip that does not loop holds its end
    };
    // This frame only enters the state, so the first row, at 0 s, is checked after running for no
    // further time.
    engine->StepFixed();  // enters Move at time 0
    double now = 0;
    for (const Expect& e : table) {
        // Rows give times from the start, so only the difference to the row before is played.
        engine->RunFor(e.atSec - now);
        now = e.atSec;
        SCOPED_TRACE("at " + std::to_string(e.atSec) + " s");
        EXPECT_NEAR(obj->localPosition().x, e.x, 1e-3);
        // The y keys run from 0 to -4 while x runs from 0 to 10, hence the factor -0.4.
        EXPECT_NEAR(obj->localPosition().y, -0.4f * e.x, 1e-3);
        // The parent moves from x 0 to 10 during the clip, so a curve writing the local position
        // would be off by up to 10.
        EXPECT_NEAR(body->position().x, e.bodyWorldX, 1e-3) << "world position, under a moving parent";
        EXPECT_NEAR(body->localRotation().ZDegrees(), e.degrees, 1e-2);
        EXPECT_NEAR(bt->alpha, e.alpha, 1e-4);
        EXPECT_NEAR(bt->tint.r, e.tintR, 1e-4);
        EXPECT_NEAR(bt->tint.a, e.tintA, 1e-4) << "a channel curve and a whole-colour curve of three parts share the colour";
        EXPECT_NEAR(body->localScale().y, e.scaleY, 1e-6);
        EXPECT_EQ(bt->frame, e.frame);
    }
}

TEST_F(AnimatorTest, LoopingClipWrapsAndSpeedsScaleTime) {
    json c = json::parse(R"({
      "states": [{"name": "Spin", "clip": "Spin", "loop": true, "speed": 2}],
      "clips": {"Spin": {"length": 1, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]}}
    })");
    Animator* a = Make(c);
    a->speed = 0.5f;  // state speed 2 x animator speed 0.5: real time
    engine->StepFixed();
    // A clip of 1 s at 2 x 0.5 = 1 times the speed lasts 1 s.
    EXPECT_NEAR(a->currentStateLength(), 1.0, 1e-9);
    engine->RunFor(1.25);
    EXPECT_NEAR(obj->localPosition().x, 0.25f, 1e-3);
    // The normalized time keeps counting across loops, while the pose uses only its fraction,
    // 0.25.
    EXPECT_NEAR(a->normalizedTime(), 1.25, 1e-4);
    a->speed = 1;
    // The length follows a speed change at once: 1 s at 2 x 1 lasts 0.5 s.
    EXPECT_NEAR(a->currentStateLength(), 0.5, 1e-9);
    engine->RunFor(0.25);  // 0.5 more of the clip
    // 1.25 loops plus 0.25 s at double speed make 1.75, so the pose is at 0.75 of the clip.
    EXPECT_NEAR(obj->localPosition().x, 0.75f, 1e-3);
}

TEST_F(AnimatorTest, ActiveCurveSwitchesAChild) {
    // The last key is the number 0, which has to work as false. The path leads through a child to
    // a grandchild.
    json c = json::parse(R"({
      "states": [{"name": "Blink", "clip": "Blink"}],
      "clips": {"Blink": {"length": 1, "curves": [{"path": "Glow/Star", "property": "active", "keys": [[0, false], [0.5, true], [0.75, 0]]}]}}
    })");
    Make(c);
    GameObject* glow = engine->CreateObject("Glow");
    glow->SetParent(obj, false);
    GameObject* star = engine->CreateObject("Star");
    star->SetParent(glow, false);
    engine->StepFixed();
    EXPECT_FALSE(star->activeSelf());
    // 0.45 s is just short of the key at 0.5 s. The next two runs end at 0.55 s and 0.8 s, past
    // the keys at 0.5 s and 0.75 s.
    engine->RunFor(0.45);
    EXPECT_FALSE(star->activeSelf()) << "bools step, they do not blend";
    engine->RunFor(0.1);
    // The curve must still reach Star after having switched it off itself.
    EXPECT_TRUE(star->activeSelf());
    engine->RunFor(0.25);
    EXPECT_FALSE(star->activeSelf());
}

// One way of cutting time into frames, with the number of times the event at 0.5 s must fire.
// `frames` leaves out the first frame, which only enters the state.
struct EventCase {
    const char* name;
    bool loop;
    double frameSec;  // length of each frame after the first
    int frames;
    int expectedPings;
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEventTest, FiresOncePerPassAlsoWhenAFrameSkipsIt) {
    const EventCase& p = GetParam();
    // The event at 0.5 s is listed before the one at time 0, so the order of the calls has to come
    // from their times, not from the list.
    json c = json::parse(R"({
      "states": [{"name": "S", "clip": "C"}],
      "clips": {"C": {"length": 1, "events": [{"time": 0.5, "op": "Ping"}, {"time": 0, "op": "Add", "arg": 3}]}}
    })");
    c["states"][0]["loop"] = p.loop;
    Make(c);
    engine->StepFixed();
    // Step takes a frame length of its own, which lets a single frame jump over the event or over
    // whole loops.
    for (int i = 0; i < p.frames; ++i) engine->Step(p.frameSec);
    int pings = static_cast<int>(std::count(target->calls.begin(), target->calls.end(), "Ping"));
    EXPECT_EQ(pings, p.expectedPings);
    ASSERT_FALSE(target->calls.empty());
    EXPECT_EQ(target->calls.front(), "Add 3") << "an event at time 0 fires on entry, with its argument";
}

// One frame of 5 s passes the event once, since the clip does not loop. One frame of 2.6 s in a
// loop passes 0.5, 1.5 and 2.5, so three calls. Two frames of 0.25 s end exactly on the event,
// which must fire it, and once only.
INSTANTIATE_TEST_SUITE_P(Events, AnimatorEventTest,
                         ::testing::Values(EventCase{"SmallFrames", false, 1.0 / 60, 120, 1},
                                           EventCase{"OneLongFrame", false, 5.0, 1, 1},
                                           EventCase{"FrameEndsOnTheEvent", false, 0.25, 2, 1},
                                           EventCase{"LoopSmallFrames", true, 1.0 / 60, 150, 3},  // 0.5, 1.5, 2.5
                                           EventCase{"LoopLongFrame", true, 2.6, 1, 3}),
                         CaseName{});

TEST_F(AnimatorTest, EventMayDeactivateItsObjectOrSwitchState) {
    // In both clips the Ping shares its time with the event before it, so it would run in the same
    // frame if the first event did not stop the pass.
    json c = json::parse(R"({
      "states": [{"name": "Idle"}, {"name": "Close", "clip": "Close"}, {"name": "Other", "clip": "Other"}],
      "clips": {"Close": {"length": 0.5, "events": [{"time": 0.5, "op": "Hide"}, {"time": 0.5, "op": "Ping"}]},
                "Other": {"length": 0.5, "events": [{"time": 0.2, "op": "PlayOther"}, {"time": 0.2, "op": "Ping"}]}}
    })");
    Animator* a = Make(c);
    engine->StepFixed();
    a->Play("Close");
    // The clip and its two events end at 0.5 s; the other half second shows that nothing is made
    // up for later.
    engine->RunFor(1.0);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_TRUE(target->calls.empty()) << "events after the one that switched the object off do not run";

    // Active again: it starts over in the default state.
    obj->SetActive(true);
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Idle");

    // An event that restarts a state ends that pass's events.
    a->Play("Other");
    // The event at 0.2 s restarts the state, leaving about 0.1 s of the new pass, or 0.2 of the
    // clip. Without the restart it would stand at 0.6, and the check below 0.5 would fail. The new
    // pass does not reach its own event.
    engine->RunFor(0.3);
    EXPECT_EQ(a->currentStateName(), "Other");
    EXPECT_TRUE(target->calls.empty());
    EXPECT_LT(a->normalizedTime(), 0.5);
}

TEST_F(AnimatorTest, PlayJumpsToAStateFromItsStart) {
    Animator* a = Make(PopUpController());
    engine->StepFixed();
    a->Play("Open");
    engine->RunFor(0.25);
    // 0.25 s of a 0.5 s clip that scales from 0 to 1.
    EXPECT_NEAR(obj->localScale().x, 0.5f, 1e-3);
    a->Play("Open");
    // Checked before any frame runs: the time goes back to 0 inside Play itself.
    EXPECT_EQ(a->normalizedTime(), 0.0) << "Play restarts a running state";
    engine->StepFixed();
    // One frame after the restart: 1/60 s of 0.5 s, about 0.033.
    EXPECT_NEAR(obj->localScale().x, (1.0f / 60) / 0.5f, 1e-4);
    EXPECT_NEAR(a->currentStateLength(), 0.5, 1e-9);
    {
        // Unknown names log one line each and change nothing, which is why the state is still Open
        // after this block.
        LogCapture log;
        a->Play("Nowhere");
        EXPECT_EQ(log.Count("no state \"Nowhere\""), 1);
        a->SetTrigger("tNope");
        EXPECT_EQ(log.Count("no trigger parameter \"tNope\""), 1);
    }
    EXPECT_EQ(a->currentStateName(), "Open");
}

TEST_F(AnimatorTest, DurationBlendsIntoTheNextState) {
    json c = PopUpController();
    // Without a duration the transition switches poses at once; here the two overlap for half a
    // second.
    c["transitions"][1]["duration"] = 0.5;  // Open -> Closed
    Animator* a = Make(c);
    engine->StepFixed();
    a->Play("Open");
    engine->RunFor(1.0);  // Open holds scale 1
    a->SetTrigger("tClose");
    // The transition starts in this frame, with Closed at time 0. From here on the state being
    // entered is the current one, although the old pose still has weight.
    engine->StepFixed();
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->currentStateName(), "Closed");
    engine->RunFor(0.25);
    // Halfway through the blend: old pose 1, new pose 1 - 0.25 -> 0.875.
    EXPECT_NEAR(obj->localScale().x, 0.875f, 1e-3);
    // The blend is over 0.5 s after it began, so only the closing clip counts: half of its 1 s is
    // played, which gives scale 0.5.
    engine->RunFor(0.25);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(obj->localScale().x, 0.5f, 1e-3);
}

TEST_F(AnimatorTest, ControllerFileIsReadThroughResources) {
    WriteAsset("anim/PopUp.json", PopUpController().dump());
    // The controller is named without ".json", relative to the asset folder.
    json scene = json::parse(R"({"name": "Menu", "components": [{"type": "Animator", "controller": "anim/PopUp"}]})");
    std::vector<GameObject*> built = BuildObjects(*engine, scene, "test scene");
    ASSERT_EQ(built.size(), 1u);
    Animator* a = built[0]->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    engine->StepFixed();
    ASSERT_TRUE(a->HasController());
    // Through the class table, as a button or message would.
    ASSERT_NE(a->Type().FindOp("SetTrigger"), nullptr);
    // The message finds the operation by name and passes the trigger's name as its argument.
    built[0]->SendMessage("SetTrigger", std::string("tOpen"));
    // A little longer than the 0.5 s clip, so the scale has reached its end value.
    engine->RunFor(0.55);
    EXPECT_EQ(a->currentStateName(), "Open");
    EXPECT_NEAR(built[0]->localScale().x, 1.0f, 1e-3);
}

// A pop-up's life from the fixture controller: show, opened at the end of
// the open clip, close, closed (and switched off) at the end of the close
// clip, shown again from the start.
TEST_F(AnimatorTest, PopUpOpensAndClosesThroughItsAnimationEvents) {
    // Swaps the empty asset folder for the fixtures. Types are registered per engine, so
    // AnimTarget has to be registered again.
    engine = MakeEngine(Fixture(""), data.str());
    engine->RegisterType(AnimTarget::StaticType());
    GameObject* panel = engine->CreateObject("PopUpPause");
    auto* probe = panel->AddComponent<AnimTarget>();
    GameObject* holder = engine->CreateObject("AnimationHolder");
    holder->SetParent(panel, false);
    auto* anim = panel->AddComponent<Animator>();
    anim->controller = "anim/PopUp";
    panel->SetActive(false);
    // The panel is switched off, so this time must leave no trace in the animator.
    engine->RunFor(0.5);

    // Activation comes first because it starts the animator over, parameters included. Resetting
    // the other trigger keeps an old close request from ending the new opening.
    auto show = [&] {
        panel->SetActive(true);
        anim->SetTrigger("tOpen");
        anim->ResetTrigger("tClose");
    };
    show();
    // A single frame both enters the default state and takes tOpen, leaving Open at time 0 with
    // the holder at the clip's first scale, 0.5.
    engine->StepFixed();
    EXPECT_EQ(anim->currentStateName(), "Open");
    EXPECT_NEAR(anim->currentStateLength(), 0.4, 1e-9);
    EXPECT_NEAR(holder->localScale().x, 0.5f, 1e-6);
    // The clip lasts 24 frames. This runs 23 of them, so MenuOpened must not have been called yet;
    // the next step is the one that calls it.
    engine->RunFor(0.4 - 1.0 / 60);
    EXPECT_TRUE(probe->calls.empty());
    engine->StepFixed();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"MenuOpened"});
    engine->RunFor(1.0);
    EXPECT_EQ(anim->currentStateName(), "Shown");
    EXPECT_NEAR(holder->localScale().x, 1.0f, 1e-6);

    anim->SetTrigger("tClose");
    anim->ResetTrigger("tOpen");
    engine->RunFor(0.5);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"MenuOpened", "MenuClosed"}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NEAR(probe->alpha, 0.0f, 1e-3);

    show();
    // Shorter than the 0.4 s clip, so the panel is still opening. The alpha, left at 0 by closing,
    // must have come back to 1.
    engine->RunFor(0.25);
    EXPECT_EQ(anim->currentStateName(), "Open");
    EXPECT_NEAR(probe->alpha, 1.0f, 1e-3);
}

struct BadCase {
    const char* name;
    // Null means that no file is written at all, which is the missing-file case.
    const char* text;
    const char* expected;  // part of the one log line
};

class AnimatorBadFileTest : public AnimatorTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(AnimatorBadFileTest, LogsOneLineAndDoesNothing) {
    if (GetParam().text) WriteAsset("anim/Bad.json", GetParam().text);
    GameObject* o = engine->CreateObject("Panel");
    Animator* a = o->AddComponent<Animator>();
    a->controller = "anim/Bad";
    // An unusual scale, so that any write by the animator would show at the end.
    o->SetLocalScale({3, 3, 3});
    LogCapture log;
    engine->RunFor(0.5);
    // Neither call may add a log line: the failure was reported when the controller was loaded,
    // and without one both do nothing.
    a->SetTrigger("tOpen");
    a->Play("Open");
    engine->RunFor(0.5);
    // Being an ASSERT, this leaves the test when there is no line, so the accesses to the first
    // line below are valid.
    ASSERT_EQ(log.Lines().size(), 1u) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_NE(log.Lines()[0].find("anim/Bad"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(GetParam().expected), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(a->HasController());
    EXPECT_EQ(a->currentStateName(), "");
    EXPECT_EQ(a->currentStateLength(), 0);
    EXPECT_EQ(o->localScale().x, 3);
}

// The cases fail at successive stages: opening the file, parsing it, then names and key values
// inside it. Where the problem has a place in the file, the expected text includes it, such as
// "transitions[0]", so the log line leads to the faulty entry.
INSTANTIATE_TEST_SUITE_P(
    Files, AnimatorBadFileTest,
    ::testing::Values(BadCase{"Missing", nullptr, "cannot open"}, BadCase{"BrokenJson", "{\"states\": [", "malformed JSON"},
                      BadCase{"UnknownState", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                              "transitions[0]: unknown state \"B\""},
                      BadCase{"UnknownClip", R"({"states": [{"name": "A", "clip": "Nope"}]})", "states[0]: unknown clip \"Nope\""},
                      BadCase{"BadKey", R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {"curves": [{"property": "position", "keys": [[0, "up"]]}]}}})",
                              "keys[0]"},
                      BadCase{"ConditionOnUnknownParam", R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "conditions": [{"param": "t"}]}]})",
                              "unknown parameter \"t\""}),
    CaseName{});

TEST_F(AnimatorTest, MissingTargetsAreReportedOnceAndSkipped) {
    // Four curves fail, each at another part of its target: no such object, no Image on it, no
    // such field, and a colour channel asked of a plain float. The fifth is good and must not
    // suffer from its neighbours.
    json c = json::parse(R"({
      "states": [{"name": "S", "clip": "C"}],
      "clips": {"C": {"length": 1, "curves": [
        {"path": "Nobody", "property": "position.x", "keys": [[0, 1]]},
        {"path": "", "property": "Image.color.a", "keys": [[0, 1]]},
        {"path": "", "property": "AnimTarget.missing", "keys": [[0, 1]]},
        {"path": "", "property": "AnimTarget.alpha.r", "keys": [[0, 1]]},
        {"path": "", "property": "AnimTarget.alpha", "keys": [[0, 0.25]]}
      ]}}
    })");
    // Starts before the animator is made, so reports from any moment of its life are counted.
    LogCapture log;
    Make(c);
    engine->StepFixed();
    // Switching off and on starts the animator over. The four lines must not be logged again by
    // the second start.
    obj->SetActive(false);
    obj->SetActive(true);
    engine->RunFor(0.2);
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Count("no object at that path"), 1);
    EXPECT_EQ(log.Count("no field \"missing\""), 1);
    EXPECT_FLOAT_EQ(target->alpha, 0.25f) << "the good curve still runs";
}

TEST_F(AnimatorTest, InactiveAnimatorDoesNotRunAndRestartsWhenActivated) {
    Animator* a = Make(PopUpController());
    engine->StepFixed();
    a->SetBool("bPointerIn", true);
    a->Play("Open");
    // Half of the opening clip, so the scale is frozen at a value that is neither its start nor
    // its end.
    engine->RunFor(0.25);
    obj->SetActive(false);
    Vec3 frozen = obj->localScale();
    engine->RunFor(1.0);
    EXPECT_EQ(obj->localScale(), frozen);
    obj->SetActive(true);
    a->SetTrigger("tOpen");  // the usual show: activate, then trigger
    // One frame enters Idle and takes tOpen, so the clip is at its first key and the scale is back
    // at 0 instead of going on from the frozen value.
    engine->StepFixed();
    EXPECT_EQ(a->currentStateName(), "Open") << "parameters start over: the bool set before is false again";
    EXPECT_FALSE(a->GetBool("bPointerIn"));
    EXPECT_NEAR(obj->localScale().x, 0.0f, 1e-6);
}

TEST_F(AnimatorTest, UnscaledTimeIgnoresTheTimeScale) {
    json c = json::parse(R"({
      "states": [{"name": "S", "clip": "C"}],
      "clips": {"C": {"length": 1, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]}}
    })");
    Animator* scaled = Make(c, "A");
    // The second Make call moves `obj` on to B, so A's object is kept here.
    GameObject* first = obj;
    Animator* unscaled = Make(c, "B");
    unscaled->unscaledTime = true;
    // Both enter their state before time is stopped, so the only difference afterwards is the
    // clock they follow.
    engine->StepFixed();
    engine->SetTimeScale(0);
    // At time scale 0 the frames still go on: half a second of unscaled time moves B to 0.5, while
    // A stays at 0.
    engine->RunFor(0.5);
    EXPECT_NEAR(scaled->normalizedTime(), 0.0, 1e-9);
    EXPECT_NEAR(first->localPosition().x, 0.0f, 1e-6);
    EXPECT_NEAR(obj->localPosition().x, 0.5f, 1e-3);
}

}  // namespace
}  // namespace tidy::test
