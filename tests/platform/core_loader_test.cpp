// Scenes and templates from data: fields, references, and bad files.

#include <gtest/gtest.h>

#include "platform/core_probe.h"
#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

struct LoaderTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("core"), data.str());
    void SetUp() override { engine->RegisterType(Probe::StaticType()); }
};

TEST_F(LoaderTest, SceneFillsFieldsTransformsTemplatesAndReferences) {
    ASSERT_TRUE(engine->LoadSceneNow("Tiny"));
    EXPECT_EQ(engine->sceneName(), "Tiny");
    GameObject* cam = engine->Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    Probe* p = cam->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 2);
    EXPECT_EQ(p->label, "cam");
    GameObject* canvas = engine->Find("Canvas");
    GameObject* panel = canvas->Find("Panel");
    EXPECT_EQ(p->other.Get(), panel) << "a reference to an inactive object resolves";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NEAR(panel->localRotation().ZDegrees(), 30, 1e-4);
    EXPECT_EQ(panel->localScale(), (Vec3{2, 2, 2}));
    Probe* pp = panel->GetComponent<Probe>();
    EXPECT_TRUE(pp->events.empty()) << "inactive objects are not woken";
    EXPECT_EQ(pp->target, (Vec3{1, 2, 3}));

    GameObject* tool = engine->Find("Canvas/Tool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->localPosition(), (Vec3{5, 0, 0})) << "the scene overrides the template";
    EXPECT_EQ(tool->GetComponent<Probe>()->other.Get(), tool->Find("Tip")) << "template-relative reference";
    EXPECT_EQ(p->events, (std::vector<std::string>{"Awake"})) << "woken after every field and reference is set";
}

TEST_F(LoaderTest, LoadSceneReplacesObjectsButKeepsSurvivors) {
    GameObject* keep = engine->CreateObject("Keep");
    keep->DontDestroyOnLoad();
    GameObject* drop = engine->CreateObject("Drop");
    Handle<GameObject> hk(keep), hd(drop);
    bool notified = false;
    engine->OnSceneLoaded([&](const std::string& name) {
        notified = name == "Tiny";
        // Objects of the new scene exist but have not started yet.
        EXPECT_EQ(engine->Find("Main Camera")->GetComponent<Probe>()->events.size(), 1u);
    });
    engine->LoadScene("Tiny");
    EXPECT_TRUE(hd) << "the load waits for the end of the frame";
    engine->StepFixed();
    EXPECT_TRUE(notified);
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hd);
    engine->StepFixed();
    EXPECT_EQ(engine->Find("Main Camera")->GetComponent<Probe>()->events.back(), "Start");
}

TEST_F(LoaderTest, MalformedSceneLogsOneClearLine) {
    LogCapture log;
    EXPECT_FALSE(engine->LoadSceneNow("Broken"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Broken.json"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("malformed"), std::string::npos);
    EXPECT_FALSE(engine->LoadSceneNow("NoSuchScene"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(LoaderTest, BadEntriesAreSkippedWithOneLineEachAndDefaultsKept) {
    LogCapture log;
    ASSERT_TRUE(engine->LoadSceneNow("Odd"));
    GameObject* a = engine->Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->layer(), 0);
    Probe* p = a->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 0) << "a value of the wrong type keeps the default";
    EXPECT_FALSE(p->other);
    EXPECT_EQ(engine->Find("B"), nullptr);
    // layer, unknown type, wrong type, unknown field, dangling reference, missing template
    EXPECT_EQ(log.Lines().size(), 6u);
    EXPECT_EQ(log.Count("Templates/Missing"), 1);
    EXPECT_EQ(log.Count("NoSuchComponent"), 1);
}

TEST_F(LoaderTest, MissingTemplateInstantiatesNothingAndLogsOnce) {
    LogCapture log;
    EXPECT_EQ(engine->Instantiate("Items/Room9/Ghost"), nullptr);
    EXPECT_EQ(engine->Instantiate("Items/Room9/Ghost"), nullptr);
    EXPECT_EQ(log.Count("Items/Room9/Ghost"), 1) << "the failure is remembered, not logged every time";
    GameObject* t = engine->Instantiate("Templates/Tool");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<Probe>()->label, "tool");
}

TEST_F(LoaderTest, CopyOfALiveObjectKeepsFieldsAndChildren) {
    GameObject* t = engine->Instantiate("Templates/Tool");
    t->GetComponent<Probe>()->count = 7;
    GameObject* copy = engine->Instantiate(*t);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, t);
    EXPECT_EQ(copy->GetComponent<Probe>()->count, 7);
    EXPECT_NE(copy->Find("Tip"), nullptr);
}

}  // namespace
}  // namespace tidy::test

namespace tidy::test {
namespace {

TEST_F(LoaderTest, BackgroundLoadReportsProgressThenSwitchesScenes) {
    GameObject* old = engine->CreateObject("Old");
    Handle<GameObject> hOld(old);
    auto op = engine->LoadSceneAsync("Tiny");
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine->StepFixed();
    EXPECT_FLOAT_EQ(op->progress, 0.9f) << "held back until activation is allowed";
    EXPECT_TRUE(hOld);
    op->allowSceneActivation = true;
    engine->StepFixed();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(hOld);
    EXPECT_EQ(engine->sceneName(), "Tiny");
    EXPECT_NE(engine->Find("Main Camera"), nullptr);
}

}  // namespace
}  // namespace tidy::test

namespace tidy::test {
namespace {

TEST_F(LoaderTest, AFailedLoadLeavesTheCurrentSceneStanding) {
    ASSERT_TRUE(engine->LoadSceneNow("Tiny"));
    LogCapture log;
    engine->LoadScene("NoSuchScene");
    engine->StepFixed();
    EXPECT_EQ(log.Count("NoSuchScene"), 1);
    EXPECT_EQ(engine->sceneName(), "Tiny");
    EXPECT_NE(engine->Find("Main Camera"), nullptr) << "the world is not emptied by a load that cannot happen";
    EXPECT_FALSE(engine->LoadSceneNow("Broken"));
    EXPECT_NE(engine->Find("Main Camera"), nullptr);
}

}  // namespace
}  // namespace tidy::test
