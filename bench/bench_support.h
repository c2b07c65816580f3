#pragma once
// Shared set-up of the benchmarks.

#include <filesystem>
#include <memory>
#include <string>

#include "tidy/engine.h"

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

}  // namespace tidy::bench
