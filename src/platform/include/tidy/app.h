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
    bool verbose = false;         // the console shows info lines too
    bool fullscreen = false;
    bool drawEveryFrame = false;  // headless: render every frame (benchmarks)
    int headlessWidthPx = 0, headlessHeightPx = 0;  // headless target size; 0 = the default 1920x1080
    std::string assetsDir;        // "" = the game's default
    std::string dataDir;
    std::string scene;            // start scene; "" = the game's choice
    std::string scriptFile;
    std::string dumpFile;
    std::string logFile;          // --log FILE; --log alone: the default log file
    std::string frameTimesFile;   // headless: each frame's wall time in ms, one a line (benchmarks)
    long long frames = -1;        // stop after this many frames; -1 = no limit
    std::uint64_t seed = 0;
    std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
    std::optional<std::vector<std::string>> locales;        // --locale de-DE,fr: the preferred languages
    std::vector<std::string> gameArgs;                      // options the engine does not know
};

struct AppHooks {
    // Where the assets are when --assets is not given: the first folder of
    // assetsNearProgram (relative to the running program's folder, e.g. the
    // installed layout "../share/game") that holds a project.json, else
    // defaultAssetsDir (relative to the working folder, or absolute).
    std::vector<std::string> assetsNearProgram;
    std::string defaultAssetsDir = "assets";
    // --version prints this line ("Name 1.2.3"); empty: no --version.
    std::string versionLine;
    // The window's title; the settings folder under the user's data folder
    // ("Studio/Game"); the program's name in the settings file's first line.
    std::string windowTitle;
    std::string dataFolder;
    std::string storeName;
    // Folder of the default log file under the user's state folder
    // ($XDG_STATE_HOME/<logDirName>/<logDirName>.log); empty: --log needs a file.
    std::string logDirName;
    std::string defaultScene;
    // The window's own icon, a PNG's resource path (see EngineConfig).
    std::string windowIcon;
    // Registers the game's component types and gives the engine the game's
    // services; called once the engine exists.
    std::function<void(Engine&)> registerTypes;
    // Takes game options (e.g. "--level 3"); returns how many words it used
    // at args[i] (0 = not a game option; -1 = a game option with a bad value,
    // with error set to say why).
    std::function<int(const std::vector<std::string>& args, std::size_t i, std::string& error)> parseArg;
    // Called once the options are parsed, before the engine exists: the game
    // may fill in what its own options imply (a scratch data folder).
    std::function<void(AppOptions&)> adjustOptions;
    // Called after the settings are applied and before the first scene
    // loads; may change the start scene.
    std::function<void(Engine&, std::string& startScene)> beforeStart;
    // Called once per frame before Step (e.g. the self-playing demo).
    std::function<void(Engine&)> everyFrame;
    // Called once when the run ends, before the quit notifications and the
    // final save (a closing summary).
    std::function<void(Engine&)> beforeQuit;
    std::string usage;  // the game's own options, for --help
};

// The folder of the running program, with a trailing slash ("" when unknown).
std::string ProgramDir();
// The first of `candidates` (relative to programDir) that holds a project.json,
// as a path; "" when none does.
std::string FindAssetsNear(const std::string& programDir, const std::vector<std::string>& candidates);
// The assets folder of a run without --assets (see AppHooks).
std::string DefaultAssetsDir(const AppHooks& hooks);
// The user's state folder: $XDG_STATE_HOME, else ~/.local/state (the home
// from $HOME or the password database); "" when no home is known.
std::string UserStateDir();
// The default log file of a game, under UserStateDir(); "" when unknown.
std::string DefaultLogFile(const AppHooks& hooks);

// Parses argv into options; on an unknown option returns nothing and sets error.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, const AppHooks& hooks, std::string& error);

// Runs the program; returns the process exit code (0 on success, 1 when a
// script expectation failed, 2 on bad options or a failed start).
int RunApp(int argc, char** argv, const AppHooks& hooks);

}  // namespace tidy
