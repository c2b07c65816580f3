// libFuzzer target: the scene and template loader. A document in the scene
// format (a scene, or a single template object) is built into a headless
// engine over the game's assets, runs and draws a few frames and is
// destroyed again.
// Templates it names come from the assets folder, so the seeds' template
// references are followed too.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "internal/json.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/render.h"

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
        cfg.dataDir = "/tmp/tidy-fuzz-scene-data";
        auto e = std::make_unique<tidy::Engine>(cfg);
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
