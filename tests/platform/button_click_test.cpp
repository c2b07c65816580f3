// Buttons: bindings by name with arguments, interactable, missing operations.
#include <gtest/gtest.h>

#include "internal/json.h"
#include "test_support.h"
#include "tidy/button.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"

namespace tidy {
namespace {

// Stands in for a scene controller with button operations.
class Controller : public Component {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<Controller>("ButtonTestController", Field("count", &Controller::count),
                                                          Op("btnPauseClick", &Controller::btnPauseClick),
                                                          Op("SetCount", &Controller::SetCount),
                                                          Op("SetLabel", &Controller::SetLabel));
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    int count = 0;
    int pauses = 0;
    std::string label;
    std::vector<std::string>* calls = nullptr;
    void btnPauseClick() {
        ++pauses;
        if (calls) calls->push_back("pause");
    }
    void SetCount(int n) {
        count = n;
        if (calls) calls->push_back("count " + std::to_string(n));
    }
    void SetLabel(std::string s) { label = std::move(s); }
};

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogToStderr(false);
        engine = test::MakeEngine("/nonexistent", dir.str());
        engine->RegisterType(Controller::StaticType());
        // The camera carries two controllers; the button is a 2 x 1 box at
        // the screen centre (world origin, 108 px per unit).
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera"}, {"type": "ButtonTestController"}]},
            {"name": "Panel", "children": [
              {"name": "Play", "components": [
                {"type": "BoxCollider2D", "size": [2, 1]},
                {"type": "Button", "onClick": [
                  {"target": "Main Camera", "op": "SetCount", "arg": 3},
                  {"target": "Main Camera", "op": "btnPauseClick"}]}]}]}
        ]})");
        BuildObjects(*engine, doc, "button-test");
        button = engine->Find("Panel/Play")->GetComponent<Button>();
        engine->Find("Main Camera")->AddComponent<Controller>();
        auto ctrls = engine->Find("Main Camera")->GetComponents<Controller>();
        ASSERT_EQ(ctrls.size(), 2u);
        first = ctrls[0];
        second = ctrls[1];
        first->calls = &calls;
        engine->StepFixed();
    }
    void TearDown() override { SetLogToStderr(true); }

    void Tap(Vec2 at = {960, 540}) {
        engine->input().InjectPress(at);
        engine->input().InjectRelease(at);
        engine->StepFixed();
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    Button* button = nullptr;
    Controller* first = nullptr;
    Controller* second = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, ClickCallsEveryBindingOnEveryComponentThatHasIt) {
    ASSERT_NE(button, nullptr);
    int heard = 0;
    button->AddListener([&] {
        ++heard;
        calls.push_back("listener");
    });
    Tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"count 3", "pause", "listener"}));
    EXPECT_EQ(second->count, 3);
    EXPECT_EQ(second->pauses, 1);
    EXPECT_EQ(heard, 1);
}

TEST_F(ButtonTest, NothingWhenNotInteractableOrDraggedOrMissed) {
    button->interactable = false;
    Tap();
    button->interactable = true;
    Tap({960 + 200, 540});  // beside the button
    engine->input().InjectPress({960, 540});
    engine->input().InjectMove({960 + 40, 540});
    engine->input().InjectRelease({960 + 40, 540});
    engine->StepFixed();
    // The button takes no drags, so sliding on it and letting go over it is
    // still a click.
    EXPECT_EQ(first->pauses, 1);
    // Sliding off before letting go is not.
    engine->input().InjectPress({960, 540});
    engine->input().InjectRelease({960 + 200, 540});
    engine->StepFixed();
    EXPECT_EQ(first->pauses, 1);
}

TEST_F(ButtonTest, MissingOperationOrTargetLogsOneLineEach) {
    button->onClick = {{engine->Find("Main Camera"), "btnPlayClick", {}},
                       {Handle<GameObject>(), "btnPauseClick", {}},
                       {engine->Find("Main Camera"), "SetLabel", std::string("x")}};
    LogCapture log;
    Tap();
    EXPECT_EQ(log.Count("btnPlayClick"), 1);
    EXPECT_TRUE(log.Contains("Panel/Play"));
    EXPECT_EQ(log.Count("btnPauseClick"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(first->label, "x");
    EXPECT_EQ(first->pauses, 0);
}

TEST_F(ButtonTest, RemovedListenersAreNotCalled) {
    int a = 0, b = 0;
    int ida = button->AddListener([&] { ++a; });
    button->AddListener([&] { ++b; });
    button->RemoveListener(ida);
    Tap();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    button->RemoveAllListeners();
    Tap();
    EXPECT_EQ(b, 1);
}

TEST_F(ButtonTest, BindingsRoundTripThroughTheSceneFormat) {
    button->onClick.push_back({engine->Find("Main Camera"), "Move", Vec3{1, 2, 3}});
    button->onClick.push_back({engine->Find("Main Camera"), "Scale", 0.5f});
    button->onClick.push_back({engine->Find("Main Camera"), "Flag", true});
    nlohmann::json j = Serialize(*engine, *engine->Find("Panel"));
    const nlohmann::json* b = nullptr;
    for (const auto& c : j["children"][0]["components"])
        if (c["type"] == "Button") b = &c;
    ASSERT_NE(b, nullptr);
    const auto& list = (*b)["onClick"];
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], nlohmann::json::parse(R"({"target": "Main Camera", "op": "SetCount", "arg": 3})"));
    EXPECT_FALSE(list[1].contains("arg"));
    EXPECT_EQ(list[2]["arg"], nlohmann::json::parse("[1.0, 2.0, 3.0]"));

    GameObject* copy = engine->Instantiate(*engine->Find("Panel"));
    ASSERT_NE(copy, nullptr);
    Button* again = copy->Find("Play")->GetComponent<Button>();
    ASSERT_EQ(again->onClick.size(), 5u);
    EXPECT_EQ(again->onClick[0].target.Get(), engine->Find("Main Camera"));
    EXPECT_EQ(std::get<int>(again->onClick[0].arg), 3);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(again->onClick[1].arg));
    EXPECT_EQ(std::get<Vec3>(again->onClick[2].arg), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(std::get<float>(again->onClick[3].arg), 0.5f);
    EXPECT_TRUE(std::get<bool>(again->onClick[4].arg));
}

}  // namespace
}  // namespace tidy
