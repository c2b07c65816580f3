#pragma once
// Where things stand on screen, for the layout tests: a text's wrapped lines,
// the inside of a panel picture, one rectangle inside another.

#include "tidy/render.h"
#include "tidy/resources.h"
#include "tidy/ui.h"

namespace tidy::test {

// The panel picture's resource path (pop-ups, day cards).
inline constexpr const char* kPanelSprite = "sprites/ui/Panel";

// The inside of a rectangle that shows the panel picture: its rim is 40 of
// 900 px at the sides, 36 of 640 at the top and 52 at the bottom.
inline PixelRect PanelInside(const PixelRect& r) {
    return {r.x + r.w * 40 / 900, r.y + r.h * 36 / 640, r.w * 820 / 900, r.h * 552 / 640};
}

// r lies inside `in`, give or take a pixel of rounding.
inline bool Inside(const PixelRect& in, const PixelRect& r) {
    return r.x >= in.x - 1 && r.y >= in.y - 1 && r.x + r.w <= in.x + in.w + 1 && r.y + r.h <= in.y + in.h + 1;
}

// Where a text's wrapped lines stand on screen (its alignment places the
// block in its rectangle); false when it cannot be measured.
inline bool TextBlock(Renderer& renderer, const Text& t, PixelRect& block) {
    Text::Layout l;
    if (!t.Measure(renderer, l)) return false;
    const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    const float w = static_cast<float>(l.blockWidthPx), h = static_cast<float>(l.blockHeightPx);
    block = {l.rect.x + (l.rect.w - w) * 0.5f * static_cast<float>(column),
             l.rect.y + (l.rect.h - h) * 0.5f * static_cast<float>(row), w, h};
    return true;
}

// The picture an object shows, when it shows one.
inline const Image* Picture(const GameObject& o) {
    const Image* img = o.GetComponent<Image>();
    return img && img->enabled() && img->sprite ? img : nullptr;
}

inline bool ShowsPanel(const GameObject& o) {
    const Image* img = Picture(o);
    return img && img->sprite->path == kPanelSprite;
}

}  // namespace tidy::test
