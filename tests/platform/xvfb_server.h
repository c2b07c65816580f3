#pragma once
// An X server of a test's own (Xvfb), for the tests that need a real window.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace tidy::test {

// An X server of our own for a test: Xvfb picks a free display and
// writes its number to a pipe once it takes connections.
class Xvfb {
public:
    explicit Xvfb(const std::string& binary) {
        // A write to a peer that has gone (the X connection as a server
        // stops, a pipe to a helper process) must come back as an error the
        // libraries report, not end the whole test process with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {binary.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
        close(fds[0]);
        if (n > 0) {
            display_ = buf;
            display_.erase(display_.find_last_not_of("\n") + 1);
            display_.insert(display_.begin(), ':');
        }
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

inline std::string FindXvfb() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin"})
        if (std::filesystem::exists(std::string(dir) + "/Xvfb")) return std::string(dir) + "/Xvfb";
    return {};
}

// A server that has let SDL's video in (DISPLAY and SDL_VIDEODRIVER set to
// it, video started), or null. Servers started side by side (parallel test
// runs) may race for their socket folder and come up deaf, and a loaded
// machine may be slow to let the first client in: another server then, a
// few times.
inline std::unique_ptr<Xvfb> StartXvfbWithVideo(const std::string& binary) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
        auto server = std::make_unique<Xvfb>(binary);
        if (server->display().empty()) continue;
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return server;
    }
    return nullptr;
}

}  // namespace tidy::test
