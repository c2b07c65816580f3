#pragma once
// Turned copies of pictures kept from frame to frame for the software
// renderer (see TurnedCopies).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace tidy {

// SDL's software renderer draws a turned (or mirrored) picture in three
// passes on every draw: it scales the picture into a temporary surface,
// turns that into a second one, and only then blends it into the target.
// A picture drawn turned the same way (same texture, part, size, angle,
// pivot and mirroring; anywhere and in any colour) in two frames in a row
// gets a copy turned once, by SDL itself, and cut to its visible pixels;
// later draws only blend that copy. The frame stays the same pixel for
// pixel: SDL's own draw blends the very same turned pixels, with the same
// colour and alpha, and the pixels cut away are fully transparent, which
// blending leaves as they were.
//
// Copies that a frame did not draw (the picture went, or now turns, scales
// or mirrors differently) are freed at its end, and all of them together
// stay within kBudgetBytes.
class TurnedCopies {
public:
    // Keeps copies for renderer when it is SDL's software renderer with
    // target textures; otherwise (a GPU turns pictures for free) Draw always
    // declines.
    explicit TurnedCopies(SDL_Renderer* renderer);
    ~TurnedCopies();
    TurnedCopies(const TurnedCopies&) = delete;
    TurnedCopies& operator=(const TurnedCopies&) = delete;

    // Draws what SDL_RenderCopyExF(renderer, tex, src, &dst, angleDeg,
    // &pivotPx, flip) would with tex blended and modulated by colour, from a
    // kept copy; false, having drawn nothing, when the caller must draw it
    // itself (the first frame of this turn, no room left, or a draw a copy
    // cannot reproduce). tex must use nearest sampling to qualify.
    bool Draw(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, double angleDeg, SDL_FPoint pivotPx,
              SDL_RendererFlip flip, SDL_Color color, std::int64_t frame);
    // Frees the copies that frame did not draw.
    void EndFrame(std::int64_t frame);
    // Frees every copy of tex; call before tex is destroyed.
    void Forget(SDL_Texture* tex);
    // Frees every copy.
    void Clear();

    // Bytes of pixels held by the copies (4 per pixel).
    std::size_t bytes() const { return bytes_; }
    // Copies made and held.
    std::size_t count() const;
    // The most all copies together may hold.
    static constexpr std::size_t kBudgetBytes = std::size_t{16} << 20;

private:
    // Everything the turned pixels depend on; where the copy lands depends
    // only on the whole pixel part of the destination's corner.
    struct Key {
        SDL_Texture* tex = nullptr;
        int srcX = 0, srcY = 0, srcW = -1, srcH = -1;  // srcW -1: the whole texture
        int widthPx = 0, heightPx = 0;                  // the destination's whole pixels
        double angleDeg = 0;
        float pivotX = 0, pivotY = 0;
        int flip = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Copy {
        std::int64_t firstFrame = 0;  // frame the turn was first drawn in
        std::int64_t lastFrame = 0;   // frame it was last drawn in
        bool made = false;            // tried to make the copy
        SDL_Texture* texture = nullptr;  // null when made: nothing visible, or it could not be made
        bool drawsNothing = false;    // made, and no pixel of it shows
        int offsetX = 0, offsetY = 0;  // copy's top left from the destination's whole pixel corner
        int widthPx = 0, heightPx = 0;
        std::size_t bytes = 0;
    };

    bool Qualifies(SDL_Texture* tex, const SDL_FRect& dst, double angleDeg, SDL_FPoint pivotPx,
                   SDL_RendererFlip flip) const;
    void Make(const Key& key, const SDL_Rect* src, const SDL_FRect& dst, SDL_FPoint pivotPx, Copy& copy);
    void Free(Copy& copy);
    // Frees and drops every copy for which gone(key, copy) holds.
    template <typename Pred>
    void FreeWhere(Pred gone);

    SDL_Renderer* renderer_;
    bool usable_ = false;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::size_t bytes_ = 0;
};

}  // namespace tidy
