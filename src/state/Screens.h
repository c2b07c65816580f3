#pragma once
// The game's screens. Code names them by this enum; their names are what
// scene files, loads, log lines and the back-key stack use, mapped here once.

#include <array>
#include <optional>
#include <string_view>

#include "tidy/engine.h"

namespace tidy {

enum class Screen { splash, home, map, room };

inline constexpr std::array<std::string_view, 4> kScreenNames{"Splash", "Home", "Map", "Room"};

// The scene name of a screen ("Room" for Screen::room).
constexpr std::string_view ScreenName(Screen s) { return kScreenNames[static_cast<std::size_t>(s)]; }

// The screen a scene name is, if it is one of the game's screens.
constexpr std::optional<Screen> ScreenNamed(std::string_view sceneName) {
    for (std::size_t i = 0; i < kScreenNames.size(); ++i)
        if (kScreenNames[i] == sceneName) return static_cast<Screen>(i);
    return std::nullopt;
}

// True while the engine's current scene is that screen.
inline bool OnScreen(const Engine& engine, Screen s) { return engine.sceneName() == ScreenName(s); }

}  // namespace tidy
