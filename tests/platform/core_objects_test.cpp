// Objects, handles, the hierarchy, lookups, transforms and named messages.

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core_probe.h"
#include "test_support.h"
#include "tidy/log.h"

namespace tidy::test {

int Probe::destroyedCount = 0;

const TypeInfo& Probe::StaticType() {
    static const TypeInfo info = MakeType<Probe>(
        "Probe", Field("count", &Probe::count), Field("speed", &Probe::speed), Field("label", &Probe::label),
        Field("flag", &Probe::flag), Field("target", &Probe::target), Field("other", &Probe::other), Op("Ping", &Probe::Ping),
        Op("Add", &Probe::Add), Op("SetLabel", &Probe::SetLabel), Op("MoveTo", &Probe::MoveTo), Seq("Steps", &Probe::Steps),
        Seq("Repeat", &Probe::Repeat));
    return info;
}

namespace {

struct CoreTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("core"), data.str());
    void SetUp() override { engine->RegisterType(Probe::StaticType()); }
};

TEST_F(CoreTest, HandleReadsNoneOnlyAfterTheFrameEnds) {
    GameObject* a = engine->CreateObject("A");
    Handle<GameObject> h(a);
    Probe* p = a->AddComponent<Probe>();
    Handle<Probe> hp(p);
    engine->Destroy(a);
    EXPECT_TRUE(h) << "destruction waits for the end of the frame";
    EXPECT_EQ(engine->Find("A"), nullptr) << "but a pending object is no longer found";
    engine->StepFixed();
    EXPECT_FALSE(h);
    EXPECT_FALSE(hp);
    // A new object reusing the slot must not revive the old handle.
    GameObject* b = engine->CreateObject("B");
    EXPECT_FALSE(h);
    EXPECT_EQ(Handle<GameObject>(b).Get(), b);
}

TEST_F(CoreTest, DestroyTakesChildrenAndCallsOnDestroyOnce) {
    Probe::destroyedCount = 0;
    GameObject* root = engine->CreateObject("Root");
    GameObject* child = engine->CreateObject("Child");
    child->SetParent(root, false);
    root->AddComponent<Probe>();
    child->AddComponent<Probe>();
    Handle<GameObject> hc(child);
    engine->Destroy(root);
    engine->Destroy(root);  // twice in one frame is harmless
    engine->StepFixed();
    EXPECT_FALSE(hc);
    EXPECT_EQ(Probe::destroyedCount, 2);
}

// Many objects destroyed in one frame, roots and children mixed: the rest
// keep their order, the gone read as none, OnDestroy runs once each.
std::string Numbered(char prefix, int i) {
    std::string s(1, prefix);
    s += std::to_string(i);
    return s;
}

TEST_F(CoreTest, DestroyingManyAtOnceKeepsTheRestInOrder) {
    GameObject* parent = engine->CreateObject("Parent");
    std::vector<GameObject*> roots, kids;
    for (int i = 0; i < 40; ++i) {
        roots.push_back(engine->CreateObject(Numbered('R', i)));
        kids.push_back(engine->CreateObject(Numbered('K', i)));
        kids.back()->SetParent(parent);
        kids.back()->AddComponent<Probe>()->StartCoroutine("Repeat", Value(100));
    }
    Probe::destroyedCount = 0;
    std::vector<Handle<GameObject>> doomed;
    for (int i = 0; i < 40; i += 2) {
        doomed.emplace_back(roots[static_cast<std::size_t>(i)]);
        doomed.emplace_back(kids[static_cast<std::size_t>(i)]);
        engine->Destroy(roots[static_cast<std::size_t>(i)]);
        engine->Destroy(kids[static_cast<std::size_t>(i)]);
    }
    engine->StepFixed();
    for (auto& h : doomed) EXPECT_FALSE(h);
    EXPECT_EQ(Probe::destroyedCount, 20);
    std::vector<std::string> rootNames, kidNames;
    for (GameObject* r : engine->roots()) rootNames.push_back(r->name());
    for (GameObject* k : parent->children()) kidNames.push_back(k->name());
    std::vector<std::string> wantRoots{"Parent"}, wantKids;
    for (int i = 1; i < 40; i += 2) {
        wantRoots.push_back(Numbered('R', i));
        wantKids.push_back(Numbered('K', i));
    }
    EXPECT_EQ(rootNames, wantRoots);
    EXPECT_EQ(kidNames, wantKids);
    EXPECT_EQ(engine->liveCoroutines(), 20u);
    EXPECT_EQ(engine->AllObjects().size(), 41u);
}

TEST_F(CoreTest, FindByNamePathAndTagSkipsInactiveButRelativeFindDoesNot) {
    GameObject* canvas = engine->CreateObject("Canvas");
    GameObject* block = engine->CreateObject("BlockAll");
    block->SetParent(canvas, false);
    block->SetTag("ANCHOR");
    EXPECT_EQ(engine->Find("Canvas/BlockAll"), block);
    EXPECT_EQ(engine->Find("BlockAll"), block);
    EXPECT_EQ(engine->FindWithTag("ANCHOR"), block);
    block->SetActive(false);
    EXPECT_EQ(engine->Find("Canvas/BlockAll"), nullptr);
    EXPECT_EQ(engine->FindWithTag("ANCHOR"), nullptr);
    EXPECT_EQ(canvas->Find("BlockAll"), block) << "relative lookups find inactive objects";
    EXPECT_EQ(engine->Find("Missing/BlockAll"), nullptr);
}

TEST_F(CoreTest, FindTakesTheFirstInHierarchyOrderAndFollowsRenames) {
    // Made in one order, arranged in another: the hierarchy decides.
    GameObject* late = engine->CreateObject("Slot");
    GameObject* box = engine->CreateObject("Box");
    GameObject* inner = engine->CreateObject("Slot");
    GameObject* outer = engine->CreateObject("Slot");
    inner->SetParent(box, false);
    late->SetParent(box, false);
    EXPECT_EQ(engine->Find("Slot"), inner) << "Box's first child comes before the roots after Box";
    EXPECT_EQ(engine->Find("Box/Slot"), inner);
    EXPECT_EQ(engine->Find("/Slot"), outer) << "rooted: only the root of that name";
    inner->SetSiblingIndex(1);
    EXPECT_EQ(engine->Find("Slot"), late);
    late->SetName("Taken");
    EXPECT_EQ(engine->Find("Slot"), inner) << "a renamed object goes by its new name only";
    EXPECT_EQ(engine->Find("Box/Taken"), late);
    engine->Destroy(inner);
    EXPECT_EQ(engine->Find("Slot"), outer) << "an object being destroyed is not found";
    engine->StepFixed();
    EXPECT_EQ(engine->Find("Box/Slot"), nullptr);
}

TEST_F(CoreTest, ReparentKeepsOrResetsWorldTransform) {
    GameObject* parent = engine->CreateObject("P");
    parent->SetLocalPosition({2, 1, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalRotation(Quat::AboutZ(90));
    GameObject* item = engine->CreateObject("I");
    item->SetLocalPosition({3, 1, 0});

    item->SetParent(parent, true);
    Vec3 w = item->position();
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.y, 1, 1e-5);
    EXPECT_NEAR(item->lossyScale().x, 1, 1e-5);
    // (3,1) - (2,1) = (1,0); undo the 90 degree turn -> (0,-1); undo scale 2 -> (0,-0.5)
    EXPECT_NEAR(item->localPosition().x, 0, 1e-5);
    EXPECT_NEAR(item->localPosition().y, -0.5, 1e-5);

    GameObject* other = engine->CreateObject("O");
    other->SetLocalPosition({10, 0, 0});
    item->SetParent(other, false);
    EXPECT_NEAR(item->position().x, 10, 1e-5) << "local values kept, so the world position moves";
}

TEST_F(CoreTest, RotateAboutOwnZAndBlend) {
    GameObject* o = engine->CreateObject("O");
    o->RotateZ(-45);
    EXPECT_NEAR(o->rotation().ZDegrees(), -45, 1e-4);
    Quat mid = NLerp(Quat::AboutZ(-45), Quat::AboutZ(0.01f), 0.5f);
    EXPECT_NEAR(mid.ZDegrees(), -22.495, 1e-2);
    EXPECT_NEAR(NLerp(Quat::AboutZ(-45), Quat::AboutZ(90), 7).ZDegrees(), 90, 1e-4) << "fraction clamps to 1";
}

TEST_F(CoreTest, SendMessageReachesEveryReceiverAndConvertsArguments) {
    GameObject* o = engine->CreateObject("Main Camera");
    Probe* a = o->AddComponent<Probe>();
    Probe* b = o->AddComponent<Probe>();
    EXPECT_EQ(o->SendMessage("Add", Value(3)), 2);
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(b->count, 3);
    o->SendMessage("Add", Value(2.0f));  // float to an int parameter
    EXPECT_EQ(a->count, 5);
    o->SendMessage("MoveTo", Value(Vec3{1, 2, 3}));
    EXPECT_EQ(a->target, (Vec3{1, 2, 3}));
}

TEST_F(CoreTest, MissingReceiverLogsOnlyWhenRequired) {
    GameObject* o = engine->CreateObject("Main Camera");
    o->AddComponent<Probe>();
    LogCapture log;
    EXPECT_EQ(o->SendMessage("FinishWatchingVideo", Value(true), false), 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(o->SendMessage("TaskCompleted", Value(Vec3{}), true), 0);
    EXPECT_EQ(log.Count("TaskCompleted"), 1);
    o->SendMessage("SetLabel", Value(5));  // wrong argument kind
    EXPECT_EQ(log.Count("SetLabel"), 1);
}

// Two classes that both call themselves "Door", and one whose table forgets
// nothing: the base class gives each its table and its Type().
class Door : public Behaviour<Door> {
public:
    static TypeInfo Table() { return MakeType<Door>("Door", Field("open", &Door::open)); }
    bool open = false;
};
class OtherDoor : public Behaviour<OtherDoor> {
public:
    static TypeInfo Table() { return MakeType<OtherDoor>("Door"); }
};
class GlassDoor : public Behaviour<GlassDoor, Door> {
public:
    static TypeInfo Table() { return MakeType<GlassDoor>("GlassDoor", Base(Door::StaticType())); }
};

TEST_F(CoreTest, ASecondTypeUnderATakenNameIsRefusedWithOneLine) {
    LogCapture log;
    EXPECT_TRUE(engine->RegisterType(Door::StaticType()));
    EXPECT_TRUE(engine->RegisterType(Door::StaticType())) << "the same type again is no second type";
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(engine->RegisterType(OtherDoor::StaticType()));
    EXPECT_EQ(log.Count("\"Door\" is refused"), 1);
    EXPECT_EQ(engine->FindType("Door"), &Door::StaticType()) << "the first one stays";
    EXPECT_EQ(std::count(engine->types().begin(), engine->types().end(), &OtherDoor::StaticType()), 0);
    // A scene file naming "Door" gets the first class.
    GameObject* o = engine->CreateObject("O");
    Component* made = o->AddComponent(*engine->FindType("Door"));
    EXPECT_NE(dynamic_cast<Door*>(made), nullptr);
}

TEST_F(CoreTest, TheBaseClassGivesEachClassItsOwnTable) {
    GameObject* o = engine->CreateObject("O");
    GlassDoor* glass = o->AddComponent<GlassDoor>();
    EXPECT_EQ(&glass->Type(), &GlassDoor::StaticType());
    EXPECT_EQ(&static_cast<Door*>(glass)->Type(), &GlassDoor::StaticType()) << "seen through its parent class too";
    EXPECT_EQ(&GlassDoor::StaticType(), &GlassDoor::StaticType()) << "built once";
    EXPECT_TRUE(GlassDoor::StaticType().IsA(Door::StaticType()));
    EXPECT_NE(GlassDoor::StaticType().FindField("open"), nullptr) << "the parent's fields through the base entry";
    EXPECT_EQ(o->GetComponent<Door>(), glass);
}

// Counts its frame hooks.
class Ticks : public Component {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<Ticks>("Ticks");
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    int updates = 0, lateUpdates = 0;
};

// The frame loop keeps its lists of components to call between frames; they
// must follow every way a component comes, goes, starts or is switched.
TEST_F(CoreTest, FrameHooksFollowStartsSwitchesAndTheHierarchy) {
    EXPECT_TRUE(Ticks::StaticType().updates);
    EXPECT_FALSE(Probe::StaticType().updates) << "a class without its own Update is not visited";
    GameObject* parent = engine->CreateObject("Parent");
    GameObject* o = engine->CreateObject("O");
    o->SetParent(parent);
    engine->StepFixed();
    Ticks* t = o->AddComponent<Ticks>();  // on an object already in the lists
    engine->StepFixed();  // starts, then its first update
    engine->StepFixed();
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(t->lateUpdates, 2);
    t->SetEnabled(false);
    engine->StepFixed();
    t->SetEnabled(true);
    engine->StepFixed();
    EXPECT_EQ(t->updates, 3);
    parent->SetActive(false);
    engine->StepFixed();
    EXPECT_EQ(t->updates, 3);
    parent->SetActive(true);
    engine->StepFixed();
    EXPECT_EQ(t->updates, 4);
    // Moved out from under its parent, then the parent switched off: still called.
    o->SetParent(nullptr);
    parent->SetActive(false);
    engine->StepFixed();
    EXPECT_EQ(t->updates, 5);
    EXPECT_EQ(t->lateUpdates, 5);
}

TEST_F(CoreTest, AwakeAtCreationStartBeforeFirstUpdateInactiveWaits) {
    GameObject* o = engine->CreateObject("O");
    Probe* p = o->AddComponent<Probe>();
    EXPECT_EQ(p->events, (std::vector<std::string>{"Awake"}));
    GameObject* hidden = engine->CreateObject("H");
    hidden->SetActive(false);
    Probe* q = hidden->AddComponent<Probe>();
    engine->StepFixed();
    EXPECT_EQ(p->events, (std::vector<std::string>{"Awake", "Start"}));
    EXPECT_TRUE(q->events.empty()) << "an inactive object wakes on its first activation";
    hidden->SetActive(true);
    EXPECT_EQ(q->events, (std::vector<std::string>{"Awake"}));
    engine->StepFixed();
    EXPECT_EQ(q->events, (std::vector<std::string>{"Awake", "Start"}));
}

}  // namespace
}  // namespace tidy::test

namespace tidy::test {
namespace {

TEST_F(CoreTest, ComponentLookupsOnTheObjectItsChildrenAndItsParent) {
    GameObject* root = engine->CreateObject("Root");
    GameObject* mid = engine->CreateObject("Mid");
    GameObject* leaf = engine->CreateObject("Leaf");
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    Probe* onLeaf = leaf->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), onLeaf);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), onLeaf) << "the object itself counts";
    Probe* onRoot = root->AddComponent<Probe>();
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), onRoot);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u) << "inactive children are skipped";
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u) << "unless asked for";
}

}  // namespace
}  // namespace tidy::test
