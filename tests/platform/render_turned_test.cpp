// Turned pictures drawn through kept turned copies: every frame must be the
// one SDL's own turned draw gives, byte for byte, and the copies must go
// when their picture turns otherwise, goes, or is freed.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render_scene.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

// A star with soft edges on a see-through field: fully transparent
// corners, translucent rays, an opaque heart; the colours vary across it.
SDL_Color Star(float u, float v) {
    float dx = std::fabs(u - 0.5f), dy = std::fabs(v - 0.5f);
    float ray = std::min(dx, dy) * 8 + std::max(dx, dy) * 1.6f;
    float a = std::clamp(1.0f - ray, 0.0f, 1.0f);
    return SDL_Color{static_cast<Uint8>(80 + 170 * u), static_cast<Uint8>(255 * v), 140, static_cast<Uint8>(255 * a)};
}
SDL_Color Checks(float u, float v) {
    bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
    return odd ? SDL_Color{230, 60, 40, 255} : SDL_Color{30, 90, 200, 255};
}

struct TurnCase {
    const char* name;
    bool opaque;       // an RGB picture (copied unblended when unturned)
    float angleDeg;    // world angle
    float scale;       // 1: drawn at the picture's own pixel size
    Color color;
    bool flipX;
    Vec2 pivot;        // the sprite's pivot, 0..1
    Vec2 screenPx;     // where the pivot lands
    bool masked;       // under a mask that cuts it, with another sprite after it
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class TurnedCopy : public ::testing::TestWithParam<TurnCase> {};

struct TurnScene : RenderScene {
    GameObject* turned = nullptr;
    explicit TurnScene(const TurnCase& c) {
        // 108 pixels a unit: a picture of 108 ppu is drawn at its own size.
        GameObject* bg = engine->CreateObject("Background");
        bg->AddComponent<SpriteRenderer>()->sprite = MakeSprite("bg", 1920, 1080, [](float u, float v) {
            return SDL_Color{static_cast<Uint8>(255 * u), static_cast<Uint8>(255 * v), 90, 255};
        }, 108, false);
        GameObject* parent = bg;
        if (c.masked) {
            GameObject* canvas = engine->CreateObject("Canvas");
            canvas->AddComponent<Canvas>()->sortingOrder = 1;
            GameObject* maskObj = engine->CreateObject("Mask");
            maskObj->SetParent(canvas, false);
            auto* rt = maskObj->AddComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {c.screenPx.x - 960 + 30, 540 - c.screenPx.y};
            rt->sizeDelta = {90, 300};
            maskObj->AddComponent<Mask>()->showMaskGraphic = false;
            parent = maskObj;
            LayoutUI(*engine);  // gives the canvas its scale
        }
        // Sizes in the world, whatever the scale of the parent.
        const Vec3 parentScale = parent->lossyScale();
        const Vec3 worldScale{1 / parentScale.x, 1 / parentScale.y, 1};
        SpriteRef pic = c.opaque ? MakeSprite("checks", 96, 64, Checks, 108, false) : MakeSprite("star", 96, 64, Star, 108);
        turned = engine->CreateObject("Turned");
        turned->SetParent(parent, false);
        auto withPivot = std::make_shared<Sprite>(*pic);
        withPivot->pivot = c.pivot;
        pic = withPivot;
        Vec3 at = Camera::Main(*engine)->ScreenToWorldPoint({c.screenPx.x, c.screenPx.y, 10});
        turned->SetPosition({at.x, at.y, 0});
        turned->SetLocalRotation(Quat::AboutZ(c.angleDeg));
        turned->SetLocalScale({c.scale * worldScale.x, c.scale * worldScale.y, 1});
        auto* sr = turned->AddComponent<SpriteRenderer>();
        sr->sprite = pic;
        sr->color = c.color;
        sr->flipX = c.flipX;
        sr->sortingOrder = 1;
        if (c.masked) {
            // Drawn after the turned one and cut by the same mask.
            GameObject* after = engine->CreateObject("After");
            after->SetParent(parent, false);
            after->SetPosition({at.x, at.y, 0});
            after->SetLocalScale(worldScale);
            auto* next = after->AddComponent<SpriteRenderer>();
            next->sprite = Solid("white", kWhite, 400, 40, 108);
            next->sortingOrder = 2;
        }
    }
};

TEST_P(TurnedCopy, FramesAreTheOnesSdlTurnsItself) {
    const TurnCase& c = GetParam();
    TurnScene scene(c);
    Renderer& r = scene.engine->renderer();
    r.SetKeepTurnedCopies(false);
    std::vector<std::vector<std::uint8_t>> direct;
    for (int i = 0; i < 3; ++i) {
        scene.Draw();
        direct.push_back(scene.pixels);
    }
    r.SetKeepTurnedCopies(true);
    for (int i = 0; i < 4; ++i) {
        scene.Draw();
        // The first frame turns it afresh, the next ones draw the kept copy.
        EXPECT_EQ(r.turnedCopyCount(), i == 0 ? 0u : 1u) << "frame " << i;
        EXPECT_TRUE(scene.pixels == direct[std::min<std::size_t>(static_cast<std::size_t>(i), 2)]) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TurnedCopy,
    ::testing::Values(
        TurnCase{"TranslucentFadedScaled", false, 33, 1.4f, {1, 1, 1, 0.8f}, false, {0.5f, 0.5f}, {700, 400}, false},
        TurnCase{"TranslucentAtItsOwnSize", false, -58, 1, {1, 1, 1, 1}, false, {0.5f, 0.5f}, {300.4f, 800.7f}, false},
        TurnCase{"TranslucentTintedShrunk", false, 147, 0.7f, {0.3f, 0.9f, 0.6f, 0.5f}, false, {0.5f, 0.5f}, {1200, 300}, false},
        TurnCase{"OpaqueWhite", true, 20, 1.3f, {1, 1, 1, 1}, false, {0.5f, 0.5f}, {960, 540}, false},
        TurnCase{"OpaqueTinted", true, -70, 1.1f, {0.5f, 0.8f, 1, 1}, false, {0.5f, 0.5f}, {500.5f, 500.25f}, false},
        TurnCase{"OpaqueFading", true, 200, 0.9f, {1, 1, 1, 0.4f}, false, {0.5f, 0.5f}, {1500, 700}, false},
        TurnCase{"MirroredOnly", false, 0, 1.2f, {1, 1, 1, 1}, true, {0.5f, 0.5f}, {800, 900}, false},
        TurnCase{"MirroredAndTurned", true, 75, 1.2f, {1, 1, 1, 1}, true, {0.5f, 0.5f}, {1000, 200}, false},
        TurnCase{"PivotAtACorner", false, 45, 1.5f, {1, 1, 1, 0.9f}, false, {0, 1}, {1300, 800}, false},
        TurnCase{"HangingOffTheScreen", true, 30, 2, {1, 1, 1, 1}, false, {0.5f, 0.5f}, {1900, 20}, false},
        TurnCase{"QuarterTurn", false, 90, 1.3f, {1, 1, 1, 0.7f}, false, {0.5f, 0.5f}, {400, 300}, false},
        TurnCase{"CutByAMask", false, 25, 1.6f, {1, 1, 1, 0.85f}, false, {0.5f, 0.5f}, {960, 540}, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TurnCase Plain() { return {"Plain", false, 30, 1.2f, {1, 1, 1, 1}, false, {0.5f, 0.5f}, {960, 540}, false}; }

TEST(TurnedCopies, GoWhenTheTurnChangesOrThePictureGoes) {
    TurnScene scene(Plain());
    Renderer& r = scene.engine->renderer();
    scene.Draw();
    scene.Draw();
    ASSERT_EQ(r.turnedCopyCount(), 1u);
    const std::size_t oneCopy = r.turnedCopyBytes();
    // Cut to the star's visible pixels: less than the turned rectangle's box.
    EXPECT_GT(oneCopy, 0u);
    EXPECT_LT(oneCopy, std::size_t{150} * 125 * 4);

    // Moved and recoloured only: the copy serves on.
    scene.turned->SetPosition({1, 1, 0});
    scene.turned->GetComponent<SpriteRenderer>()->color = {1, 0.5f, 0.5f, 0.6f};
    scene.Draw();
    EXPECT_EQ(r.turnedCopyCount(), 1u);
    EXPECT_EQ(r.turnedCopyBytes(), oneCopy);

    // Turned further: the old copy goes at once, the new turn is kept from
    // its second frame.
    scene.turned->SetLocalRotation(Quat::AboutZ(50));
    scene.Draw();
    EXPECT_EQ(r.turnedCopyCount(), 0u);
    EXPECT_EQ(r.turnedCopyBytes(), 0u);
    scene.Draw();
    EXPECT_EQ(r.turnedCopyCount(), 1u);

    scene.turned->SetActive(false);
    scene.Draw();
    EXPECT_EQ(r.turnedCopyCount(), 0u);
    EXPECT_EQ(r.turnedCopyBytes(), 0u);
}

TEST(TurnedCopies, ATurnThatChangesEveryFrameIsNeverKept) {
    TurnScene scene(Plain());
    Renderer& r = scene.engine->renderer();
    for (int i = 0; i < 6; ++i) {
        scene.turned->SetLocalRotation(Quat::AboutZ(30.0f + static_cast<float>(i)));
        scene.Draw();
        EXPECT_EQ(r.turnedCopyCount(), 0u) << "frame " << i;
    }
}

TEST(TurnedCopies, AFreedPictureTakesItsCopiesAlong) {
    TurnCase c = Plain();
    c.scale = 7;  // a picture of over 1 MiB, freed as soon as its scene is left
    TurnScene scene(c);
    Renderer& r = scene.engine->renderer();
    SpriteRef pic = scene.MakeSprite("big", 600, 500, Star, 108);
    scene.turned->GetComponent<SpriteRenderer>()->sprite = pic;
    scene.turned->SetLocalScale({1, 1, 1});
    scene.Draw();
    scene.Draw();
    ASSERT_EQ(r.turnedCopyCount(), 1u);
    r.SceneLeft();
    EXPECT_EQ(pic->texture, nullptr);
    EXPECT_EQ(r.turnedCopyCount(), 0u);
    EXPECT_EQ(r.turnedCopyBytes(), 0u);
}

TEST(TurnedCopies, StayWithinTheirBudgetAndStillDrawWhatDoesNotFit) {
    TurnScene scene(Plain());
    Renderer& r = scene.engine->renderer();
    // A huge opaque picture turned: its copy would pass the budget.
    SpriteRef huge = scene.MakeSprite("huge", 2400, 2000, Checks, 108, false);
    scene.turned->GetComponent<SpriteRenderer>()->sprite = huge;
    r.SetKeepTurnedCopies(false);
    scene.Draw();
    const std::vector<std::uint8_t> direct = scene.pixels;
    r.SetKeepTurnedCopies(true);
    for (int i = 0; i < 3; ++i) {
        scene.Draw();
        EXPECT_LE(r.turnedCopyBytes(), std::size_t{16} << 20);
        EXPECT_EQ(r.turnedCopyCount(), 0u);
        EXPECT_TRUE(scene.pixels == direct) << "frame " << i;
    }
}

// A broken transform (a runaway animation, a division by zero) must not
// take the renderer down: an angle that is not a number is not drawn at all,
// with one warning (SDL's software renderer crashes on it); an absurd size or
// place is left to SDL's own draw; none of them gets a copy.
TEST(TurnedCopies, ANonsensicalAngleOrSizeNeitherCrashesNorIsKept) {
    struct Bad {
        float angleDeg, scale, x;
        int warnings;
    };
    for (Bad bad : {Bad{std::nanf(""), 1, 0, 1}, Bad{30, 1e30f, 0, 0}, Bad{30, 1, 1e20f, 0}}) {
        TurnScene scene(Plain());
        scene.turned->SetLocalRotation(Quat::AboutZ(bad.angleDeg));
        scene.turned->SetLocalScale({bad.scale, bad.scale, 1});
        scene.turned->SetPosition({bad.x, 0, 0});
        LogCapture log;
        scene.Draw();
        scene.Draw();
        EXPECT_EQ(scene.engine->renderer().turnedCopyCount(), 0u) << bad.angleDeg << " " << bad.scale << " " << bad.x;
        EXPECT_EQ(log.Count("not a number"), bad.warnings) << bad.angleDeg << " " << bad.scale << " " << bad.x;
    }
}

}  // namespace
}  // namespace tidy::test
