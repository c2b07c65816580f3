#pragma once
// The self-contained extras (daily rewards, the quit stamp, the frame-rate counter), for the scene loader.

namespace tidy {

class Engine;

// Registers every component type of this folder with the engine, in one list.
void RegisterExtrasTypes(Engine& engine);

}  // namespace tidy
