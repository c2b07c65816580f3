#pragma once
// The sound manager and the sound switches, for the scene loader.

namespace tidy {

class Engine;

// Registers every component type of this folder with the engine, in one list.
void RegisterSoundTypes(Engine& engine);

}  // namespace tidy
