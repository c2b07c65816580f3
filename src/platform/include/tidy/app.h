#pragma once
// The program around the engine: command-line options, the host loop for a
// window or headless runs, scripts and dumps. The game plugs in through
// AppHooks; the engine knows nothing of it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tidy {

class Engine;

struct AppOptions {
    bool headless = false;
    bool fullscreen = false;
    bool drawEveryFrame = false;  // headless: render every frame (benchmarks)
    int headlessWidthPx = 0, headlessHeightPx = 0;  // headless target size; 0 = the default 1920x1080
    std::string assetsDir;        // "" = the game's default
    std::string dataDir;
    std::string scene;            // start scene; "" = the game's choice
    std::string scriptFile;
    std::string dumpFile;
    std::string logFile;
    std::string frameTimesFile;   // headless: each frame's wall time in ms, one a line (benchmarks)
    long long frames = -1;        // stop after this many frames; -1 = no limit
    std::uint64_t seed = 0;
    std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
    std::vector<std::string> gameArgs;                      // options the engine does not know
};

struct AppHooks {
    std::string defaultAssetsDir = "assets";
    std::string defaultScene;
    // Registers the game's component types; called once the engine exists.
    std::function<void(Engine&)> registerTypes;
    // Takes game options (e.g. "--room 3"); returns how many words it used
    // at args[i] (0 = not a game option; -1 = a game option with a bad value,
    // with error set to say why).
    std::function<int(const std::vector<std::string>& args, std::size_t i, std::string& error)> parseArg;
    // Called after the settings are applied and before the first scene
    // loads; may change the start scene.
    std::function<void(Engine&, std::string& startScene)> beforeStart;
    // Called once per frame before Step (e.g. the self-playing demo).
    std::function<void(Engine&)> everyFrame;
    std::string usage;  // the game's own options, for --help
};

// Parses argv into options; on an unknown option returns nothing and sets error.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, const AppHooks& hooks, std::string& error);

// Runs the program; returns the process exit code (0 on success, 1 when a
// script expectation failed, 2 on bad options or a failed start).
int RunApp(int argc, char** argv, const AppHooks& hooks);

}  // namespace tidy
