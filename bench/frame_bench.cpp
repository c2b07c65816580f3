// Per-frame cost: the engine drawing a screen into the headless software
// target: an opaque full-screen background, then N sprites of 90-110 px,
// three in four an opaque tile and one in four a translucent sparkle at 80 %
// alpha; one sprite in eight (every other sparkle) is turned at a random
// angle and stays so. Side by side:
//   RawSdlFrame/N          the same draw list by a careful plain SDL2 loop:
//                          the opaque tile copied without blending, the
//                          sparkle blended, each turned sparkle turned once
//                          at load and its copy blended every frame;
//   RawSdlFrameBlendAll/N  the same loop blending every texture and turning
//                          every turned sparkle on every frame, as a naive
//                          loop (and the engine once) did.
// EngineFrame/N over RawSdlFrame/N is the engine's overhead (goal: at most
// 1.15 at 400 sprites); over RawSdlFrameBlendAll/N what blending by need
// and keeping turned copies save (goal: at most 0.3).
// EngineFrameTurnedAfresh/N is the engine with its turned copies off: every
// turned sparkle turned again on every frame.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <vector>

#include "bench_support.h"
#include "pre_turned.h"
#include "tidy/render.h"
#include "tidy/sprite.h"

namespace tidy::bench {
namespace {

const char* kSparkle = "sprites/ui/Sparkle";  // a translucent 64 px sprite

struct Placement {
    float x, y, angleDeg, sizePx;
    bool opaque;
};

// The same pseudo-random layout for every loop.
std::vector<Placement> Layout(int n) {
    std::vector<Placement> out;
    std::uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        bool opaque = i % 4 != 3;
        float x = next() * 1800 + 60, y = next() * 960 + 60, angle = next() * 360, size = 90 + next() * 20;
        out.push_back({x, y, i % 8 == 7 ? angle : 0.0f, size, opaque});
    }
    return out;
}

// An opaque picture (an RGB file: no alpha channel), written once per run.
std::string OpaquePicture(const char* name, int w, int h) {
    std::string f = (std::filesystem::temp_directory_path() / (std::string("tidy-bench-") + name + ".png")).string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
            p[0] = static_cast<Uint8>(x * 255 / w);
            p[1] = static_cast<Uint8>(y * 255 / h);
            p[2] = 160;
        }
    IMG_SavePNG(s, f.c_str());
    SDL_FreeSurface(s);
    return f;
}
const std::string& TileFile() {
    static const std::string f = OpaquePicture("tile", 64, 64);
    return f;
}
const std::string& BackgroundFile() {
    static const std::string f = OpaquePicture("background", 1920, 1080);
    return f;
}

constexpr float kSparkleAlpha = 0.8f;

void DrawSprites(benchmark::State& state, bool keepTurnedCopies) {
    const int n = static_cast<int>(state.range(0));
    auto engine = MakeBenchEngine(TIDY_SOURCE_ASSETS, true);
    engine->renderer().Init();
    engine->renderer().SetKeepTurnedCopies(keepTurnedCopies);
    GameObject* cam = engine->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    SpriteRef sparkle = engine->resources().LoadSprite(kSparkle);
    auto picture = [](const std::string& file, int w, int h) {
        auto s = std::make_shared<Sprite>();
        s->path = s->file = file;
        s->widthPx = w;
        s->heightPx = h;
        s->pixelsPerUnit = 108;  // one picture pixel per screen pixel
        return SpriteRef(s);
    };
    SpriteRef tile = picture(TileFile(), 64, 64);
    GameObject* bg = engine->CreateObject("Background");
    bg->AddComponent<SpriteRenderer>()->sprite = picture(BackgroundFile(), 1920, 1080);
    for (const Placement& p : Layout(n)) {
        GameObject* o = engine->CreateObject("S");
        Vec3 w = Camera::Main(*engine)->ScreenToWorldPoint({p.x, p.y, 10});
        o->SetLocalPosition({w.x, w.y, 0});
        o->SetLocalRotation(Quat::AboutZ(p.angleDeg));
        const SpriteRef& sprite = p.opaque ? tile : sparkle;
        float scale = p.sizePx / 108.0f / sprite->Size().x;
        o->SetLocalScale({scale, scale, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->color = {1, 1, 1, p.opaque ? 1.0f : kSparkleAlpha};
    }
    engine->StepFixed();  // textures created, first frame drawn
    engine->StepFixed();  // the turned copies made (the careful loop makes its own before timing too)
    for (auto _ : state) engine->StepFixed();
    state.SetLabel(std::to_string(n) + " sprites");
    CountTurnedCopies(state, engine->renderer());
}
void EngineFrame(benchmark::State& state) { DrawSprites(state, true); }
void EngineFrameTurnedAfresh(benchmark::State& state) { DrawSprites(state, false); }
BENCHMARK(EngineFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFrameTurnedAfresh)->Arg(400)->Unit(benchmark::kMillisecond);

void RawFrame(benchmark::State& state, bool blendAll) {
    const int n = static_cast<int>(state.range(0));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::string sparkleFile = std::string(TIDY_SOURCE_ASSETS) + "/" + kSparkle + ".png";
    SDL_Texture* sparkle = IMG_LoadTexture(r, sparkleFile.c_str());
    SDL_Texture* tile = IMG_LoadTexture(r, TileFile().c_str());
    SDL_Texture* bg = IMG_LoadTexture(r, BackgroundFile().c_str());
    const Uint8 sparkleAlpha = static_cast<Uint8>(kSparkleAlpha * 255 + 0.5f);
    auto layout = Layout(n);
    auto dstOf = [](const Placement& p) { return SDL_FRect{p.x - p.sizePx / 2, p.y - p.sizePx / 2, p.sizePx, p.sizePx}; };
    std::vector<PreTurned> turned(layout.size());
    for (std::size_t i = 0; i < layout.size() && !blendAll; ++i) {
        const Placement& p = layout[i];
        if (p.angleDeg == 0) continue;
        SDL_FRect dst = dstOf(p);
        turned[i] = PreTurn(r, p.opaque ? tile : sparkle, dst, -p.angleDeg, {dst.w / 2, dst.h / 2}, SDL_FLIP_NONE);
    }
    SDL_SetTextureBlendMode(bg, blendAll ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(sparkle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(sparkle, sparkleAlpha);
    SDL_SetTextureBlendMode(tile, blendAll ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 20, 20, 30, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const Placement& p = layout[i];
            SDL_FRect dst = dstOf(p);
            SDL_Texture* tex = p.opaque ? tile : sparkle;
            if (p.angleDeg == 0) SDL_RenderCopyF(r, tex, nullptr, &dst);
            else if (!blendAll) DrawPreTurned(r, turned[i], {255, 255, 255, p.opaque ? Uint8{255} : sparkleAlpha});
            else SDL_RenderCopyExF(r, tex, nullptr, &dst, -p.angleDeg, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
    for (PreTurned& t : turned)
        if (t.tex) SDL_DestroyTexture(t.tex);
    SDL_DestroyTexture(bg);
    SDL_DestroyTexture(tile);
    SDL_DestroyTexture(sparkle);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    state.SetLabel(std::to_string(n) + " sprites");
}

void RawSdlFrame(benchmark::State& state) { RawFrame(state, false); }
void RawSdlFrameBlendAll(benchmark::State& state) { RawFrame(state, true); }
BENCHMARK(RawSdlFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSdlFrameBlendAll)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidy::bench
