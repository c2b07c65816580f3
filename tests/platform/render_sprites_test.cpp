// Sprites on the headless software target: draw order, placement and size,
// mirroring, turning, the camera's conversions, textures and screenshots.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render_scene.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/sprite.h"

namespace tidy::test {
namespace {

// 108 pixels per world unit at 1080 rows and orthographicSize 5.
constexpr float kPpu = 108;

// Gives an object a picture with its two sort keys and hands back the renderer, so that a test can
// go on to set colour, mirroring or enabled state. The sprite may be null, which the sort key test
// uses to have a renderer without a picture.
SpriteRenderer* AddSprite(GameObject* obj, SpriteRef s, std::string layer = "Default", int order = 0) {
    auto* sr = obj->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(s);
    sr->sortingLayerName = std::move(layer);
    sr->sortingOrder = order;
    return sr;
}

// C stays on Default with order 0; the cases vary A's layer, the orders of A and B, and C's
// parent.
struct OrderCase {
    const char* name;
    const char* aLayer;
    int aOrder, bOrder;
    bool cUnderA;  // C becomes A's child: drawn right after A in hierarchy order
    Rgb top;
};

class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

// The three pictures are 100 px at 100 px per unit, so each covers the same 108 x 108 screen
// pixels around the centre. The centre pixel therefore shows whichever was drawn last.
TEST_P(DrawOrder, TopmostColourAtTheOverlap) {
    const OrderCase& c = GetParam();
    RenderScene scene;
    GameObject* a = scene.engine->CreateObject("A");
    GameObject* b = scene.engine->CreateObject("B");
    GameObject* cc = scene.engine->CreateObject("C");
    AddSprite(a, scene.Solid("red", kRed), c.aLayer, c.aOrder);
    AddSprite(b, scene.Solid("green", kGreen), "Default", c.bOrder);
    AddSprite(cc, scene.Solid("blue", kBlue), "Default", 0);
    // Reparenting changes the walk from A, B, C to A, C, B, so with equal keys green ends on top
    // instead of blue.
    if (c.cUnderA) cc->SetParent(a);
    scene.Draw();
    EXPECT_EQ(scene.At(960, 540), c.top) << c.name;
}

// The layer is compared first, then the order, then the place in the hierarchy. Layers rank as
// RenderScene lists them, Back, Default, Front, so Front with order -100 still covers Default with
// order 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    ::testing::Values(OrderCase{"equal keys: the last in the hierarchy", "Default", 0, 0, false, kBluePx},
                      OrderCase{"a higher order beats hierarchy", "Default", 0, 1, false, kGreenPx},
                      OrderCase{"a later layer beats any order", "Front", -100, 50, false, kRedPx},
                      OrderCase{"an earlier layer loses whatever its order", "Back", 100, 5, false, kGreenPx},
                      OrderCase{"pre-order: a child of an earlier root is drawn before a later root",
                                "Default", 0, 0, true, kGreenPx}),
    CaseName{});

TEST(RenderSprites, PlacementAndSizeFollowPositionScaleAndPixelsPerUnit) {
    RenderScene scene;
    GameObject* obj = scene.engine->CreateObject("S");
    // 100 px at 50 px per unit: 2 units wide, 1 unit tall (100 x 50 px).
    AddSprite(obj, scene.Solid("w", kWhite, 100, 50, 50));
    // World y points up and screen y down, so one unit up moves the centre from row 540 to row
    // 432.
    obj->SetPosition({2, 1, 0});
    obj->SetLocalScale({1.5f, 2, 1});
    scene.Draw();
    // 3 x 2 units = 324 x 216 px around (960 + 216, 540 - 108).
    float cx = 960 + 2 * kPpu, cy = 540 - 1 * kPpu, hw = 1.5f * kPpu, hh = 1 * kPpu;
    EXPECT_EQ(scene.At(cx, cy), kWhitePx);
    // Samples sit 2 px inside or outside each edge, so rounding at the border cannot decide the
    // test. The left edge is at 1176 - 162 = 1014: column 1016 must be lit and column 1012 black.
    EXPECT_EQ(scene.At(cx - hw + 2, cy - hh + 2), kWhitePx);
    EXPECT_EQ(scene.At(cx + hw - 2, cy + hh - 2), kWhitePx);
    EXPECT_EQ(scene.At(cx - hw - 2, cy), kBlackPx);
    EXPECT_EQ(scene.At(cx + hw + 2, cy), kBlackPx);
    EXPECT_EQ(scene.At(cx, cy - hh - 2), kBlackPx);
    EXPECT_EQ(scene.At(cx, cy + hh + 2), kBlackPx);
}

TEST(RenderSprites, PivotSitsOnThePosition) {
    RenderScene scene;
    GameObject* obj = scene.engine->CreateObject("S");
    SpriteRef s = scene.Solid("w", kWhite);
    // SpriteRef points to a const Sprite, but MakeSprite created the object non-const, so writing
    // through the cast is well defined.
    const_cast<Sprite&>(*s).pivot = {0, 0};  // bottom left
    AddSprite(obj, s);
    scene.Draw();
    // With the pivot at its bottom left the picture extends right and up from the position, over
    // columns 960 to 1068 and rows 432 to 540. The next two samples lie just left of it and just
    // below it.
    EXPECT_EQ(scene.At(960 + 50, 540 - 50), kWhitePx);
    EXPECT_EQ(scene.At(960 - 5, 540 - 50), kBlackPx);
    EXPECT_EQ(scene.At(960 + 50, 540 + 5), kBlackPx);
}

struct MirrorCase {
    const char* name;
    float scaleX;
    bool flipX;
    // Colour expected left of the centre; the picture itself is red on its left half.
    Rgb left;
};
class Mirroring : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(Mirroring, LeftHalfShowsTheExpectedSide) {
    const MirrorCase& c = GetParam();
    RenderScene scene;
    GameObject* obj = scene.engine->CreateObject("S");
    auto* sr = AddSprite(obj, scene.MakeSprite("halves", 100, 100, [](float u, float) { return u < 0.5f ? kRed : kBlue; }));
    sr->flipX = c.flipX;
    // A negative scale mirrors as flipX does, so the two together cancel and red returns to the
    // left.
    obj->SetLocalScale({c.scaleX, 1, 1});
    scene.Draw();
    EXPECT_EQ(scene.At(960 - 30, 540), c.left);
    // The other side must show the other colour, which rules out a picture that was stretched or
    // cut instead of mirrored.
    EXPECT_EQ(scene.At(960 + 30, 540), c.left == kRedPx ? kBluePx : kRedPx);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mirroring,
                         ::testing::Values(MirrorCase{"Plain", 1, false, kRedPx}, MirrorCase{"NegativeScale", -1, false, kBluePx},
                                           MirrorCase{"FlipX", 1, true, kBluePx},
                                           MirrorCase{"FlipXAndNegativeScale", -1, true, kRedPx}),
                         CaseName{});

TEST(RenderSprites, WorldRotationTurnsCounterClockwise) {
    RenderScene scene;
    GameObject* parent = scene.engine->CreateObject("P");
    GameObject* obj = scene.engine->CreateObject("S");
    obj->SetParent(parent);
    // Red on top, blue below; a quarter turn to the left puts red on the left.
    AddSprite(obj, scene.MakeSprite("updown", 100, 100, [](float, float v) { return v < 0.5f ? kRed : kBlue; }));
    // Only the parent turns, so the child's picture moves only if drawing uses the world rotation.
    // A positive angle is counter-clockwise as seen on the screen, although screen rows count
    // downwards.
    parent->RotateZ(90);
    scene.Draw();
    EXPECT_EQ(scene.At(960 - 30, 540), kRedPx);
    EXPECT_EQ(scene.At(960 + 30, 540), kBluePx);
}

TEST(RenderSprites, ColourTintsAndAlphaBlends) {
    RenderScene scene;
    AddSprite(scene.engine->CreateObject("Under"), scene.Solid("red", kRed));
    auto* top = AddSprite(scene.engine->CreateObject("Over"), scene.Solid("white", kWhite));
    // The tint multiplies white down to pure blue, and half alpha then mixes it with the red
    // below: about 255 * 0.5 = 128 for both red and blue. The tolerance of 2 allows for 8-bit
    // rounding.
    top->color = {0, 0, 1, 0.5f};
    scene.Draw();
    Rgb p = scene.At(960, 540);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, 128, 2);
}

// Blending is decided per picture once, at load: a picture without an alpha
// channel, or whose pixels are all opaque, is copied; one translucent pixel,
// or a translucent colour, makes it blend.
struct BlendCase {
    const char* name;
    bool alphaChannel;
    int translucentPixels;  // pixels painted with alpha 128
    float colourAlpha;
    // The mode the texture is left with after the draw.
    SDL_BlendMode expected;
};

class BlendByNeed : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendByNeed, TextureBlendsOnlyWhenThePictureOrColourIsTranslucent) {
    const BlendCase& c = GetParam();
    RenderScene scene;
    SpriteRef s = scene.MakeSprite("pic", 64, 64, [&](float u, float v) {
        // Pixel centres are at (x + 0.5) / 64: the first is 0.008 and the second 0.023, so the
        // limit of 0.02 picks exactly the top-left pixel.
        bool seeThrough = c.translucentPixels > 0 && u < 0.02f && v < 0.02f;
        return SDL_Color{200, 100, 50, static_cast<Uint8>(seeThrough ? 128 : 255)};
    }, 100, c.alphaChannel);
    AddSprite(scene.engine->CreateObject("Pic"), s)->color = {1, 1, 1, c.colourAlpha};
    scene.Draw();
    // The texture exists only once the sprite has been drawn, so its mode can be read no earlier
    // than this.
    ASSERT_NE(s->texture, nullptr);
    // Starting from the invalid mode keeps a failed query from passing as one of the expected
    // answers.
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(s->texture, &mode);
    EXPECT_EQ(mode, c.expected);
}

// The 0.99 case guards the limit: 0.99 * 255 is about 252, still short of opaque, so even a barely
// faded colour has to blend.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BlendByNeed,
    ::testing::Values(BlendCase{"RgbFile", false, 0, 1.0f, SDL_BLENDMODE_NONE},
                      BlendCase{"RgbaFileAllOpaque", true, 0, 1.0f, SDL_BLENDMODE_NONE},
                      BlendCase{"RgbaFileOneTranslucentPixel", true, 1, 1.0f, SDL_BLENDMODE_BLEND},
                      BlendCase{"OpaqueFileTranslucentColour", false, 0, 0.5f, SDL_BLENDMODE_BLEND},
                      BlendCase{"OpaqueRgbaFileTranslucentColour", true, 0, 0.99f, SDL_BLENDMODE_BLEND}),
    CaseName{});

// A background fading out over another: both pictures are opaque, yet the
// fade must still show the one below, and the frame must be the one that
// blending every picture gives.
TEST(RenderSprites, FadingOpaqueBackgroundStillBlendsAndMatchesBlendingEverything) {
    RenderScene scene;
    // At 100 px per unit this is 20 x 11 units, or 2160 x 1188 screen pixels, enough to cover the
    // whole 1920 x 1080 frame.
    auto* under = AddSprite(scene.engine->CreateObject("Under"), scene.Solid("red", kRed, 2000, 1100));
    under->sortingOrder = 0;
    SpriteRef blue = scene.MakeSprite("blue", 2000, 1100, [](float, float) { return kBlue; }, 100, false);
    auto* over = AddSprite(scene.engine->CreateObject("Over"), blue);
    over->sortingOrder = 1;
    std::vector<std::vector<std::uint8_t>> frames;
    // Opaque comes first, so the same texture has to change from copying to blending on the next
    // frame. At 0.75 the centre should be near red 64 and blue 191.
    for (float alpha : {1.0f, 0.75f, 0.3f, 0.0f}) {
        over->color.a = alpha;
        scene.Draw();
        Rgb p = scene.At(960, 540);
        EXPECT_NEAR(p.r, 255 * (1 - alpha), 2) << alpha;
        EXPECT_NEAR(p.b, 255 * alpha, 2) << alpha;
        frames.push_back(scene.pixels);
    }
    // From here on every picture blends, which gives the reference for the frames kept above.
    scene.engine->renderer().SetBlendEverything(true);
    int i = 0;
    // The alphas must repeat the first loop's values in the same order, because i pairs each new
    // frame with the stored one.
    for (float alpha : {1.0f, 0.75f, 0.3f, 0.0f}) {
        over->color.a = alpha;
        scene.Draw();
        EXPECT_TRUE(scene.pixels == frames[static_cast<std::size_t>(i++)]) << "alpha " << alpha;
    }
}

TEST(RenderSprites, DisabledRenderersAndInactiveObjectsDoNotDraw) {
    RenderScene scene;
    auto* a = AddSprite(scene.engine->CreateObject("A"), scene.Solid("red", kRed));
    GameObject* holder = scene.engine->CreateObject("Holder");
    GameObject* b = scene.engine->CreateObject("B");
    b->SetParent(holder);
    AddSprite(b, scene.Solid("green", kGreen));
    // Two ways to be hidden: A's renderer is switched off by itself, while B is untouched and
    // hidden only through its inactive parent. Either picture would cover the centre if drawn.
    a->SetEnabled(false);
    holder->SetActive(false);
    scene.Draw();
    EXPECT_EQ(scene.At(960, 540), kBlackPx);
}

TEST(RenderSprites, TexturesAreMadeOnFirstDrawAndKept) {
    RenderScene scene;
    SpriteRef s = scene.Solid("red", kRed);
    AddSprite(scene.engine->CreateObject("A"), s);
    scene.engine->StepFixed();  // headless without drawing: nothing decoded
    EXPECT_EQ(s->texture, nullptr);
    scene.Draw();
    SDL_Texture* first = s->texture;
    ASSERT_NE(first, nullptr);
    scene.Draw();
    // The same pointer after a second frame shows that the picture was not decoded and uploaded
    // again.
    EXPECT_EQ(s->texture, first);
}

TEST(RenderSprites, MissingPictureLogsOnceAndDrawsNothing) {
    RenderScene scene;
    // Built by hand because MakeSprite would write the file that has to be missing.
    auto s = std::make_shared<Sprite>();
    s->path = "sprites/none";
    s->file = (scene.dir.path() / "none.png").string();
    // With a size set, the sprite would cover the centre, so a black pixel there means that
    // nothing was drawn.
    s->widthPx = s->heightPx = 100;
    AddSprite(scene.engine->CreateObject("A"), s);
    LogCapture log;
    scene.Draw();
    scene.Draw();
    // Two frames but one message: the failed load is remembered rather than reported on each draw.
    EXPECT_EQ(log.Count("sprites/none"), 1);
    EXPECT_EQ(scene.At(960, 540), kBlackPx);
}

TEST(RenderSprites, UnknownSortingLayerDrawsOnDefaultAndWarnsOnce) {
    RenderScene scene;
    AddSprite(scene.engine->CreateObject("A"), scene.Solid("red", kRed), "Nowhere", 5);
    AddSprite(scene.engine->CreateObject("B"), scene.Solid("green", kGreen), "Front", 0);
    LogCapture log;
    scene.Draw();
    scene.Draw();
    EXPECT_EQ(log.Count("Nowhere"), 1);
    // Red has the higher order, but order counts only within a layer. Green on top shows that the
    // unknown layer did not end up above Front.
    EXPECT_EQ(scene.At(960, 540), kGreenPx);
}

TEST(RenderSprites, BackgroundColourClearsTheFrame) {
    RenderScene scene;
    scene.camera->GetComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    scene.Draw();
    EXPECT_EQ(scene.At(5, 5), kGreenPx);
}

TEST(RenderSprites, ScreenshotIsThePngOfTheFrame) {
    RenderScene scene;
    AddSprite(scene.engine->CreateObject("A"), scene.Solid("red", kRed));
    scene.Draw();
    std::string file = (scene.dir.path() / "shot.png").string();
    // The screenshot takes the frame drawn just before it, so Draw must come first.
    ASSERT_TRUE(scene.engine->renderer().SaveScreenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1920);
    EXPECT_EQ(s->h, 1080);
    // A loaded PNG may have another pixel layout; converting to RGB24 guarantees three bytes per
    // pixel in red, green, blue order.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    // Rows can be padded, so the step down to row 540 uses the pitch, not width times 3.
    const auto* px = static_cast<const std::uint8_t*>(rgb->pixels) + 540 * rgb->pitch + 960 * 3;
    EXPECT_EQ((Rgb{px[0], px[1], px[2]}), kRedPx);
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
}

TEST(RenderSprites, ScreenshotRequestRendersEvenWithoutDrawing) {
    RenderScene scene;
    AddSprite(scene.engine->CreateObject("A"), scene.Solid("red", kRed));
    std::string file = (scene.dir.path() / "req.png").string();
    scene.engine->RequestScreenshot(file);
    // A headless step normally draws nothing, as the texture test above relies on; the pending
    // request makes this one render and write the file.
    scene.engine->StepFixed();
    EXPECT_TRUE(std::filesystem::exists(file));
}

struct ViewCase {
    const char* name;
    int w, h;
    Vec3 cam;
    // Half the height of the view in world units: 5 shows 10 units from top to bottom.
    float ortho;
};
class CameraConversions : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CameraConversions, ScreenWorldRoundTripAndCorners) {
    const ViewCase& c = GetParam();
    RenderScene scene(c.w, c.h);
    scene.camera->SetPosition(c.cam);
    Camera* cam = scene.camera->GetComponent<Camera>();
    cam->orthographicSize = c.ortho;
    float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
    // The top-left pixel corner is the view's upper-left world corner.
    Vec3 tl = cam->ScreenToWorldPoint({0, 0, 10});
    // Half the width is the half height times the aspect: 5 * 1920 / 1080 = 8.89, so the first
    // case expects x = -8.89 and y = 5.
    EXPECT_NEAR(tl.x, c.cam.x - c.ortho * aspect, 1e-4);
    EXPECT_NEAR(tl.y, c.cam.y + c.ortho, 1e-4);
    // The z passed in is a distance from the camera, not a world position: 10 in front of a camera
    // at -10 gives 0.
    EXPECT_NEAR(tl.z, c.cam.z + 10, 1e-4);
    // Both opposite corners and a point between them, with different depths, since z must survive
    // the round trip too.
    for (Vec3 s : {Vec3{0, 0, 0}, Vec3{123, 456, 3}, Vec3{static_cast<float>(c.w), static_cast<float>(c.h), 0}}) {
        Vec3 w = cam->ScreenToWorldPoint(s);
        Vec3 back = cam->WorldToScreenPoint(w);
        // Pixels get a looser tolerance than depth: one world unit spans up to 108 pixels in these
        // cases, which magnifies float rounding by as much.
        EXPECT_NEAR(back.x, s.x, 1e-2);
        EXPECT_NEAR(back.y, s.y, 1e-2);
        EXPECT_NEAR(back.z, s.z, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, CameraConversions,
                         ::testing::Values(ViewCase{"Wide1920x1080AtTheOrigin", 1920, 1080, {0, 0, -10}, 5},
                                           ViewCase{"FourThree1440x1080Moved", 1440, 1080, {3, -2, -10}, 5},
                                           ViewCase{"Small1280x720Zoomed", 1280, 720, {-1, 4, -5}, 7.5f}),
                         CaseName{});

TEST(RenderSprites, MainCameraPrefersTheTaggedOne) {
    RenderScene scene;
    // RenderScene tags its own camera, so the tag has to go before the case without any tag can be
    // tried.
    scene.camera->SetTag("Untagged");
    GameObject* other = scene.engine->CreateObject("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(*scene.engine), scene.camera->GetComponent<Camera>()) << "no tag: the first";
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(*scene.engine), second);
    other->SetActive(false);
    // The second camera keeps its tag but its object is inactive, so it is skipped and the first
    // active camera serves again.
    EXPECT_EQ(Camera::Main(*scene.engine), scene.camera->GetComponent<Camera>());
}

TEST(RenderSprites, SortKeyOfReadsTheSpriteRenderer) {
    RenderScene scene;
    GameObject* a = scene.engine->CreateObject("A");
    // Starting at -1, a value no case expects, shows that the successful call really wrote both
    // results.
    int layer = -1, order = -1;
    EXPECT_FALSE(SortKeyOf(*a, layer, order));
    // No picture is needed: the key comes from the renderer's layer and order alone.
    AddSprite(a, nullptr, "Front", 7);
    ASSERT_TRUE(SortKeyOf(*a, layer, order));
    // The layer is reported as its index in RenderScene's list: Back 0, Default 1, Front 2.
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(order, 7);
}

}  // namespace
}  // namespace tidy::test
