#pragma once
// The room's behaviours, for the scene loader.

namespace tidy {

class Engine;

// Registers every component type of this folder with the engine, in one list.
void RegisterRoomTypes(Engine& engine);

}  // namespace tidy
