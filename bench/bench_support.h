#pragma once
// Shared set-up of the benchmarks.

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "tidy/engine.h"
#include "tidy/render.h"

namespace tidy::bench {

// A headless engine over an assets folder; draw renders every frame into
// the software target.
inline std::unique_ptr<Engine> MakeBenchEngine(const std::string& assetsDir, bool draw, std::uint64_t seed = 1) {
    EngineConfig cfg;
    cfg.headless = true;
    cfg.draw = draw;
    cfg.assetsDir = assetsDir;
    cfg.dataDir = (std::filesystem::temp_directory_path() / "tidy-bench").string();
    cfg.seed = seed;
    return std::make_unique<Engine>(cfg);
}

// Counters turned_copies and turned_kib: the turned copies the renderer
// keeps at the end of the run and their pixels' size.
inline void CountTurnedCopies(benchmark::State& state, const Renderer& renderer) {
    state.counters["turned_copies"] = static_cast<double>(renderer.turnedCopyCount());
    state.counters["turned_kib"] = static_cast<double>(renderer.turnedCopyBytes()) / 1024.0;
}

}  // namespace tidy::bench
