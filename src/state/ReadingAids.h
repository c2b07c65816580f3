#pragma once
// Bigger text and targets: what the run's "bigger text" option asks of the
// engine. On, every text is drawn 1.25 times its size and every button takes
// presses within at least 48 density-independent pixels around its centre;
// off, both are as laid out.

#include "state/PlayOptions.h"

namespace tidy {

class Engine;

inline constexpr float kBiggerTextScale = 1.25f;
inline constexpr float kBiggerTargetsMinDp = 48;

// Sets the engine's text scale and minimum button touch size as options
// want them; at once, for every screen until changed again.
void ApplyReadingAids(Engine& engine, const PlayOptions& options);

}  // namespace tidy
