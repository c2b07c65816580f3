#pragma once
// The screen in grey, for the cues that must not rest on colour: a frame of
// the headless target as luma, and how far a cue's grey must stand out.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tidy/engine.h"
#include "tidy/render.h"

namespace tidy::test {

// A frame of the headless target in grey: the luma of each pixel (ITU-R
// BT.601 weights, 0..255), what the screen shows someone who cannot tell
// the hues apart.
struct GreyFrame {
    int width = 0, height = 0;
    std::vector<float> luma;
    float At(int x, int y) const { return luma[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

inline GreyFrame TakeGreyFrame(Engine& engine) {
    Renderer& r = engine.renderer();
    EXPECT_TRUE(r.Init());
    r.Render();
    const std::vector<std::uint8_t> rgb = r.ReadPixels();
    GreyFrame f;
    f.width = static_cast<int>(r.screenSize().x);
    f.height = static_cast<int>(r.screenSize().y);
    f.luma.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < f.luma.size(); ++i)
        f.luma[i] = 0.299f * rgb[3 * i] + 0.587f * rgb[3 * i + 1] + 0.114f * rgb[3 * i + 2];
    return f;
}

// A cue "reads" where its grey differs from what is there without it by at
// least this much: a sixth of the whole range, far above the last-bit noise
// of blending. A cue drawn in a colour of the luminance of what lies behind
// it differs by almost nothing and fails.
inline constexpr float kCueLumaStep = 42;
// Dark against bright and bright against dark: the cue holds both ends of
// the grey range, so it shows on a pale floor and on a dark one alike.
inline constexpr float kDark = 80;
inline constexpr float kBright = 200;

}  // namespace tidy::test
