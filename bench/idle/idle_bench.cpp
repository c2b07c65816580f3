// What the game costs while the player does nothing: CPU time per second of
// the game's process in a 1280x720 window, in each state a player leaves it
// in, beside a bare SDL2 program that only clears and presents a black
// window with vsync (the least any program showing a window pays), measured
// in one run, state after state:
//   bare      the bare program
//   home      the home screen, nothing touched
//   room      room 3 in play, nothing touched (the countdown ticks)
//   paused    room 3 with its pause pop-up open
//   covered   room 3 in play under another window (a second bare program
//             over the whole screen)
//   hidden    the home screen with its window hidden (as minimised: without
//             a window manager a minimise request does nothing)
//   dragging  room 3 while an item is dragged round in circles
//   dragging-whole  the same with every frame drawn whole and swapped (the
//             renderer's partial redraws off), for comparison
// Goals: home and paused at most 1.1 x bare; hidden under 1 % of a core;
// dragging at most 2 x bare. CPU is the process's own (user + system, all its
// threads, /proc/PID/stat), not wall-clock time, so other work on the
// machine changes the figures little. Needs a display: run under xvfb-run.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tidy-idle-bench [--seconds S] [--rounds N]

#include <SDL.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "room/Item.h"
#include "tidy/app.h"
#include "tidy/engine.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/render.h"

#include "../median.h"

extern char** environ;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The room waits 2 s before play; its pictures are loaded by then.
constexpr double kSettleSec = 3.5;

// The bare program: a black window presented with vsync, events read.
int RunBare(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 2;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) return 2;
    for (bool quit = false; !quit;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    SDL_Quit();
    return 0;
}

// The first item of the room that is carried somewhere.
tidy::GameObject* ItemToDrag(tidy::Engine& engine) {
    for (tidy::Item* item : engine.FindObjectsOfType<tidy::Item>())
        if (item->itemActionType == tidy::ItemActionType::move || item->itemActionType == tidy::ItemActionType::moveAndChangeSprite)
            return &item->gameObject();
    return nullptr;
}

// The game as its program runs it (the same loop, window and options),
// with the state's one action done once the scene has settled.
int RunGame(const std::string& state, const std::string& dataDir) {
    std::vector<std::string> args{"tidy-rooms", "--data-dir", dataDir, "--assets", TIDY_SOURCE_ASSETS};
    if (state != "home" && state != "hidden") args.insert(args.end(), {"--room", "3", "--set", "TUTORIAL=1"});
    tidy::AppHooks hooks = tidy::GameHooks();
    auto gameFrame = hooks.everyFrame;
    bool done = false;
    tidy::Vec2 dragFrom;
    const bool whole = state == "dragging-whole";
    const std::string action = whole ? "dragging" : state;
    hooks.everyFrame = [=, &done, &dragFrom](tidy::Engine& engine) mutable {
        if (gameFrame) gameFrame(engine);
        if (whole) engine.renderer().SetPartialRedraws(false);
        const double t = engine.time().unscaledTime;
        if (t < kSettleSec) return;
        tidy::Input& input = engine.input();
        if (!done) {
            done = true;
            if (action == "paused") input.InjectBack();
            if (action == "hidden") SDL_HideWindow(engine.renderer().window());
            if (action == "dragging") {
                tidy::GameObject* item = ItemToDrag(engine);
                tidy::Camera* cam = tidy::Camera::Main(engine);
                if (!item || !cam) {
                    std::fprintf(stderr, "no item to drag in the room\n");
                    std::_Exit(3);
                }
                tidy::Vec3 s = cam->WorldToScreenPoint(item->position());
                dragFrom = {s.x, s.y};
                input.InjectPress(dragFrom);
            }
            return;
        }
        if (action == "dragging") {
            // Round and round, a turn a second, 150 px across at 1080 rows.
            const float radiusPx = 75.0f * engine.renderer().screenSize().y / 1080.0f;
            const double a = (t - kSettleSec) * 2 * M_PI;
            input.InjectMove({dragFrom.x + radiusPx * static_cast<float>(std::cos(a)) - radiusPx,
                              dragFrom.y + radiusPx * static_cast<float>(std::sin(a))});
        }
    };
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return tidy::RunApp(static_cast<int>(args.size()), argv.data(), hooks);
}

pid_t Spawn(const std::string& self, const std::vector<std::string>& extra) {
    std::vector<std::string> args{self};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int err = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? pid : -1;
}

// CPU seconds (user + system, every thread) the process has used; < 0 once it is gone.
double CpuSec(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces: fields count from its end.
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    for (std::size_t i = close + 2; i < text.size();) {
        std::size_t sp = text.find(' ', i);
        if (sp == std::string::npos) sp = text.size();
        fields.push_back(text.substr(i, sp - i));
        i = sp + 1;
    }
    // Fields 14 and 15 of the whole line; the third after the name is field 3.
    if (fields.size() < 13) return -1;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Percent of a core the state's process used over `seconds` after it settled.
double Measure(const std::string& self, const std::string& state, double seconds) {
    const std::string data = (std::filesystem::temp_directory_path() / ("tidy-idle-bench-" + state)).string();
    std::filesystem::remove_all(data);
    const bool bare = state == "bare";
    pid_t pid = Spawn(self, bare ? std::vector<std::string>{"--child=bare"}
                                 : std::vector<std::string>{"--child=" + (state == "covered" ? std::string("room") : state),
                                                            data});
    if (pid < 0) return -1;
    pid_t cover = -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSec + 1.5));
    if (state == "covered") {
        cover = Spawn(self, {"--child=cover"});
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const double cpu0 = CpuSec(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu1 = CpuSec(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Stop(cover);
    Stop(pid);
    std::filesystem::remove_all(data);
    if (cpu0 < 0 || cpu1 < 0) return -1;
    return 100.0 * (cpu1 - cpu0) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 8;
    int rounds = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) {
            std::string mode = argv[i] + 8;
            if (mode == "bare") return RunBare(kWidth, kHeight);
            if (mode == "cover") return RunBare(1920, 1080);
            if (i + 1 >= argc) return 2;
            return RunGame(mode, argv[i + 1]);
        }
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::max(1.0, std::atof(argv[++i]));
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--rounds N]\n", argv[0]);
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
        return 2;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::vector<std::string> states{"bare",   "home",     "room",          "paused",
                                          "covered", "hidden", "dragging", "dragging-whole"};
    std::map<std::string, std::vector<double>> cpu;
    for (int round = 0; round < rounds; ++round)
        for (const std::string& state : states) {
            double pct = Measure(self, state, seconds);
            if (pct < 0) {
                std::fprintf(stderr, "the %s run failed\n", state.c_str());
                return 1;
            }
            cpu[state].push_back(pct);
        }
    const double bare = Median(cpu["bare"]);
    struct Goal {
        const char* text;
        bool met;
    };
    auto goal = [&](const std::string& state, double pct) -> Goal {
        if (state == "home" || state == "paused") return {"<= 1.1 x bare", pct <= 1.1 * bare};
        if (state == "hidden") return {"< 1 % of a core", pct < 1.0};
        if (state == "dragging") return {"<= 2 x bare", pct <= 2.0 * bare};
        return {"", true};
    };
    std::printf("%-14s %14s %10s   %s   (%g s each, %d round%s, median)\n", "state", "CPU % of core", "x bare", "goal",
                seconds, rounds, rounds == 1 ? "" : "s");
    bool allMet = true;
    for (const std::string& state : states) {
        const double pct = Median(cpu[state]);
        Goal g = goal(state, pct);
        allMet = allMet && g.met;
        std::printf("%-14s %14.1f %10.3f   %s%s\n", state.c_str(), pct, bare > 0 ? pct / bare : 0.0, g.text,
                    *g.text ? (g.met ? " ✓" : " ✗") : "");
    }
    return allMet ? 0 : 1;
}
