#pragma once
// How the game plugs into the engine's program: its component types, its
// command-line options and its start scene.

#include <string>
#include <vector>

#include "tidy/app.h"

namespace tidy {

AppHooks GameHooks();

// Resource paths the game's code builds rather than its data names (the
// rooms' backgrounds, the clear cues' pictures); with the data's own, every
// asset the game uses.
std::vector<std::string> ResourcePathsBuiltByCode();

// The picture the program gives its window as the window's own icon (the
// desktop icon's drawing, made by tools/art/icon.py).
inline constexpr const char* kWindowIcon = "sprites/ui/WindowIcon";

// The files of an assets folder that an installed game needs, relative to
// it, sorted: every data file, and the pictures, clips and fonts that a
// scene, a template or the code uses; not the pipelines' sources.
std::vector<std::string> AssetsToInstall(const std::string& assetsDir);

}  // namespace tidy
