// libFuzzer target: the scene and template loader. A document in the scene
// format (a scene, or a single template object) is built into a headless
// engine over the game's assets, runs and draws a few frames and is
// destroyed again.
// Templates it names come from the assets folder, so the seeds' template
// references are followed too. Built twice: with the engine's own types only
// (fuzz-scene), and with every behaviour type of the game registered
// (fuzz-scene-game, TIDY_FUZZ_GAME_TYPES), so that scene data also reaches the
// game's fields, wiring checks and start-up code.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/json.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/render.h"

#ifdef TIDY_FUZZ_GAME_TYPES
#include "game/Game.h"
#define TIDY_FUZZ_DATA "/tmp/tidy-fuzz-scene-game-data"
#else
#define TIDY_FUZZ_DATA "/tmp/tidy-fuzz-scene-data"
#endif

#ifndef TIDY_SOURCE_ASSETS
#define TIDY_SOURCE_ASSETS "assets"
#endif

namespace {
tidy::Engine& TheEngine() {
    static std::unique_ptr<tidy::Engine> engine = [] {
        tidy::SetLogToStderr(false);  // every input logs; only crashes matter
        tidy::EngineConfig cfg;
        cfg.headless = true;
        cfg.draw = true;  // the renderer meets every value too, on a small target
        cfg.seed = 1;
        cfg.assetsDir = TIDY_SOURCE_ASSETS;
        cfg.dataDir = TIDY_FUZZ_DATA;
        auto e = std::make_unique<tidy::Engine>(cfg);
#ifdef TIDY_FUZZ_GAME_TYPES
        tidy::GameHooks().registerTypes(*e);
#endif
        e->renderer().SetHeadlessSize(192, 108);
        if (!e->renderer().Init()) std::abort();
        return e;
    }();
    return *engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tidy::Engine& engine = TheEngine();
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    auto built = BuildObjects(engine, doc, "fuzz.json");
    if (engine.AllObjects().size() > static_cast<std::size_t>(tidy::kMaxObjectsPerBuild)) std::abort();
    for (int i = 0; i < 3; ++i) engine.StepFixed();
    for (tidy::GameObject* r : std::vector<tidy::GameObject*>(engine.roots())) engine.Destroy(r);
    engine.StepFixed();
    if (!engine.roots().empty()) std::abort();  // everything built can be destroyed again
    return 0;
}
