#pragma once
// Helpers for the rendering, UI and particle tests: a headless engine that
// draws into its software target, pictures written on the fly, pixel reads.

#include <SDL.h>
#include <SDL_image.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "tidy/render.h"
#include "tidy/resources.h"

namespace tidy::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
// Colour of a picture pixel at (x, y) from the top left, 0..1 image space.
using PaintFn = std::function<SDL_Color(float u, float v)>;

class RenderScene {
public:
    explicit RenderScene(int widthPx = 1920, int heightPx = 1080) : RenderScene(widthPx, heightPx, false) {}
    // In a window of that size on the current display instead (inWindow).
    RenderScene(int widthPx, int heightPx, bool inWindow) {
        if (inWindow) {
            EngineConfig cfg;
            cfg.headless = false;
            cfg.draw = false;
            cfg.assetsDir = Fixture("render");
            cfg.dataDir = dir.str();
            cfg.width = widthPx;
            cfg.height = heightPx;
            engine = std::make_unique<Engine>(cfg);
        } else {
            engine = MakeEngine(Fixture("render"), dir.str());
            engine->renderer().SetHeadlessSize(widthPx, heightPx);
        }
        engine->SetSortingLayers({"Back", "Default", "Front"});
        EXPECT_TRUE(engine->renderer().Init());
        camera = engine->CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({0, 0, -10});
        Camera* cam = camera->AddComponent<Camera>();
        cam->backgroundColor = {0, 0, 0, 1};
    }

    // A picture of w x h pixels written as PNG, pixelsPerUnit ppu.
    // alphaChannel false writes an RGB file (the paint's alpha is dropped).
    SpriteRef MakeSprite(const std::string& name, int w, int h, const PaintFn& paint, float ppu = 100,
                         bool alphaChannel = true) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SDL_Color c = paint((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
            }
        if (!alphaChannel) {
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(s);
            s = rgb;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->path = "sprites/" + name;
        sprite->file = (dir.path() / (name + ".png")).string();
        IMG_SavePNG(s, sprite->file.c_str());
        SDL_FreeSurface(s);
        sprite->widthPx = w;
        sprite->heightPx = h;
        sprite->pixelsPerUnit = ppu;
        return sprite;
    }
    SpriteRef Solid(const std::string& name, SDL_Color c, int w = 100, int h = 100, float ppu = 100) {
        return MakeSprite(name, w, h, [c](float, float) { return c; }, ppu);
    }

    // Renders one frame and keeps its pixels.
    void Draw() {
        engine->renderer().Render();
        pixels = engine->renderer().ReadPixels();
        size = engine->renderer().screenSize();
    }
    Rgb At(float x, float y) const {
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        std::size_t i = (static_cast<std::size_t>(iy) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(ix)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Pixels in [x0, x1) x [y0, y1) that are not black.
    int LitIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(static_cast<float>(x), static_cast<float>(y)) != Rgb{}) ++n;
        return n;
    }

    TempDir dir;
    std::unique_ptr<Engine> engine;
    GameObject* camera = nullptr;
    std::vector<std::uint8_t> pixels;
    Vec2 size;
};

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr Rgb kRedPx{255, 0, 0}, kGreenPx{0, 255, 0}, kBluePx{0, 0, 255}, kBlackPx{0, 0, 0}, kWhitePx{255, 255, 255};

}  // namespace tidy::test
