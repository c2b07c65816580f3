#pragma once
// The behaviours of the screens around the rooms and of the interface they
// share (pop-ups, the back key, the rate prompt, lists), for the scene loader.

namespace tidy {

class Engine;

// Registers every component type of this folder with the engine, in one list.
void RegisterFrontendTypes(Engine& engine);

}  // namespace tidy
