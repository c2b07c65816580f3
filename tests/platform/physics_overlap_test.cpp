// Overlap queries: layer masks, what counts, transformed shapes, order.
#include <gtest/gtest.h>

#include "internal/json.h"
#include "test_support.h"
#include "tidy/log.h"
#include "tidy/physics.h"

namespace tidy {
namespace {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine("/nonexistent", dir.str());
        engine->SetPhysicsLayers({"Default", "Trash", "Tool1Interact", "Tool2Interact"});
    }
    Physics2D& physics() { return engine->physics(); }

    BoxCollider2D* Box(const char* name, Vec3 pos, Vec2 size, const char* layer = "Default") {
        GameObject* o = engine->CreateObject(name);
        o->SetLocalPosition(pos);
        o->SetLayer(engine->LayerIndex(layer));
        auto* b = o->AddComponent<BoxCollider2D>();
        b->size = size;
        return b;
    }
    CircleCollider2D* Circle(const char* name, Vec3 pos, float r, const char* layer = "Default") {
        GameObject* o = engine->CreateObject(name);
        o->SetLocalPosition(pos);
        o->SetLayer(engine->LayerIndex(layer));
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = r;
        return c;
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> out;
        for (Collider2D* c : hits) out.push_back(c->gameObject().name());
        return out;
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(PhysicsTest, LayerMaskSelectsOnlyNamedLayers) {
    Circle("trash", {0, 0}, 0.5f, "Trash");
    Circle("dust", {0.2f, 0}, 0.5f, "Tool1Interact");
    Circle("stain", {0, 0.2f}, 0.5f, "Tool2Interact");
    Circle("floor", {0, 0}, 0.5f);

    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 0.5f, physics().LayerMask("Tool1Interact"))),
              (std::vector<std::string>{"dust"}));
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 0.5f, physics().LayerMask("Trash", "Tool2Interact"))),
              (std::vector<std::string>{"trash", "stain"}));
    EXPECT_EQ(physics().OverlapCircleAll({0, 0}, 0.5f).size(), 4u);
    EXPECT_TRUE(physics().OverlapCircleAll({0, 0}, 0.5f, 0).empty());
}

TEST_F(PhysicsTest, UnknownLayerNameLogsAndAddsNothing) {
    LogCapture log;
    EXPECT_EQ(physics().LayerMask("Trash", "Tarsh"), 1 << engine->LayerIndex("Trash"));
    EXPECT_EQ(log.Count("Tarsh"), 1);
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsDoNotCount) {
    auto* a = Circle("a", {0, 0}, 1);
    auto* b = Circle("b", {0, 0}, 1);
    GameObject* parent = engine->CreateObject("parent");
    auto* c = Circle("c", {0, 0}, 1);
    c->gameObject().SetParent(parent);

    a->SetEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"b"}));
    EXPECT_EQ(physics().OverlapPoint({0, 0}), b);

    a->SetEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(PhysicsTest, DestroyedCollidersLeaveTheQueries) {
    auto* a = Circle("a", {0, 0}, 1);
    Circle("b", {0, 0}, 1);
    engine->Destroy(&a->gameObject());
    engine->StepFixed();
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"b"}));
    EXPECT_EQ(physics().registeredCount(), 1u);
}

TEST_F(PhysicsTest, ResultsComeOldestRegisteredFirstWhateverTheHierarchy) {
    // Created in the order c1, c2, c3, but c3's object sits before c1's in
    // the hierarchy and c1 is moved under a later parent.
    GameObject* late = engine->CreateObject("late");
    auto* c1 = Circle("c1", {0, 0}, 1);
    auto* c2 = Circle("c2", {0.5f, 0}, 1);
    auto* c3 = Circle("c3", {-0.5f, 0}, 1);
    c3->gameObject().SetSiblingIndex(0);
    c1->gameObject().SetParent(late);
    std::vector<std::string> expected{"c1", "c2", "c3"};
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 0.2f)), expected);
    // Switching one off and on again keeps its place.
    c2->SetEnabled(false);
    c2->SetEnabled(true);
    c1->gameObject().SetActive(false);
    c1->gameObject().SetActive(true);
    EXPECT_EQ(Names(physics().OverlapCircleAll({0, 0}, 0.2f)), expected);
    EXPECT_EQ(physics().OverlapPoint({0, 0}), c1);
}

// A 4 x 1 box at the origin turned by 90 degrees, then scaled, as a table
// of points that must and must not hit.
TEST_F(PhysicsTest, BoxesTurnAndScaleWithTheirObject) {
    struct Case {
        const char* what;
        float degrees;
        Vec3 scale;
        Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {"unturned, along x", 0, {1, 1, 1}, {1.9f, 0}, true},
        {"unturned, past the end", 0, {1, 1, 1}, {2.1f, 0}, false},
        {"unturned, above", 0, {1, 1, 1}, {0, 0.6f}, false},
        {"turned, along y", 90, {1, 1, 1}, {0, 1.9f}, true},
        {"turned, the old long axis", 90, {1, 1, 1}, {1.9f, 0}, false},
        {"turned 45, on the diagonal", 45, {1, 1, 1}, {1.3f, 1.3f}, true},
        {"turned 45, off the diagonal", 45, {1, 1, 1}, {1.3f, -1.3f}, false},
        {"scaled x2", 0, {2, 1, 1}, {3.9f, 0}, true},
        {"scaled x2, past the end", 0, {2, 1, 1}, {4.1f, 0}, false},
        {"mirrored", 0, {-1, 1, 1}, {-1.9f, 0}, true},
        {"turned and scaled", 90, {2, 3, 1}, {1.4f, 3.9f}, true},
        {"turned and scaled, too wide", 90, {2, 3, 1}, {1.6f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* box = Box("box", {0, 0}, {4, 1});
        box->gameObject().SetLocalRotation(Quat::AboutZ(c.degrees));
        box->gameObject().SetLocalScale(c.scale);
        EXPECT_EQ(physics().OverlapPoint(c.point) == box, c.hit);
        // A small circle just beside the point sees the same answer.
        EXPECT_EQ(!physics().OverlapCircleAll(c.point, 0.001f).empty(), c.hit);
        box->SetEnabled(false);
    }
}

TEST_F(PhysicsTest, OffsetsAndParentsMoveTheShapes) {
    GameObject* parent = engine->CreateObject("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quat::AboutZ(90));
    parent->SetLocalScale({2, 2, 1});
    auto* box = Box("box", {0, 0}, {1, 1});
    box->offset = {1, 0};
    box->gameObject().SetParent(parent, false);
    // Local (1, 0) under a parent turned 90 and scaled 2 lies at (10, 2).
    EXPECT_EQ(physics().OverlapPoint({10, 2}), box);
    EXPECT_EQ(physics().OverlapPoint({12, 0}), nullptr);
    EXPECT_NEAR(box->WorldCenter().x, 10, 1e-5);
    EXPECT_NEAR(box->WorldCenter().y, 2, 1e-5);
}

TEST_F(PhysicsTest, CircleRadiusScalesByTheLargerAxis) {
    auto* c = Circle("c", {0, 0}, 0.5f);
    c->gameObject().SetLocalScale({0.5f, -3, 1});
    EXPECT_FLOAT_EQ(c->WorldRadius(), 1.5f);
    EXPECT_EQ(physics().OverlapPoint({1.4f, 0}), c);
    EXPECT_EQ(physics().OverlapPoint({1.6f, 0}), nullptr);
    // Touching counts; a gap does not.
    EXPECT_EQ(physics().OverlapCircleAll({2.0f, 0}, 0.5f).size(), 1u);
    EXPECT_EQ(physics().OverlapCircleAll({2.01f, 0}, 0.5f).size(), 0u);
}

TEST_F(PhysicsTest, CircleAgainstBoxCorner) {
    Box("box", {0, 0}, {2, 2});
    // The corner is at (1, 1): a circle at (1.5, 1.5) reaches it with a
    // radius of 0.71 but not of 0.7.
    EXPECT_EQ(physics().OverlapCircleAll({1.5f, 1.5f}, 0.71f).size(), 1u);
    EXPECT_EQ(physics().OverlapCircleAll({1.5f, 1.5f}, 0.70f).size(), 0u);
}

TEST_F(PhysicsTest, CollidersLoadFromTheSceneFormat) {
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Trash", "layer": "Trash", "position": [1, 2, 0],
         "components": [{"type": "CircleCollider2D", "radius": 0.25, "offset": [0.5, 0], "isTrigger": true}]},
        {"name": "Shelf", "components": [{"type": "BoxCollider2D", "size": [3, 0.5], "enabled": false}]}
    ]})");
    auto objs = BuildObjects(*engine, doc, "inline");
    ASSERT_EQ(objs.size(), 2u);
    auto* circle = objs[0]->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_EQ(physics().OverlapPoint({1.5f, 2}, physics().LayerMask("Trash")), circle);
    auto* box = objs[1]->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vec2{3, 0.5f}));
    EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);
}

}  // namespace
}  // namespace tidy
