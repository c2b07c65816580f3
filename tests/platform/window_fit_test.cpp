// A real window under Xvfb: after a change to fullscreen (and back) the
// picture is laid out for the renderer's new output size, not cropped or
// zoomed from the old one. Skipped, with a message, where Xvfb is missing.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "test_support.h"
#include "xvfb_server.h"
#include "tidy/input.h"
#include "tidy/render.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct Rgb {
    int r, g, b;
};

class WindowFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb_ = FindXvfb();
        if (xvfb_.empty()) GTEST_SKIP() << "no Xvfb here (Debian package xvfb): the real-window test is skipped";
        setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(__SANITIZE_ADDRESS__)
        // The X, D-Bus and GL libraries keep allocations of their own for the
        // process's life; this test is about the window, not about them.
        __lsan_disable();
        lsanDisabled_ = true;
#endif
    }
    // A server of our own; false when none would start.
    bool StartServer() {
        server_.reset();
        server_ = std::make_unique<Xvfb>(xvfb_);
        if (server_->display().empty()) return false;
        setenv("DISPLAY", server_->display().c_str(), 1);
        return true;
    }
    // A 960x540 window (or fullscreen from the start) showing the picture.
    void Start(bool fullscreen) {
        EngineConfig cfg;
        cfg.headless = false;
        cfg.assetsDir = Fixture("render");
        cfg.dataDir = data_.str();
        cfg.width = 960;
        cfg.height = 540;
        cfg.fullscreen = fullscreen;
        // Servers started side by side (parallel test runs) may race for
        // their socket folder and come up deaf, and a loaded machine may be
        // slow to let the first client in: another server then, a few times.
        bool open = false;
        std::string error;
        for (int attempt = 0; attempt < 6 && !open; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
            if (!StartServer()) GTEST_SKIP() << "Xvfb did not start: the real-window test is skipped";
            engine_ = std::make_unique<Engine>(cfg);
            open = engine_->renderer().Init();
            if (!open) {
                error = SDL_GetError();
                engine_.reset();
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
            }
        }
        ASSERT_TRUE(open) << error;

        // A backdrop filling the canvas and a marker in its top right corner.
        GameObject* cam = engine_->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        GameObject* canvas = engine_->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* back = engine_->CreateObject("Back");
        back->SetParent(canvas, false);
        auto* br = back->AddComponent<RectTransform>();
        br->anchorMin = {0, 0};
        br->anchorMax = {1, 1};
        br->sizeDelta = {0, 0};
        back->AddComponent<Image>()->color = {1, 0, 0, 1};
        GameObject* mark = engine_->CreateObject("Mark");
        mark->SetParent(canvas, false);
        auto* mr = mark->AddComponent<RectTransform>();
        mr->anchorMin = mr->anchorMax = {1, 1};
        mr->pivot = {1, 1};
        mr->sizeDelta = {108, 108};  // a tenth of the height
        mark->AddComponent<Image>()->color = {0, 0, 1, 1};
    }
    void TearDown() override {
        engine_.reset();
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if defined(__SANITIZE_ADDRESS__)
        if (lsanDisabled_) __lsan_enable();
#endif
    }
    // The X server answers in its own time, and on a loaded machine that
    // time has no useful bound: each wait is for the window's next event,
    // and only a generous deadline ends it, so a slow server costs time,
    // never a wrong verdict.
    static constexpr auto kPatience = std::chrono::seconds(30);
    // True when an event came within ms (it stays queued for the next frame).
    static bool NextWindowEvent(int ms) { return SDL_WaitEventTimeout(nullptr, ms) == 1; }
    // Real frames until the output has this size, then until the events
    // that follow the change stop coming.
    bool FramesUntilSize(int w, int h) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            engine_->StepFixed();
            Vec2 s = engine_->renderer().screenSize();
            if (static_cast<int>(s.x) == w && static_cast<int>(s.y) == h) {
                while (NextWindowEvent(200) && std::chrono::steady_clock::now() < deadline) engine_->StepFixed();
                engine_->StepFixed();
                return true;
            }
            NextWindowEvent(100);
        }
        return false;
    }
    // Draws a frame and says what is wrong with it, "" when it covers the
    // output: backdrop in the corners, the marker in the top right tenth
    // and nowhere else.
    std::string Misfit(int w, int h) {
        Renderer& r = engine_->renderer();
        r.Render();
        std::vector<std::uint8_t> px = r.ReadPixels();
        r.Present();
        if (px.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) return "the frame is not " + std::to_string(w) + "x" + std::to_string(h);
        auto at = [&](int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            return Rgb{px[i], px[i + 1], px[i + 2]};
        };
        auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
        auto blue = [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; };
        const int m = h / 10;
        if (!red(at(2, 2)) || !red(at(2, h - 3)) || !red(at(w - 3, h - 3))) return "the backdrop misses a corner";
        if (!blue(at(w - 3, 2))) return "no marker in the top right corner";
        if (!blue(at(w - m + 3, m - 3))) return "the marker is smaller than a tenth of the height";
        if (!red(at(w - m - 6, m + 6))) return "the marker is larger than a tenth of the height: zoomed";
        return {};
    }
    // Real frames until the picture fits: the server may show the new size
    // a few frames before its buffers follow.
    void ExpectFitted(int w, int h) {
        std::string why;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        do {
            why = Misfit(w, h);
            if (why.empty()) return;
            NextWindowEvent(50);
            engine_->StepFixed();
        } while (std::chrono::steady_clock::now() < deadline);
        ADD_FAILURE() << "output " << w << "x" << h << ": " << why;
    }

    TempDir data_;
    std::string xvfb_;
    bool lsanDisabled_ = false;
    std::unique_ptr<Xvfb> server_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(WindowFitTest, FullscreenAndBackRefitTheViewToTheOutputSize) {
    Start(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntilSize(960, 540));
    ExpectFitted(960, 540);

    engine_->renderer().ToggleFullscreen();
    ASSERT_TRUE(FramesUntilSize(1920, 1080)) << "fullscreen fills the 1920x1080 screen";
    ExpectFitted(1920, 1080);

    engine_->renderer().ToggleFullscreen();
    ASSERT_TRUE(FramesUntilSize(960, 540)) << "back to the window's size";
    ExpectFitted(960, 540);
}

TEST_F(WindowFitTest, StartedFullscreenTheViewFillsTheScreen) {
    Start(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntilSize(1920, 1080));
    ExpectFitted(1920, 1080);
}

TEST_F(WindowFitTest, AResizedWindowIsRefitted) {
    Start(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntilSize(960, 540));
    SDL_SetWindowSize(engine_->renderer().window(), 1200, 500);
    ASSERT_TRUE(FramesUntilSize(1200, 500));
    ExpectFitted(1200, 500);
}

}  // namespace
}  // namespace tidy::test
