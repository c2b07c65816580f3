#pragma once
// The behaviours of the screens around the rooms (splash, home, map, rate
// prompt, press highlight, sound toggles), for the scene loader.

namespace tidy {

class Engine;

// Registers every front-end behaviour that the game's own type list does
// not name yet; registering twice is harmless.
void RegisterFrontendTypes(Engine& engine);

}  // namespace tidy
