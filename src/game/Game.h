#pragma once
// How the game plugs into the engine's program: its component types, its
// command-line options and its start scene.

#include "tidy/app.h"

namespace tidy {

AppHooks GameHooks();

}  // namespace tidy
