// The densest room: room 8 (39 items, 75 pictures in a busy frame; room 6
// ties with it, the others have fewer):
//   RoomLoad/8      building the room scene and its start-up (items, tools,
//                   hint pictures), no drawing;
//   RoomFrame/8     one frame drawn into the headless software target while
//                   the player drags an item (glow behind it) and task
//                   particles fly to the counter;
//   RoomRawFrame/8  a careful plain SDL2 loop drawing the same pictures
//                   (same textures, sizes, rotations, colours, particle
//                   count) into the same kind of RGB888 1920x1080 software
//                   target: pictures without a translucent pixel copied
//                   unblended unless their colour is translucent, flat
//                   colours filled, pictures that lie turned turned once
//                   at load;
//   RoomRawFrameBlendAll/8  the same loop blending every texture,
//                   stretching a white texture for flat colours and turning
//                   every turned picture on every frame, as the engine once
//                   did.
// RoomFrame over RoomRawFrame is the engine's and the game's overhead per
// frame (goal: at most 1.15); over RoomRawFrameBlendAll what blending by
// need saves (goal: at most 0.3).
//   RoomPlaythroughMemory  all eight rooms played headless by the planner,
//                   one after another, one frame in 60 (a second of play)
//                   drawn; counter peak_rss_mb is the process's maximum
//                   resident set size afterwards (goal: under 80 MB; run it
//                   on its own for a clean figure).

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "open_room.h"
#include "pre_turned.h"
#include "frontend/IntroLoading.h"
#include "frontend/MenuManager.h"
#include "game/Game.h"
#include "game/Planner.h"
#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/ParticlesController.h"
#include "room/RoomScene.h"
#include "state/GameData.h"
#include "tidy/input.h"
#include "tidy/particles.h"
#include "tidy/render.h"
#include "tidy/settings.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/GameState.h"

namespace tidy::bench {
namespace {

constexpr int kRoom = 8;

// A headless game engine with the room open and its start pause over.
std::unique_ptr<Engine> OpenRoom(int room, bool draw) { return OpenRoomIn(TIDY_SOURCE_ASSETS, room, draw); }

void RoomLoad(benchmark::State& state) {
    const int room = static_cast<int>(state.range(0));
    auto engine = OpenRoom(room, false);
    for (auto _ : state) {
        engine->LoadSceneNow("Room");
        engine->StepFixed();  // the start-up: background, tools, items, hints
    }
    state.SetLabel(std::to_string(StateOf<RoomTasks>(*engine).total()) + " items");
}
BENCHMARK(RoomLoad)->Arg(kRoom)->Unit(benchmark::kMillisecond);

// The room in the middle of play: an item held by the finger and moved a
// little every frame, and particle flights kept going to the counter.
struct BusyRoom {
    std::unique_ptr<Engine> engine;
    Vec2 finger;
    Vec3 from, to;
    int frame = 0;

    explicit BusyRoom(int room, bool draw = true) {
        engine = OpenRoom(room, draw);
        if (draw) engine->renderer().Init();
        engine->RunFor(2.1);
        // Take the first loose item that a finger on its middle picks up,
        // and carry it a little way.
        Input& in = engine->input();
        for (Item* it : engine->FindObjectsOfType<Item>()) {
            if (it->itemActionType != ItemActionType::move || it->taskCompleted) continue;
            finger = Camera::Main(*engine)->WorldToScreenPoint(it->gameObject().position()).xy();
            in.InjectPress(finger);
            engine->StepFixed();
            finger = finger + Vec2{40, -30};
            in.InjectMove(finger);
            engine->StepFixed();
            if (Dragging()) break;
            in.InjectRelease(finger);
            engine->RunFor(0.5);
        }
        from = Camera::Main(*engine)->ScreenToWorldPoint({finger.x, finger.y, 0});
        GameObject* counter = engine->Find("Canvas/Hud/Tasks");
        to = counter ? counter->position() : Vec3{};
        for (int i = 0; i < 60; ++i) Step();  // flights under way, particles alive
    }
    void Step(int moves = 1) {
        // The finger sways, so the item follows a new point every frame.
        ++frame;
        for (int m = 0; m < moves; ++m) {
            finger = finger + Vec2{(frame / 20) % 2 ? -3.0f / static_cast<float>(moves) : 3.0f / static_cast<float>(moves), 0};
            engine->input().InjectMove(finger);
        }
        // A new flight every 10 frames: up to three are in the air at once.
        if (frame % 10 == 0)
            if (auto* ps = engine->FindObjectOfType<ParticlesController>()) ps->ShootPS(from, to);
        engine->StepFixed();
    }
    bool Dragging() const {
        for (Item* it : engine->FindObjectsOfType<Item>())
            if (it->dragging) return true;
        return false;
    }
};

void RoomFrame(benchmark::State& state) {
    BusyRoom busy(static_cast<int>(state.range(0)));
    if (!busy.Dragging()) state.SkipWithError("no item is being dragged");
    for (auto _ : state) busy.Step();
    int particles = 0;
    for (ParticleSystem* ps : busy.engine->FindObjectsOfType<ParticleSystem>()) particles += ps->particleCount();
    state.counters["drawn"] = static_cast<double>(busy.engine->renderer().BuildDrawList().size());
    state.counters["particles"] = particles;
    CountTurnedCopies(state, busy.engine->renderer());
}
BENCHMARK(RoomFrame)->Arg(kRoom)->Unit(benchmark::kMillisecond);

// A headless frame of room 8 after its start pause, nobody touching it.
void RoomFrameIdle(benchmark::State& state) {
    auto engine = OpenRoom(static_cast<int>(state.range(0)), false);
    engine->RunFor(2.1);
    for (auto _ : state) engine->StepFixed();
}
BENCHMARK(RoomFrameIdle)->Arg(kRoom)->Unit(benchmark::kMicrosecond);

// The same busy room without drawing: what a headless frame of play costs
// (goal: at most 8 us).
void RoomFrameHeadless(benchmark::State& state) {
    BusyRoom busy(static_cast<int>(state.range(0)), false);
    if (!busy.Dragging()) state.SkipWithError("no item is being dragged");
    for (auto _ : state) busy.Step();
}
BENCHMARK(RoomFrameHeadless)->Arg(kRoom)->Unit(benchmark::kMicrosecond);

// Sixteen pointer moves a frame while the item is dragged, as a fast mouse
// or a touch screen reports them; counter move_us is the frame's time per
// move, an upper bound for one move (goal: at most 10 us).
void RoomPointerMoves(benchmark::State& state) {
    constexpr int kMoves = 16;
    BusyRoom busy(static_cast<int>(state.range(0)), false);
    if (!busy.Dragging()) state.SkipWithError("no item is being dragged");
    for (auto _ : state) busy.Step(kMoves);
    state.counters["move_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMoves * 1e-6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoomPointerMoves)->Arg(kRoom)->Unit(benchmark::kMicrosecond);

// One picture of the frame as the plain loop draws it.
struct RawDraw {
    SDL_Texture* tex = nullptr;
    SDL_FRect dst{};
    float angle = 0;
    SDL_FPoint pivot{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
};

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// True when the picture has no pixel that is not fully opaque.
bool Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return !SDL_HasColorKey(s);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    bool opaque = true;
    for (int y = 0; opaque && y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(argb);
    return opaque;
}

void RoomRaw(benchmark::State& state, bool blendAll) {
    // The same frame, read off the engine once: every picture it draws.
    BusyRoom busy(static_cast<int>(state.range(0)));
    Engine& engine = *busy.engine;
    const View view = engine.renderer().CurrentView();
    const float ppu = view.pixelsPerUnit();
    struct Source {
        std::string file;  // picture, or text
        bool text = false;
        int textPx = 0;
        Color textColor;
        RawDraw d;
    };
    std::vector<Source> sources;
    for (const DrawItem& item : engine.renderer().BuildDrawList()) {
        Source s;
        if (auto* sr = dynamic_cast<SpriteRenderer*>(item.drawable)) {
            if (!sr->sprite) continue;
            const GameObject& obj = sr->gameObject();
            Vec3 scale = obj.lossyScale();
            Vec2 size = sr->sprite->Size();
            float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
            Vec2 pivot{sr->sprite->pivot.x * w, (1 - sr->sprite->pivot.y) * h};
            Vec2 at = view.WorldToScreen(obj.position());
            s.file = sr->sprite->file;
            s.d.dst = {at.x - pivot.x, at.y - pivot.y, w, h};
            s.d.pivot = {pivot.x, pivot.y};
            s.d.angle = -obj.rotation().ZDegrees();
            Color c = sr->color;
            s.d.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * item.groupAlpha)};
            sources.push_back(s);
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(item.drawable)) {
            if (!ps->sprite) continue;
            float w = ps->startSize * ppu;
            for (int i = 0; i < ps->particleCount(); ++i) {
                Source p;
                p.file = ps->sprite->file;
                Vec2 at = view.WorldToScreen(Lerp(busy.from, busy.to, static_cast<float>(i % 20) / 20));
                p.d.dst = {at.x - w / 2 + static_cast<float>(i % 7) * 6, at.y - w / 2, w, w};
                p.d.pivot = {w / 2, w / 2};
                p.d.color = {ToByte(ps->startColor.r), ToByte(ps->startColor.g), ToByte(ps->startColor.b), 160};
                sources.push_back(p);
            }
        } else if (auto* tx = dynamic_cast<Text*>(item.drawable)) {
            if (tx->text.empty() || tx->color.a * item.groupAlpha <= 0) continue;
            auto* rt = tx->gameObject().GetComponent<RectTransform>();
            if (!rt) continue;
            PixelRect r = rt->ScreenRect();
            s.text = true;
            s.file = tx->text;
            s.textPx = std::max(1, static_cast<int>(std::lround(tx->fontSize * view.screenPx.y / 1080)));
            s.textColor = tx->color;
            s.d.dst = {r.x, r.y, r.w, r.h};
            sources.push_back(s);
        } else if (auto* im = dynamic_cast<Image*>(item.drawable)) {
            const Mask* m = im->gameObject().GetComponent<Mask>();
            if (m && m->enabled() && !m->showMaskGraphic) continue;
            if (im->color.a * item.groupAlpha <= 0) continue;
            auto* rt = im->gameObject().GetComponent<RectTransform>();
            if (!rt) continue;
            PixelRect r = rt->ScreenRect();
            s.file = im->sprite ? im->sprite->file : "";
            if (im->sprite && im->preserveAspect && im->sprite->widthPx > 0 && im->sprite->heightPx > 0) {
                const float texW = static_cast<float>(im->sprite->widthPx), texH = static_cast<float>(im->sprite->heightPx);
                float k = std::min(r.w / texW, r.h / texH);
                float w = texW * k, h = texH * k;
                r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
            }
            s.d.dst = {r.x, r.y, r.w, r.h};
            s.d.pivot = {r.w / 2, r.h / 2};
            Color c = im->color;
            s.d.color = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * item.groupAlpha)};
            sources.push_back(s);
        }
    }
    const Color bg = Camera::Main(engine)->backgroundColor;
    busy.engine.reset();

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!TTF_WasInit()) TTF_Init();
    std::map<std::string, SDL_Texture*> textures;
    std::map<int, TTF_Font*> fonts;
    std::map<SDL_Texture*, bool> opaque;
    SDL_Texture* white = nullptr;
    {
        SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_FillRect(px, nullptr, 0xffffffffu);
        white = SDL_CreateTextureFromSurface(r, px);
        SDL_FreeSurface(px);
        SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    }
    std::vector<RawDraw> draws;
    const std::string font = std::string(TIDY_SOURCE_ASSETS) + "/fonts/Quicksand-Bold.ttf";
    for (Source& s : sources) {
        if (s.text) {
            TTF_Font*& f = fonts[s.textPx];
            if (!f) f = TTF_OpenFont(font.c_str(), s.textPx);
            if (!f) continue;
            SDL_Color c{ToByte(s.textColor.r), ToByte(s.textColor.g), ToByte(s.textColor.b), 255};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, s.file.c_str(), c);
            if (!glyphs) continue;
            RawDraw d;
            d.tex = SDL_CreateTextureFromSurface(r, glyphs);
            SDL_SetTextureBlendMode(d.tex, SDL_BLENDMODE_BLEND);
            d.dst = {s.d.dst.x + (s.d.dst.w - static_cast<float>(glyphs->w)) / 2, s.d.dst.y + (s.d.dst.h - static_cast<float>(glyphs->h)) / 2,
                     static_cast<float>(glyphs->w), static_cast<float>(glyphs->h)};
            d.color = {255, 255, 255, ToByte(s.textColor.a)};
            SDL_FreeSurface(glyphs);
            draws.push_back(d);
            continue;
        }
        if (s.file.empty()) {
            s.d.tex = white;
        } else {
            SDL_Texture*& t = textures[s.file];
            if (!t) {
                if (SDL_Surface* pic = IMG_Load(s.file.c_str())) {
                    bool solid = !blendAll && Opaque(pic);
                    t = SDL_CreateTextureFromSurface(r, pic);
                    SDL_FreeSurface(pic);
                    if (t) opaque[t] = solid;
                }
            }
            s.d.tex = t;
        }
        if (s.d.tex) draws.push_back(s.d);
    }

    // The careful loop turns the pictures that lie turned once, here.
    std::vector<PreTurned> turned(draws.size());
    for (std::size_t i = 0; i < draws.size() && !blendAll; ++i) {
        const RawDraw& d = draws[i];
        if (d.angle != 0 || d.flip != SDL_FLIP_NONE) turned[i] = PreTurn(r, d.tex, d.dst, d.angle, d.pivot, d.flip);
    }

    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
        SDL_RenderClear(r);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const RawDraw& d = draws[i];
            if (turned[i].tex) {
                DrawPreTurned(r, turned[i], d.color);
                continue;
            }
            bool blend = blendAll || d.color.a < 255 || !opaque[d.tex];
            if (d.tex == white && !blendAll && d.angle == 0) {
                SDL_SetRenderDrawBlendMode(r, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(r, &d.dst);
                continue;
            }
            SDL_SetTextureBlendMode(d.tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(d.tex, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(d.tex, d.color.a);
            if (d.angle == 0 && d.flip == SDL_FLIP_NONE) SDL_RenderCopyF(r, d.tex, nullptr, &d.dst);
            else SDL_RenderCopyExF(r, d.tex, nullptr, &d.dst, d.angle, &d.pivot, d.flip);
        }
        SDL_RenderPresent(r);
    }
    state.counters["drawn"] = static_cast<double>(draws.size());
    for (PreTurned& t : turned)
        if (t.tex) SDL_DestroyTexture(t.tex);

    for (RawDraw& d : draws)
        if (d.tex != white && std::none_of(textures.begin(), textures.end(), [&](const auto& t) { return t.second == d.tex; }))
            SDL_DestroyTexture(d.tex);
    for (auto& [_, t] : textures)
        if (t) SDL_DestroyTexture(t);
    for (auto& [_, f] : fonts)
        if (f) TTF_CloseFont(f);
    SDL_DestroyTexture(white);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
void RoomRawFrame(benchmark::State& state) { RoomRaw(state, false); }
void RoomRawFrameBlendAll(benchmark::State& state) { RoomRaw(state, true); }
BENCHMARK(RoomRawFrame)->Arg(kRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(RoomRawFrameBlendAll)->Arg(kRoom)->Unit(benchmark::kMillisecond);

// Peak memory of the whole game played through headless, a frame drawn
// each second of play.
void RoomPlaythroughMemory(benchmark::State& state) {
    int cleared = 0;
    for (auto _ : state) {
        auto engine = OpenRoom(1, false);
        Planner::Options options;
        options.advanceAfterSec = 1.0;
        Planner planner(*engine, options);
        cleared = 0;
        int lastCleared = 0;
        std::int64_t frame = 0;
        while (engine->time().time < 8 * 300 && StateOf<FrontEnd>(*engine).activeMenu() != "PopUpWIN" && !planner.stuck()) {
            planner.Step();
            engine->SetDrawing(++frame % 60 == 0);  // one frame drawn each second
            engine->StepFixed();
            if (!StateOf<FrontEnd>(*engine).activeMenu().empty() && StateOf<FrontEnd>(*engine).activeMenu() != "PopUpPause" &&
                StateOf<CurrentRoom>(*engine).number() != lastCleared && StateOf<RoomTasks>(*engine).completed() == StateOf<RoomTasks>(*engine).total()) {
                lastCleared = StateOf<CurrentRoom>(*engine).number();
                ++cleared;
            }
        }
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["rooms"] = cleared;
    state.counters["peak_rss_mb"] = static_cast<double>(use.ru_maxrss) / 1024.0;
}
BENCHMARK(RoomPlaythroughMemory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidy::bench
