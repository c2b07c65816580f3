// ScrollRect: drags move the content, the fling decays, edges hold.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/scroll.h"

namespace tidy {
namespace {

// A 400 x 300 viewport over a 400 x 1300 column of content: the content may
// move 500 units up or down. One screen pixel is one canvas unit. The view
// takes pointers through a box collider over the whole screen.
class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine("/nonexistent", dir.str());
        GameObject* cam = engine->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        GameObject* view = engine->CreateObject("View");
        view->AddComponent<BoxCollider2D>()->size = {100, 100};
        scroll = view->AddComponent<ScrollRect>();
        GameObject* content = engine->CreateObject("Content");
        content->SetParent(view, false);
        scroll->content = content;
        scroll->viewport = view;
        scroll->horizontal = false;
        scroll->contentSize = {400, 1300};
        scroll->viewportSize = {400, 300};
        engine->StepFixed();
    }
    float Y() const { return scroll->contentPosition().y; }
    // Drags up by dyPx in steps of stepPx, one step per frame.
    void DragUp(float dyPx, float stepPx, bool release = true) {
        Vec2 p{960, 800};
        engine->input().InjectPress(p);
        engine->StepFixed();
        for (float done = 0; done < dyPx; done += stepPx) {
            p.y -= stepPx;
            engine->input().InjectMove(p);
            engine->StepFixed();
        }
        if (release) engine->input().InjectRelease(p);
        engine->StepFixed();
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, VelocityDecaysByTheRatePerSecond) {
    scroll->velocity = {0, 200};
    engine->RunFor(1.0);
    // 0.135 of it is left after one second, whatever the frame rate.
    EXPECT_NEAR(scroll->velocity.y, 200 * 0.135f, 0.5f);
    float moved = Y();
    // The integral of 200 * 0.135^t over one second, give or take a frame.
    float expected = 200 * (1 - 0.135f) / -std::log(0.135f);
    EXPECT_NEAR(moved, expected, 3.0f);
    engine->RunFor(3.0);
    EXPECT_EQ(scroll->velocity, (Vec2{}));  // below 1 unit/s it stops
    float rest = Y();
    engine->RunFor(0.5);
    EXPECT_EQ(Y(), rest);
}

TEST_F(ScrollTest, WithoutInertiaTheContentStopsAtOnce) {
    scroll->inertia = false;
    scroll->velocity = {0, 200};
    engine->StepFixed();
    EXPECT_EQ(scroll->velocity, (Vec2{}));
    EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollTest, DragMovesTheContentAndReleaseKeepsItGoing) {
    DragUp(120, 10, false);
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FLOAT_EQ(Y(), 120);  // screen up is canvas up
    EXPECT_GT(scroll->velocity.y, 100);
    engine->input().InjectRelease({960, 800 - 120});
    engine->StepFixed();
    float atRelease = Y();
    engine->RunFor(0.5);
    EXPECT_GT(Y(), atRelease + 20);
    EXPECT_LT(scroll->velocity.y, 600 * 0.5f);
}

TEST_F(ScrollTest, ClampedStopsAtTheEdgeAndElasticSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::clamped;
    scroll->velocity = {0, 5000};
    engine->RunFor(2.0);
    EXPECT_FLOAT_EQ(Y(), 500);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);  // bottom edge shown

    scroll->movementType = ScrollRect::MovementType::elastic;
    DragUp(300, 20, false);
    // Pulled past the edge it gives less than the finger moved...
    EXPECT_GT(Y(), 500);
    EXPECT_LT(Y(), 500 + 300);
    engine->input().InjectRelease({960, 500});
    engine->RunFor(1.0);
    // ...and springs back once let go.
    EXPECT_NEAR(Y(), 500, 0.5f);
}

TEST_F(ScrollTest, NormalizedPositionMapsTheSlack) {
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(Y(), -500);  // top edge shown
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(Y(), 250);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.25f);
    // The fixed axis is left alone.
    EXPECT_EQ(scroll->content->localPosition().x, 0);
}

}  // namespace
}  // namespace tidy
