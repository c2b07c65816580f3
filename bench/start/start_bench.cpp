// Start-up time: from starting a process to its first frame, measured from
// outside over fresh processes (nothing cached from an earlier start), the
// kinds interleaved round by round, medians reported:
//   headless  the game as `tidy-rooms --headless` starts it, to the end of
//             its first frame (goal: at most 40 ms);
//   window    the game in a 1280x720 window, to its first present;
//   bare      a bare SDL2 program that opens the same window and presents
//             the same first picture (the game's first frame, saved once),
//             to its first present.
// window over bare is the game's start-up overhead (goal: at most 1.3).
// The window kinds need a display: run under xvfb-run.
//
//   build/tidy-start-bench [--runs N]
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tidy-start-bench

#include <SDL.h>
#include <SDL_image.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "tidy/app.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/render.h"

#include "../median.h"

extern char** environ;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

std::string PicturePath() { return (std::filesystem::temp_directory_path() / "tidy-start-first-frame.png").string(); }

// Tells the parent that the first frame is out: one byte on stdout.
void Ready() {
    char b = 1;
    if (write(STDOUT_FILENO, &b, 1) != 1) std::_Exit(3);
}

tidy::EngineConfig GameConfig(bool headless) {
    tidy::EngineConfig cfg;
    cfg.headless = headless;
    cfg.draw = !headless;
    cfg.assetsDir = TIDY_SOURCE_ASSETS;
    cfg.dataDir = (std::filesystem::temp_directory_path() / "tidy-start-bench").string();
    cfg.width = kWidth;
    cfg.height = kHeight;
    return cfg;
}

// The game's start as the program does it: the engine, the game's types,
// the view, the first scene, one frame.
int RunGame(bool headless, const char* saveFirstFrame = nullptr) {
    if (headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    tidy::SetLogToStderr(false);
    const tidy::AppHooks hooks = tidy::GameHooks();
    tidy::Engine engine(GameConfig(headless));
    if (hooks.registerTypes) hooks.registerTypes(engine);
    if (saveFirstFrame) engine.renderer().SetHeadlessSize(kWidth, kHeight);
    if (!engine.renderer().Init()) return 2;
    std::string scene = hooks.defaultScene;
    if (hooks.beforeStart) hooks.beforeStart(engine, scene);
    if (!engine.LoadSceneNow(scene)) return 2;
    if (saveFirstFrame) engine.RequestScreenshot(saveFirstFrame);
    engine.StepFixed();
    Ready();
    return 0;
}

// What a careful programmer writes to show the same picture in the same
// window: no engine, no game.
int RunBare() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Window* w = SDL_CreateWindow("Tidy Rooms", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 2;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 2;
    SDL_Texture* t = IMG_LoadTexture(r, PicturePath().c_str());
    if (!t) return 2;
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    Ready();
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// Milliseconds from spawning this program in a mode to its ready byte; a
// negative value when it failed.
double TimeChild(const std::string& self, const char* mode) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string arg = std::string("--child=") + mode;
    char* argv[] = {const_cast<char*>(self.c_str()), arg.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int err = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ms = -1;
    char b = 0;
    if (err == 0 && read(fds[0], &b, 1) == 1)
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);
    int status = 0;
    if (err == 0) waitpid(pid, &status, 0);
    if (err != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) {
            std::string mode = argv[i] + 8;
            if (mode == "headless") return RunGame(true);
            if (mode == "window") return RunGame(false);
            if (mode == "bare") return RunBare();
            if (mode == "picture") return RunGame(true, PicturePath().c_str());
            return 2;
        }
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
            return 2;
        }
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    if (display && TimeChild(self, "picture") < 0) {
        std::fprintf(stderr, "cannot save the game's first frame\n");
        return 1;
    }
    std::vector<const char*> kinds{"headless"};
    if (display) kinds.insert(kinds.end(), {"window", "bare"});
    std::map<std::string, std::vector<double>> times;
    for (int round = 0; round < runs; ++round) {
        // Each round in another order, so no kind always follows another.
        std::rotate(kinds.begin(), kinds.begin() + round % static_cast<int>(kinds.size()), kinds.end());
        for (const char* kind : kinds) {
            double ms = TimeChild(self, kind);
            if (ms < 0) {
                std::fprintf(stderr, "the %s start failed\n", kind);
                return 1;
            }
            times[kind].push_back(ms);
        }
    }
    std::printf("%-10s %12s %12s %12s   (%d runs each)\n", "start", "median ms", "min ms", "max ms", runs);
    for (const auto& [kind, v] : times)
        std::printf("%-10s %12.1f %12.1f %12.1f\n", kind.c_str(), Median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    if (display) std::printf("\nwindow / bare: %.3f\n", Median(times["window"]) / Median(times["bare"]));
    else std::printf("\nno display: the window starts were not measured (run under xvfb-run)\n");
    return 0;
}
