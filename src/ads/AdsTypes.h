#pragma once
// The ads manager, for the scene loader.

namespace tidy {

class Engine;

// Registers every component type of this folder with the engine, in one list.
void RegisterAdsTypes(Engine& engine);

}  // namespace tidy
