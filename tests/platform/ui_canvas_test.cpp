// The UI canvas: anchor layout at two aspect ratios, moves through the
// transform, UI beside sprites, canvas groups, masks, fills, texts, grids,
// picking and the input blocker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "internal/json.h"
#include "platform/render_scene.h"
#include "tidy/button.h"
#include "tidy/engine.h"
#include "tidy/input.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct UIScene : RenderScene {
    using RenderScene::RenderScene;
    GameObject* canvas = nullptr;
    UIScene(int w = 1920, int h = 1080) : RenderScene(w, h) {
        canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    RectTransform* Rect(const std::string& name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
                        Vec2 sizeDelta) {
        GameObject* o = engine->CreateObject(name);
        o->SetParent(parent ? parent : canvas, false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = sizeDelta;
        return rt;
    }
    Image* Img(RectTransform* rt, Color c) {
        auto* img = rt->gameObject().AddComponent<Image>();
        img->color = c;
        return img;
    }
};

struct LayoutCase {
    const char* name;
    Vec2 aMin, aMax, pivot, pos, size;
    // Expected screen rectangle at 1920x1080 and at 1440x1080 (canvas unit = 1 px).
    PixelRect wide, square;
};
class AnchorLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AnchorLayout, ScreenRectAtBothAspects) {
    const LayoutCase& c = GetParam();
    for (int w : {1920, 1440}) {
        UIScene scene(w, 1080);
        RectTransform* rt = scene.Rect("E", nullptr, c.aMin, c.aMax, c.pivot, c.pos, c.size);
        PixelRect r = rt->ScreenRect();
        PixelRect e = w == 1920 ? c.wide : c.square;
        EXPECT_NEAR(r.x, e.x, 0.01) << c.name << " at " << w;
        EXPECT_NEAR(r.y, e.y, 0.01) << c.name << " at " << w;
        EXPECT_NEAR(r.w, e.w, 0.01) << c.name << " at " << w;
        EXPECT_NEAR(r.h, e.h, 0.01) << c.name << " at " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorLayout,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                   {860, 490, 200, 100}, {620, 490, 200, 100}},
        LayoutCase{"top right corner stays in the corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
                   {1810, 20, 100, 50}, {1330, 20, 100, 50}},
        LayoutCase{"bottom left, pivot centred", {0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 40}, {100, 60},
                   {10, 1010, 100, 60}, {10, 1010, 100, 60}},
        LayoutCase{"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
                   {20, 10, 1880, 1060}, {20, 10, 1400, 1060}},
        LayoutCase{"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}, {0, 5, 1920, 80}, {0, 5, 1440, 80}}),
    CaseName{});

TEST(UICanvas, ChildRectsAnchorInTheirParent) {
    UIScene scene;
    RectTransform* panel = scene.Rect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    RectTransform* child = scene.Rect("Child", &panel->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    PixelRect r = child->ScreenRect();
    // Panel spans x 860..1260, y 440..640; the child sits 10 in from its lower left.
    EXPECT_NEAR(r.x, 870, 0.01);
    EXPECT_NEAR(r.y, 580, 0.01);
    EXPECT_NEAR(child->rect().width, 50, 1e-4);
}

TEST(UICanvas, OffsetsMoveOneCornerKeepingTheOther) {
    UIScene scene;
    RectTransform* rt = scene.Rect("E", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    EXPECT_EQ(rt->offsetMin(), (Vec2{10, 10}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{-10, -10}));
    rt->SetOffsetMin({30, 0});
    EXPECT_EQ(rt->offsetMin(), (Vec2{30, 0}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{-10, -10}));
}

TEST(UICanvas, MovesThroughTheTransformStick) {
    UIScene scene;
    RectTransform* rt = scene.Rect("E", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    rt->ForceLayout();
    rt->gameObject().SetPosition({2, 1, 0});  // world units: 216, 108 canvas units
    scene.engine->StepFixed();
    EXPECT_NEAR(rt->anchoredPosition.x, 216, 1e-2);
    EXPECT_NEAR(rt->anchoredPosition.y, 108, 1e-2);
    EXPECT_NEAR(rt->position().x, 2, 1e-4);
    // And a change of anchoredPosition moves it again.
    rt->anchoredPosition = {0, 0};
    EXPECT_NEAR(rt->position().x, 0, 1e-4);
}

TEST(UICanvas, UIPositionsAreWorldPositionsOfTheCamerasView) {
    UIScene scene;
    scene.camera->SetPosition({3, -1, -10});
    RectTransform* rt = scene.Rect("E", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {108, 54}, {10, 10});
    Vec3 p = rt->position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, -0.5f, 1e-4);
    // A sprite parented under the rect draws on the rect's screen point.
    GameObject* item = scene.engine->CreateObject("Item");
    item->SetParent(&rt->gameObject(), false);
    item->SetLocalScale({108, 108, 1});  // undo the canvas scale: 1 world unit
    auto* sr = item->AddComponent<SpriteRenderer>();
    sr->sprite = scene.Solid("w", kWhite, 20, 20, 100);  // 0.2 units = 21.6 px
    scene.Draw();
    PixelRect r = rt->ScreenRect();
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    EXPECT_NEAR(cx, 960 + 108, 0.01);
    EXPECT_NEAR(cy, 540 - 54, 0.01);
    EXPECT_EQ(scene.At(cx, cy), kWhitePx);
    EXPECT_EQ(scene.At(cx + 8, cy - 8), kWhitePx);
    EXPECT_EQ(scene.At(cx + 14, cy), kBlackPx);
}

struct AlphaCase {
    const char* name;
    float outer, inner;
    int expected;
};
class GroupAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(GroupAlpha, NestedGroupsMultiply) {
    const AlphaCase& c = GetParam();
    UIScene scene;
    RectTransform* outer = scene.Rect("Outer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    outer->gameObject().AddComponent<CanvasGroup>()->alpha = c.outer;
    RectTransform* inner = scene.Rect("Inner", &outer->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    inner->gameObject().AddComponent<CanvasGroup>()->alpha = c.inner;
    scene.Img(inner, {1, 1, 1, 1});
    scene.Draw();
    EXPECT_NEAR(scene.At(960, 540).g, c.expected, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupAlpha,
                         ::testing::Values(AlphaCase{"BothOpaque", 1, 1, 255}, AlphaCase{"OuterHalf", 0.5f, 1, 128},
                                           AlphaCase{"BothHalf", 0.5f, 0.5f, 64}, AlphaCase{"OuterClear", 0, 1, 0}),
                         CaseName{});

TEST(UICanvas, MaskClipsImagesAndSpritesBelowIt) {
    UIScene scene;
    RectTransform* mask = scene.Rect("Mask", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    mask->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    scene.Img(mask, {0, 0, 1, 1});  // hidden mask graphic
    RectTransform* big = scene.Rect("Big", &mask->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 100});
    scene.Img(big, {1, 0, 0, 1});
    GameObject* sprite = scene.engine->CreateObject("Sprite");
    sprite->SetParent(&mask->gameObject(), false);
    sprite->SetLocalPosition({0, -300, 0});  // its top edge at 84 below the centre
    sprite->SetLocalScale({108, 108, 1});
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = scene.Solid("g", kGreen, 400, 400, 100);  // 4 units, far past the mask
    scene.Draw();
    EXPECT_EQ(scene.At(960, 540), kRedPx);
    EXPECT_EQ(scene.At(960 + 95, 540), kRedPx);
    EXPECT_EQ(scene.At(960 + 120, 540), kBlackPx) << "the image is cut at the mask's edge";
    EXPECT_EQ(scene.At(960, 540 + 95), kGreenPx);
    EXPECT_EQ(scene.At(960, 540 + 120), kBlackPx) << "so is the sprite";
    EXPECT_EQ(scene.At(960 - 95, 540 - 95), kBlackPx) << "hidden mask graphic";
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    // Sample points relative to the image's top left (it is 200 x 200), lit or not.
    Vec2 lit, dark;
};
class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    UIScene scene;
    RectTransform* rt = scene.Rect("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200});
    Image* img = scene.Img(rt, {1, 1, 1, 1});
    img->sprite = scene.Solid("w", kWhite, 64, 64);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    scene.Draw();
    EXPECT_EQ(scene.At(860 + c.lit.x, 440 + c.lit.y), kWhitePx);
    EXPECT_EQ(scene.At(860 + c.dark.x, 440 + c.dark.y), kBlackPx);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    ::testing::Values(FillCase{"HalfFromTheLeft", FillMethod::horizontal, 0, 0.5f, {40, 100}, {160, 100}},
                      FillCase{"QuarterFromTheRight", FillMethod::horizontal, 1, 0.25f, {180, 100}, {100, 100}},
                      FillCase{"QuarterFromTheBottom", FillMethod::vertical, 0, 0.25f, {100, 180}, {100, 100}},
                      FillCase{"HalfFromTheTop", FillMethod::vertical, 1, 0.5f, {100, 40}, {100, 160}},
                      // Clockwise from 12 o'clock: a quarter is the upper right.
                      FillCase{"RadialQuarter", FillMethod::radial360, 0, 0.25f, {150, 50}, {50, 50}},
                      FillCase{"RadialThreeQuarters", FillMethod::radial360, 0, 0.75f, {50, 150}, {50, 50}}),
    CaseName{});

TEST(UICanvas, TextDrawsInsideItsRectAndCachesItsGlyphs) {
    UIScene scene;
    RectTransform* rt = scene.Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 100});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->text = "0 of 24";
    text->fontSize = 60;
    text->alignment = TextAnchor::middleLeft;
    scene.Draw();
    EXPECT_GT(scene.LitIn(660, 490, 960, 590), 200) << "glyphs in the left half";
    EXPECT_EQ(scene.LitIn(1000, 490, 1260, 590), 0) << "left aligned: the right end is empty";
    EXPECT_EQ(scene.LitIn(600, 300, 1300, 480), 0) << "nothing above the rect";
    text->alignment = TextAnchor::middleRight;
    scene.Draw();
    EXPECT_GT(scene.LitIn(1000, 490, 1260, 590), 200);
    EXPECT_EQ(scene.LitIn(660, 490, 900, 590), 0);
    int built = text->rebuilds();
    text->color = {1, 0, 0, 1};
    scene.Draw();
    EXPECT_EQ(text->rebuilds(), built) << "a colour only tints";
    text->text = "1 of 24";
    scene.Draw();
    EXPECT_EQ(text->rebuilds(), built + 1);
}

// The text scale enlarges the glyphs, not the rectangle: the same text at
// 1.25 is rasterised 1.25 times as tall (also at a phone's size, where a
// canvas unit is not a pixel), its ink is wider, and the change alone
// rebuilds the glyphs.
TEST(UICanvas, TextScaleRasterisesEveryTextBiggerInTheSameRect) {
    for (Vec2 screen : {Vec2{1920, 1080}, Vec2{844, 390}}) {
        UIScene scene(static_cast<int>(screen.x), static_cast<int>(screen.y));
        RectTransform* rt = scene.Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 200});
        auto* text = rt->gameObject().AddComponent<Text>();
        text->text = "0 of 24";
        text->fontSize = 60;
        text->alignment = TextAnchor::middleCenter;
        const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
        auto inkWidth = [&] {
            int first = w, last = -1;
            for (int x = 0; x < w; ++x)
                if (scene.LitIn(x, 0, x + 1, h) > 0) {
                    first = std::min(first, x);
                    last = x;
                }
            return last - first + 1;
        };
        scene.Draw();
        const View view = scene.engine->renderer().CurrentView();
        const int plainPx = text->RasterSizePx(view);
        const int plainInk = inkWidth();
        const PixelRect plainRect = rt->ScreenRect();
        const int built = text->rebuilds();

        scene.engine->renderer().SetTextScale(1.25f);
        scene.Draw();
        // Scaled before rounding: 60 canvas units at 390 px are 21.7 px, 27.1 at 1.25.
        EXPECT_EQ(text->RasterSizePx(view), std::lround(60 * screen.y / 1080 * 1.25f)) << screen.y;
        EXPECT_NEAR(text->RasterSizePx(view), plainPx * 1.25, 1) << screen.y;
        EXPECT_EQ(text->rebuilds(), built + 1) << "the scale alone rebuilds the glyphs";
        EXPECT_NEAR(inkWidth(), plainInk * 1.25, plainInk * 0.06) << screen.y;
        EXPECT_EQ(rt->ScreenRect().w, plainRect.w) << "the rectangle keeps its size";

        scene.engine->renderer().SetTextScale(1);
        scene.Draw();
        EXPECT_EQ(text->RasterSizePx(view), plainPx);
        EXPECT_EQ(inkWidth(), plainInk) << "back to the plain size";
    }
}

// The layout runs again only when something it reads changed, and every
// change is laid out by the end of the frame (read here without laying out).
TEST(UICanvas, LayoutRunsOnlyWhenSomethingItReadsChanged) {
    UIScene scene;
    RectTransform* panel = scene.Rect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    RectTransform* corner = scene.Rect("Corner", &panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {}, {50, 50});
    Engine& e = *scene.engine;
    auto local = [](RectTransform* rt) { return rt->gameObject().localPosition().xy(); };
    e.StepFixed();
    const UIFrameState& st = e.renderer().uiState();
    const std::uint64_t layouts = st.generation;
    for (int i = 0; i < 3; ++i) e.StepFixed();
    EXPECT_EQ(st.generation, layouts) << "nothing changed, nothing laid out";
    EXPECT_EQ(local(corner), (Vec2{200, 100}));

    panel->sizeDelta = {600, 300};  // a field written directly
    e.StepFixed();
    EXPECT_EQ(local(corner), (Vec2{300, 150}));
    panel->gameObject().SetLocalPosition({10, 20, 0});  // a move through the transform sticks
    e.StepFixed();
    EXPECT_EQ(panel->anchoredPosition, (Vec2{10, 20}));
    corner->gameObject().SetParent(scene.canvas, false);  // the hierarchy: now the canvas's corner
    e.StepFixed();
    Vec2 half = scene.canvas->GetComponent<Canvas>()->size() * 0.5f;
    EXPECT_EQ(local(corner), half);
    scene.camera->SetPosition({1, 0, -10});  // the view: the canvas follows the camera
    e.StepFixed();
    EXPECT_NEAR(scene.canvas->position().x, 1.0f, 1e-5f);
    EXPECT_GT(st.generation, layouts);
}

TEST(UICanvas, GridPlacesActiveChildrenFromTheUpperLeft) {
    UIScene scene;
    RectTransform* grid = scene.Rect("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::fixedColumnCount;
    g->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (const char* name : {"C0", "C1", "C2", "C3", "C4"})
        cells.push_back(scene.Rect(name, &grid->gameObject(), {}, {}, {0.5f, 0.5f}, {}, {1, 1}));
    cells[1]->gameObject().SetActive(false);  // skipped: the others close up
    scene.engine->StepFixed();
    // Grid's upper left on screen is (760, 340).
    struct Want { int index; float x, y; };
    for (Want w : {Want{0, 760, 340}, Want{2, 870, 340}, Want{3, 980, 340}, Want{4, 760, 410}}) {
        PixelRect r = cells[static_cast<std::size_t>(w.index)]->ScreenRect();
        EXPECT_NEAR(r.x, w.x, 0.01) << w.index;
        EXPECT_NEAR(r.y, w.y, 0.01) << w.index;
        EXPECT_NEAR(r.w, 100, 0.01);
        EXPECT_NEAR(r.h, 50, 0.01);
    }
}

TEST(UICanvas, PickTakesTheTopmostRaycastTarget) {
    UIScene scene;
    RectTransform* back = scene.Rect("Back", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    scene.Img(back, {1, 1, 1, 1});
    RectTransform* front = scene.Rect("Front", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 100});
    Image* frontImg = scene.Img(front, {1, 0, 0, 1});
    RectTransform* label = scene.Rect("Label", &front->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    label->gameObject().AddComponent<Text>()->text = "x";  // texts are no targets by default
    Engine& e = *scene.engine;
    EXPECT_EQ(PickUI(e, {1060, 540}), &front->gameObject());
    EXPECT_EQ(PickUI(e, {900, 540}), &back->gameObject());
    EXPECT_EQ(PickUI(e, {1300, 540}), nullptr);
    frontImg->raycastTarget = false;
    EXPECT_EQ(PickUI(e, {1060, 540}), &back->gameObject());
    frontImg->raycastTarget = true;
    front->gameObject().SetActive(false);
    EXPECT_EQ(PickUI(e, {1060, 540}), &back->gameObject());
}

TEST(UICanvas, BlockingGroupSwallowsTouchesOnlyWhileItBlocks) {
    UIScene scene;
    RectTransform* button = scene.Rect("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    scene.Img(button, {1, 1, 1, 1});
    RectTransform* block = scene.Rect("BlockAll", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* group = block->gameObject().AddComponent<CanvasGroup>();
    scene.Img(block, {0, 0, 0, 0});  // invisible, still a target
    Engine& e = *scene.engine;
    CanvasGroup* blocker = nullptr;
    EXPECT_EQ(PickUI(e, {960, 540}, &blocker), &block->gameObject());
    EXPECT_EQ(blocker, group);
    EXPECT_TRUE(PointBlockedByUI(e, {10, 10}));
    group->blocksRaycasts = false;
    EXPECT_EQ(PickUI(e, {960, 540}, &blocker), &button->gameObject());
    EXPECT_EQ(blocker, nullptr);
    EXPECT_FALSE(PointBlockedByUI(e, {10, 10}));
}

TEST(UICanvas, MaskedOutPartsAreNotPicked) {
    UIScene scene;
    RectTransform* mask = scene.Rect("Mask", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    mask->gameObject().AddComponent<Mask>();
    RectTransform* big = scene.Rect("Big", &mask->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 600});
    scene.Img(big, {1, 1, 1, 1});
    EXPECT_EQ(PickUI(*scene.engine, {960, 540}), &big->gameObject());
    EXPECT_EQ(PickUI(*scene.engine, {960 + 200, 540}), nullptr);
}

// Small buttons on a panel at a phone's 844x390 (a canvas unit is 0.36 px,
// headless a dp is a pixel): two 60-unit (21.7 px) buttons 80 units (28.9
// px) apart, with a 48 dp minimum touch size. Their centres lie at x 407.6
// and 436.4, drawn 396.7..418.4 and 425.6..447.3.
struct GrownButtons : UIScene {
    RectTransform* panel;
    RectTransform* left;
    RectTransform* right;
    Button* leftButton;
    Button* rightButton;
    GrownButtons() : UIScene(844, 390) {
        panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 500});
        Img(panel, {1, 1, 1, 1});
        left = Rect("Left", &panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, 0}, {60, 60});
        right = Rect("Right", &panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0}, {60, 60});
        Img(left, {1, 0, 0, 1});
        Img(right, {0, 0, 1, 1});
        leftButton = left->gameObject().AddComponent<Button>();
        rightButton = right->gameObject().AddComponent<Button>();
        engine->input().SetMinButtonTouchDp(48);
    }
};

struct GrownPickCase {
    const char* name;
    Vec2 at;
    const char* expected;  // object picked
};

TEST(UICanvas, GrownButtonAreasTakePressesNearThemButNeverFromANeighboursPicture) {
    const GrownPickCase cases[] = {
        {"below the left button, inside its grown area", {407.6f, 195 + 20}, "Left"},
        {"between both, nearer the left picture", {421, 195}, "Left"},
        {"between both, nearer the right picture", {423.5f, 195}, "Right"},
        {"on the right picture, inside the left's grown area", {427, 195}, "Right"},
        {"past both grown areas", {407.6f, 195 + 30}, "Panel"},
    };
    GrownButtons scene;
    Engine& e = *scene.engine;
    for (const GrownPickCase& c : cases) {
        GameObject* hit = PickUI(e, c.at);
        EXPECT_EQ(hit ? hit->name() : "nothing", c.expected) << c.name;
    }
    const PixelRect touch = TouchRectOf(e, *scene.left);
    EXPECT_FLOAT_EQ(touch.w, 48);
    EXPECT_FLOAT_EQ(touch.h, 48);

    // Only interactable buttons grow; without a minimum nothing does.
    scene.leftButton->interactable = false;
    EXPECT_EQ(PickUI(e, {407.6f, 195 + 20})->name(), "Panel");
    scene.leftButton->interactable = true;
    e.input().SetMinButtonTouchDp(0);
    EXPECT_EQ(PickUI(e, {407.6f, 195 + 20})->name(), "Panel");
    EXPECT_FLOAT_EQ(TouchRectOf(e, *scene.left).w, scene.left->ScreenRect().w);
}

TEST(UICanvas, GrownButtonAreaClicksThroughInputButNotThroughABlockerAbove) {
    GrownButtons scene;
    Engine& e = *scene.engine;
    int clicks = 0;
    scene.leftButton->AddListener([&clicks] { ++clicks; });
    auto tap = [&e](Vec2 at) {
        e.input().InjectPress(at);
        e.StepFixed();
        e.input().InjectRelease(at);
        e.StepFixed();
    };
    tap({407.6f, 195 + 20});
    EXPECT_EQ(clicks, 1) << "a tap beside the picture clicks the button";

    // A pop-up's full-screen blocker drawn above: the button's picture is
    // covered, and so is its grown area.
    RectTransform* block = scene.Rect("BlockAll", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    block->gameObject().AddComponent<CanvasGroup>();
    scene.Img(block, {0, 0, 0, 0});
    tap({407.6f, 195 + 20});
    tap({407.6f, 195});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PickUI(e, {407.6f, 195 + 20})->name(), "BlockAll");
}

TEST(UICanvas, InteractionFollowsEveryGroupAbove) {
    UIScene scene;
    RectTransform* panel = scene.Rect("Panel", nullptr, {}, {}, {}, {}, {});
    RectTransform* button = scene.Rect("Button", &panel->gameObject(), {}, {}, {}, {}, {});
    EXPECT_TRUE(GroupsAllowInteraction(button->gameObject()));
    panel->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(GroupsAllowInteraction(button->gameObject()));
}

TEST(UICanvas, SceneDataReadsAlignmentNamesAndUIFields) {
    UIScene scene;
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
      {"name": "UI", "components": [{"type": "Canvas", "sortingLayerName": "Front", "sortingOrder": 3}],
       "children": [{"name": "Timer", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-10, -10], "sizeDelta": [200, 80]},
         {"type": "Text", "text": "4:45", "fontSize": 58, "color": [1, 1, 1, 1], "alignment": "center"}]}]}]})");
    BuildObjects(*scene.engine, doc, "inline");
    GameObject* timer = scene.engine->Find("UI/Timer");
    ASSERT_NE(timer, nullptr);
    Text* t = timer->GetComponent<Text>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->alignment, TextAnchor::middleCenter);
    EXPECT_FALSE(t->raycastTarget);
    PixelRect r = timer->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 1920 - 210, 0.01);
    EXPECT_NEAR(r.y, 10, 0.01);
    scene.Draw();
    EXPECT_GT(scene.LitIn(1710, 10, 1910, 90), 100);
}

}  // namespace
}  // namespace tidy::test
