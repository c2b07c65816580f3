// Per-frame cost: the engine drawing N rotated, alpha-blended sprites into the
// headless software target, side by side with a plain SDL2 loop drawing the
// same sprites into the same kind of target. EngineFrame/N over RawSdlFrame/N
// is the engine's overhead (goal: at most 1.25 at 400 sprites).

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <vector>

#include "bench_support.h"
#include "tidy/render.h"
#include "tidy/sprite.h"

namespace tidy::bench {
namespace {

const char* kSprite = "sprites/ui/Sparkle";  // a 64 px sprite, drawn at 90-110 px

struct Placement {
    float x, y, angleDeg, sizePx;
};

// The same pseudo-random layout for both loops.
std::vector<Placement> Layout(int n) {
    std::vector<Placement> out;
    std::uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < n; ++i) out.push_back({next() * 1800 + 60, next() * 960 + 60, next() * 360, 90 + next() * 20});
    return out;
}

void EngineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto engine = MakeBenchEngine(TIDY_SOURCE_ASSETS, true);
    engine->renderer().Init();
    GameObject* cam = engine->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    SpriteRef sprite = engine->resources().LoadSprite(kSprite);
    for (const Placement& p : Layout(n)) {
        GameObject* o = engine->CreateObject("S");
        Vec3 w = Camera::Main(*engine)->ScreenToWorldPoint({p.x, p.y, 10});
        o->SetLocalPosition({w.x, w.y, 0});
        o->SetLocalRotation(Quat::AboutZ(p.angleDeg));
        float scale = p.sizePx / 108.0f / sprite->Size().x;
        o->SetLocalScale({scale, scale, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->color = {1, 1, 1, 0.8f};
    }
    engine->StepFixed();  // textures created, first frame drawn
    for (auto _ : state) engine->StepFixed();
    state.SetLabel(std::to_string(n) + " sprites");
}
BENCHMARK(EngineFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void RawSdlFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::string file = std::string(TIDY_SOURCE_ASSETS) + "/" + kSprite + ".png";
    SDL_Texture* tex = IMG_LoadTexture(r, file.c_str());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex, 204);
    auto layout = Layout(n);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 20, 20, 30, 255);
        SDL_RenderClear(r);
        for (const Placement& p : layout) {
            SDL_FRect dst{p.x - p.sizePx / 2, p.y - p.sizePx / 2, p.sizePx, p.sizePx};
            SDL_RenderCopyExF(r, tex, nullptr, &dst, -p.angleDeg, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    state.SetLabel(std::to_string(n) + " sprites");
}
BENCHMARK(RawSdlFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidy::bench
