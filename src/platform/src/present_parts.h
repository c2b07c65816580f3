#pragma once
// Shows chosen parts of a window's GL back buffer instead of swapping the
// whole of it, where the GL system offers that (GLX_MESA_copy_sub_buffer,
// which Mesa's GL has under X, software GL included). The back buffer is then
// never swapped, so it keeps the last frame drawn into it, and a frame needs
// to draw, and send to the screen, only what changed. Elsewhere there is no
// such presenter and frames are presented whole.

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace tidy {

class PartPresenter {
public:
    // The presenter for the window's renderer; null when its renderer is not
    // GL under X or the GL system cannot copy parts of the back buffer.
    static std::unique_ptr<PartPresenter> For(SDL_Window* window, SDL_Renderer* renderer);
    virtual ~PartPresenter() = default;
    // Sends the rectangles (output pixels, origin top left) of what has been
    // drawn into the back buffer to the screen. Does not wait for the display.
    // Only for a back buffer of the output's size: after a change of size GL
    // follows at the next swap.
    virtual void Show(SDL_Renderer* renderer, const SDL_Rect* rects, int count) = 0;
    // True once (then false again) when the X server refused a copy since
    // the last call (a size GL had not followed yet): what the window shows
    // is then unknown.
    virtual bool TakeRefusal() = 0;
};

}  // namespace tidy
