// The engine's demo scene driven by a headless script through the real
// program; the screenshot is checked where the sprite, panel and text are.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "test_support.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

struct Pixel {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& file) : s_(IMG_Load(file.c_str())) {
        if (s_) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s_, SDL_PIXELFORMAT_RGB888, 0);
            SDL_FreeSurface(s_);
            s_ = c;
        }
    }
    ~Picture() { SDL_FreeSurface(s_); }
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_->w; }
    int h() const { return s_->h; }
    Pixel at(int x, int y) const {
        Uint32 v = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(v, s_->format, &r, &g, &b);
        return {r, g, b};
    }
    // How many pixels of a box around (x, y) differ clearly from colour c.
    int DifferentFrom(int x, int y, int half, Pixel c) const {
        int n = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i) {
                Pixel p = at(i, j);
                if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 40) ++n;
            }
        return n;
    }

private:
    SDL_Surface* s_;
};

TEST(DemoTest, ScriptedDragAndClickShowTheSpritePanelAndText) {
    TempDir dir;
    std::string cmd = "cd '" + dir.str() + "' && '" + std::string(TIDY_BINARY) + "' --headless --data-dir '" + dir.str() +
                      "/data' --assets '" + Fixture("demo") + "' --scene Demo --script '" + Fixture("demo/drag_and_open.script") +
                      "' 2>stderr.txt";
    int status = std::system(cmd.c_str());
    auto err = ReadTextFile(dir.str() + "/stderr.txt");
    ASSERT_EQ(WEXITSTATUS(status), 0) << (err ? *err.value : "");

    Picture shot(dir.str() + "/demo.png");
    ASSERT_TRUE(shot.ok()) << IMG_GetError();
    ASSERT_EQ(shot.w(), 1920);
    ASSERT_EQ(shot.h(), 1080);
    const Pixel background{51, 77, 115};  // the camera's clear colour (0.2, 0.3, 0.45)
    EXPECT_LT(shot.DifferentFrom(40, 1040, 10, background), 5) << "a corner shows the clear colour";

    // The rocket left its start (world -7, -3 -> screen 164, 864) for the drop point (1700, 500).
    EXPECT_LT(shot.DifferentFrom(164, 864, 20, background), 20) << "nothing left at the start";
    EXPECT_GT(shot.DifferentFrom(1700, 500, 20, background), 600) << "the rocket sits where it was dropped";

    // The panel is open: its cream face fills the middle (canvas (0, 60) -> screen (960, 480)).
    Pixel mid = shot.at(960, 480);
    EXPECT_GT(mid.r, 200);
    EXPECT_GT(mid.g, 190);
    EXPECT_GT(shot.DifferentFrom(960, 480, 150, background), 80000) << "the panel covers its rectangle";
    EXPECT_LT(shot.DifferentFrom(960, 860, 10, background), 5) << "below the panel the clear colour shows";

    // The title text draws light glyphs at the top centre, not a solid box.
    int lit = 0;
    for (int x = 560; x < 1360; x += 2)
        for (int y = 60; y < 140; y += 2)
            if (shot.at(x, y).r > 200 && shot.at(x, y).b < 200) ++lit;
    EXPECT_GT(lit, 300) << "glyph pixels in the title";
    EXPECT_LT(lit, 12000) << "the title is text, not a filled rectangle";
}

}  // namespace
}  // namespace tidy::test
