#include "tidy/app.h"

#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tidy/automation.h"
#include "tidy/device.h"
#include "tidy/engine.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/render.h"
#include "tidy/resources.h"
#include "tidy/settings.h"
#include "tidy/user_dirs.h"

#ifdef __EMSCRIPTEN__
#include "browser.h"
#endif

namespace tidy {

namespace {
const char* kEngineUsage =
    "Options:\n"
    "  --headless            no window, no sound device, 60 fps virtual clock\n"
    "  --fullscreen          start in fullscreen (F11 or Alt+Enter toggles)\n"
    "  --scene NAME          start in scene NAME\n"
    "  --script FILE         run a headless script (docs/automation.md in the source)\n"
    "  --frames N            stop after N frames\n"
    "  --dump FILE.json      write the world as JSON at exit\n"
    "  --set KEY=VALUE       write an integer or string into the settings store first (repeatable)\n"
    "  --locale L,L          the preferred languages, most wanted first (de-DE,fr), instead of the system's\n"
    "  --data-dir DIR        settings folder (default: the user's data folder)\n"
    "  --assets DIR          assets folder (default: the one installed with the program)\n"
    "  --seed N              seed of the random generator (replayable runs)\n"
    "  --log [FILE]          also write the whole log to FILE (default: a file in the user's state folder)\n"
    "  --verbose             show the informational log lines on the console too\n"
    "  --draw                headless: render every frame\n"
    "  --size WxH            headless: size of the view in pixels (default 1920x1080)\n"
    "  --frame-times FILE    headless: write each frame's wall time in ms to FILE\n"
    "  --help                this text\n";

// A window needs a display. Without one SDL quietly falls back to an
// off-screen driver and the game would run invisibly; an explicit
// SDL_VIDEODRIVER is the user's own choice and is trusted.
bool DisplayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// SIGTERM and Ctrl+C in a headless run: the frame in progress ends, then
// the run stops as if its window were closed (dump, quit notifications,
// settings saved). A second signal ends the process at once. So does a
// closed output pipe (a program run as "--demo | head -1"), which would otherwise
// kill the process before it cleans up; the writes after it just fail.
std::atomic<bool> gStopRequested{false};
// Keeps the number of the signal for the messages and the exit code after the run; 0 means none
// came. This is a type the language lets a signal handler write.
volatile std::sig_atomic_t gStopSignal = 0;
// An atomic that used a lock could hang if the handler interrupted code already holding it.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int sig) {
    gStopSignal = sig;
    gStopRequested.store(true);
    if (sig != SIGPIPE) std::signal(sig, SIG_DFL);
}

void StopOnSignals(Engine& engine) {
    gStopRequested.store(false);
    gStopSignal = 0;
    for (int sig : {SIGTERM, SIGINT, SIGPIPE}) {
        struct sigaction sa = {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
    engine.SetStopFlag(&gStopRequested);
    LogInfo("headless run: SIGTERM or Ctrl+C ends it at the end of the frame, saving");
}

// Succeeds only if the whole string is one number in range: "12x", an empty string and an overflow
// all fail. strtoll reports overflow only through errno and never clears it, hence the reset
// first. It also skips leading blanks and takes a sign. out is written even on failure.
bool ParseInt64(const std::string& s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

// The real-time loop between two frames. One Frame() call is one turn of
// the loop: the desktop calls it in a loop, the browser once per animation
// frame. A turn runs a frame only when one is due: while nothing is wanted
// (Engine::FrameWanted) and no event waits, the desktop sleeps until the
// next event or the next due time, and the browser returns until its next
// animation frame. Nothing of the game in sight (minimised, hidden, in the
// background): no frames at all, only the events that bring it back.
struct HostLoop {
    Engine& engine;
    std::function<void(Engine&)> everyFrame;  // a copy: it outlives RunApp in the browser
    long long frameLimit = -1;                // -1 = no limit
    long long frames = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();  // end of the time the game has been given
    double idleDueSec = -1;  // while idling: the real seconds from `last` to the due time (may be infinite)

    static constexpr double kFrameSec = 1.0 / 60.0;
    // A long stall (a dragged window, a machine asleep) must not teleport the game.
    static constexpr double kMaxFrameSec = 0.1;

    double SinceLast() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(freq);
    }
    static bool EventWaiting() {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
        SDL_PumpEvents();
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    }
#ifndef __EMSCRIPTEN__
    // Until an event arrives, at most waitSec.
    static void WaitForEvent(double waitSec) {
        constexpr double kMaxWaitSec = 1.0;  // looks again now and then (a stop request)
        const double sec = std::min(waitSec, kMaxWaitSec);
        SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(sec * 1000.0))));
    }
#endif

    // Runs one turn; false once the run is over.
    bool Frame() {
        if (engine.quitRequested() || (frameLimit >= 0 && frames >= frameLimit)) return false;
        if (engine.input().unseen()) {
#ifndef __EMSCRIPTEN__
            WaitForEvent(0.5);
#endif
            engine.input().BeginFrame();  // the events only: a restore shows the game again
            last = SDL_GetPerformanceCounter();
            idleDueSec = -1;
            return true;
        }
        if (idleDueSec < 0) {
            // 0 while a frame is wanted: then no wait, and no look at the events either.
            const double dueSec = engine.SecondsUntilDue();
            if (dueSec > 0 && !EventWaiting()) idleDueSec = dueSec;
        }
        if (idleDueSec > 0) {
#ifndef __EMSCRIPTEN__
            WaitForEvent(idleDueSec - SinceLast());
#endif
            // The clock goes on while no frame runs (what the page reads of
            // it too), up to the due time, keeping one frame's length for the
            // frame that ends the wait.
            const double give = std::min(SinceLast(), idleDueSec) - kFrameSec;
            if (give > 0) {
                engine.AdvanceIdle(give);
                idleDueSec -= give;
                last += static_cast<Uint64>(give * static_cast<double>(freq));
            }
            // Input injected or a frame asked for from outside a frame (the
            // page's calls) ends the wait as an event does.
            if (!EventWaiting() && !engine.FrameWanted() && SinceLast() < idleDueSec) return true;  // the browser calls again
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        idleDueSec = -1;
        if (dt > kMaxFrameSec) dt = kMaxFrameSec;
        if (everyFrame) everyFrame(engine);
        engine.Step(dt);
        ++frames;
#ifndef __EMSCRIPTEN__
        // The browser paces frames itself. Here a frame swapped to the
        // screen waits for vsync, with a cap for where vsync is off or
        // ignored; a frame that drew nothing new, or was shown in parts
        // (which waits for nothing), waits as long as one at 60 Hz would.
        const bool swapped = engine.lastFrameDrawn() && !engine.renderer().partialRedraws();
        const double minFrameSec = swapped ? 1.0 / 120.0 : kFrameSec;
        const double spent = SinceLast();
        if (spent < minFrameSec) SDL_Delay(static_cast<Uint32>((minFrameSec - spent) * 1000.0));
#endif
        return true;
    }
};
}  // namespace

// SDL allocates the path and hands it over, so it is copied and then released with SDL_free. An
// empty string means the folder is not known.
std::string ProgramDir() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir(base);
    SDL_free(base);
    return dir;
}

// The first candidate holding a project.json wins, so their order is their priority. With the
// error code given, a folder that can't be read counts as a miss instead of throwing. The result
// is tidied as text only: "../share" beside "/opt/game/bin/" gives "/opt/game/share".
std::string FindAssetsNear(const std::string& programDir, const std::vector<std::string>& candidates) {
    if (programDir.empty()) return "";
    std::error_code ec;
    for (const auto& c : candidates) {
        std::filesystem::path dir = std::filesystem::path(programDir) / c;
        if (std::filesystem::is_regular_file(dir / "project.json", ec)) return dir.lexically_normal().string();
    }
    return "";
}

// A folder found near the program comes first. The fallback is returned without a check that it
// exists.
std::string DefaultAssetsDir(const AppHooks& hooks) {
    std::string near = FindAssetsNear(ProgramDir(), hooks.assetsNearProgram);
    return near.empty() ? hooks.defaultAssetsDir : near;
}

std::string UserStateDir() { return UserBaseDir("XDG_STATE_HOME", ".local/state"); }

// With logDirName "mygame" this ends in "mygame/mygame.log" below the state folder. It creates
// nothing; RunApp makes the folder, after comparing the chosen file with this result.
std::string DefaultLogFile(const AppHooks& hooks) {
    std::string state = UserStateDir();
    if (state.empty() || hooks.logDirName.empty()) return "";
    return (std::filesystem::path(state) / hooks.logDirName / (hooks.logDirName + ".log")).string();
}

// Starts at 1 because args[0] is the program. On failure it returns nullopt with the reason in
// error. A repeated option overwrites the earlier one, except --set, which collects its pairs in
// order. --help and --version are dealt with by RunApp before this is called.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, const AppHooks& hooks, std::string& error) {
    AppOptions o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like, even one starting with "--", and moves i on
        // to it so the loop doesn't read it again as an option. a still refers to the option
        // itself, so later messages can name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--draw") o.drawEveryFrame = true;
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.scriptFile)) return std::nullopt; }
        else if (a == "--dump") { if (!value(o.dumpFile)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--assets") { if (!value(o.assetsDir)) return std::nullopt; }
        else if (a == "--log") {
            // Without a file (last word, or another option next) the log goes
            // to the game's file in the user's state folder.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                o.logFile = args[++i];
            } else {
                o.logFile = DefaultLogFile(hooks);
                if (o.logFile.empty()) {
                    error = "--log needs a file (no user state folder is known)";
                    return std::nullopt;
                }
            }
        }
        else if (a == "--frame-times") { if (!value(o.frameTimesFile)) return std::nullopt; }
        else if (a == "--frames" || a == "--seed") {
            long long n;
            if (!value(v)) return std::nullopt;
            // 0 is accepted. The number is parsed as signed, so the largest seed is that of a
            // signed 64-bit integer.
            if (!ParseInt64(v, n) || n < 0) {
                error = a + " needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            if (a == "--frames") o.frames = n;
            else o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            long long w = 0, h = 0;
            auto x = v.find('x');
            // The npos test has to come first, as the substr calls rely on x. "1280x720" splits
            // into 1280 and 720; "1280x720x2" fails because "720x2" is not a whole number.
            if (x == std::string::npos || !ParseInt64(v.substr(0, x), w) || !ParseInt64(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, not \"" + v + "\"";
                return std::nullopt;
            }
            o.headlessWidthPx = static_cast<int>(w);
            o.headlessHeightPx = static_cast<int>(h);
        } else if (a == "--locale") {
            if (!value(v)) return std::nullopt;
            std::vector<std::string> list;
            for (std::size_t start = 0; start <= v.size();) {
                // Without a further comma, min turns npos into the end of the text. "de-DE,,fr"
                // gives "de-DE" and "fr": the empty piece between the commas is dropped, and start
                // then passes the end, which stops the loop.
                std::size_t comma = std::min(v.find(',', start), v.size());
                if (comma > start) list.push_back(v.substr(start, comma - start));
                start = comma + 1;
            }
            o.locales = std::move(list);
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            // Splits at the first "=", so "name=a=b" stores "a=b" under "name". The value may be
            // empty, the key may not.
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs KEY=VALUE, not \"" + v + "\"";
                return std::nullopt;
            }
            o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (int used = hooks.parseArg ? hooks.parseArg(args, i, error) : 0; used != 0) {
            // The hook returns how many words it took, its option included, or a negative number
            // for an error. With 2 at i = 3, words 3 and 4 are kept and i becomes 4, so that the
            // loop goes on at 5. The engine's own options are matched first and never reach the
            // hook.
            if (used < 0) return std::nullopt;
            for (int k = 0; k < used; ++k) o.gameArgs.push_back(args[i + static_cast<std::size_t>(k)]);
            i += static_cast<std::size_t>(used) - 1;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    if (!o.scriptFile.empty()) o.headless = true;  // scripts run on the virtual clock
    return o;
}

int RunApp(int argc, char** argv, const AppHooks& hooks) {
    // Dates and times are shown and read back in the user's regional format.
    std::setlocale(LC_TIME, "");
    std::vector<std::string> args(argv, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::string name = args.empty() ? "" : std::filesystem::path(args[0]).filename().string();
            const char* version = hooks.versionLine.empty() ? "" : "  --version             the name and version\n";
            std::printf("Usage: %s [options]\n%s%s%s", name.c_str(), kEngineUsage, version, hooks.usage.c_str());
            return 0;
        }
        if (a == "--version" && !hooks.versionLine.empty()) {
            std::printf("%s\n", hooks.versionLine.c_str());
            return 0;
        }
    }
    std::string error;
    auto opts = ParseAppOptions(args, hooks, error);
    if (!opts) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (hooks.adjustOptions) hooks.adjustOptions(*opts);
    if (opts->verbose) SetConsoleLogLevel(LogLevel::info);
    if (!opts->logFile.empty()) {
        std::error_code ec;
        if (opts->logFile == DefaultLogFile(hooks))
            std::filesystem::create_directories(std::filesystem::path(opts->logFile).parent_path(), ec);
        if (!OpenLogFile(opts->logFile)) LogWarning("cannot open log file " + opts->logFile);
    }
    if (!opts->headless && !DisplayAvailable()) {
        std::fprintf(stderr, "%s: no display found (DISPLAY and WAYLAND_DISPLAY are unset); to run without a window use "
                             "--headless, e.g. %s --headless --demo\n", args[0].c_str(), args[0].c_str());
        return 2;
    }

    // Read the script before anything starts, so a typo costs nothing.
    std::vector<ScriptCommand> script;
    if (!opts->scriptFile.empty()) {
        auto text = ReadTextFile(opts->scriptFile);
        if (!text) {
            std::fprintf(stderr, "%s\n", text.error.c_str());
            return 2;
        }
        auto parsed = ParseScript(*text.value, opts->scriptFile, error);
        if (!parsed) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        script = std::move(*parsed);
    }

    if (opts->headless) {
        // Nothing may depend on a display or a sound card.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    EngineConfig cfg;
    cfg.headless = opts->headless;
    cfg.draw = !opts->headless || opts->drawEveryFrame;
    cfg.assetsDir = opts->assetsDir.empty() ? DefaultAssetsDir(hooks) : opts->assetsDir;
    cfg.dataDir = opts->dataDir;
    cfg.title = hooks.windowTitle;
    cfg.dataFolder = hooks.dataFolder;
    cfg.storeName = hooks.storeName;
    cfg.fullscreen = opts->fullscreen;
    cfg.windowIcon = hooks.windowIcon;
    cfg.seed = opts->seed;
#ifdef __EMSCRIPTEN__
    // The browser runs the frames after RunApp has returned: the engine must
    // outlive this call, and lives as long as the page.
    Engine& engine = *new Engine(cfg);
#else
    Engine engine(cfg);
#endif
    if (hooks.registerTypes) hooks.registerTypes(engine);

    // An unwritable settings folder is said now, not first at the exit's save.
    engine.settings().CheckWritable();
    for (const auto& [key, value] : opts->sets) {
        long long n;
        if (ParseInt64(value, n) && n >= INT32_MIN && n <= INT32_MAX) engine.settings().SetInt(key, static_cast<int>(n));
        else engine.settings().SetString(key, value);
    }

    if (opts->locales) engine.device().SetPreferredLocales(opts->locales);
    if (opts->headlessWidthPx > 0) engine.renderer().SetHeadlessSize(opts->headlessWidthPx, opts->headlessHeightPx);
    if (!engine.renderer().Init()) {
        std::fprintf(stderr, "cannot open the game's view\n");
        return 2;
    }

    std::string scene = opts->scene.empty() ? hooks.defaultScene : opts->scene;
    if (hooks.beforeStart) hooks.beforeStart(engine, scene);
    if (!scene.empty() && !engine.LoadSceneNow(scene)) return 2;

    // After everything that starts SDL, which sets handlers of its own that
    // only a window's event loop would read.
    if (opts->headless) StopOnSignals(engine);

    int code = 0;
    auto stepOnce = [&](double dt) {
        if (hooks.everyFrame) hooks.everyFrame(engine);
        engine.Step(dt);
    };
    if (opts->headless) {
        if (!script.empty()) {
            ScriptRunner runner(engine, std::move(script), opts->scriptFile);
            // Each failure has been logged as an error as it happened.
            if (!runner.RunAll()) {
                code = 1;
            } else if (gStopSignal != 0) {
                std::fprintf(stderr, "%s: stopped by signal %d before the end of the script\n", opts->scriptFile.c_str(),
                             static_cast<int>(gStopSignal));
                code = 1;
            }
        } else {
            // No limit given: run until the game quits, at most an hour of game time.
            long long limit = opts->frames >= 0 ? opts->frames : 60LL * 3600;
            std::vector<double> frameMs;
            for (long long f = 0; f < limit && !engine.quitRequested(); ++f) {
                auto start = std::chrono::steady_clock::now();
                stepOnce(cfg.fixedDeltaSec);
                if (!opts->frameTimesFile.empty())
                    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            if (!opts->frameTimesFile.empty()) {
                std::ofstream out(opts->frameTimesFile);
                for (double ms : frameMs) out << ms << "\n";
                if (!out) {
                    std::fprintf(stderr, "cannot write %s\n", opts->frameTimesFile.c_str());
                    code = 2;
                }
            }
        }
    } else {
        HostLoop loop{engine, hooks.everyFrame, opts->frames};
#ifdef __EMSCRIPTEN__
        RunInBrowser(engine, [loop]() mutable { return loop.Frame(); });  // returns at once
        return 0;
#else
        while (loop.Frame()) {
        }
#endif
    }

    if (gStopSignal != 0) LogInfo("stopped by signal " + std::to_string(static_cast<int>(gStopSignal)) + " at frame " +
                                  std::to_string(engine.time().frameCount));
    if (!opts->dumpFile.empty()) {
        std::string dumpError;
        if (!WriteDumpFile(engine, opts->dumpFile, dumpError)) {
            std::fprintf(stderr, "%s\n", dumpError.c_str());
            code = code ? code : 2;
        }
    }
    if (hooks.beforeQuit) hooks.beforeQuit(engine);
    engine.NotifyQuit();
    return code;
}

}  // namespace tidy
