#pragma once
// Pictures turned once at load, as a careful plain SDL2 program treats the
// pictures that lie turned: the software renderer would otherwise scale,
// turn and blend every turned copy on every frame.

#include <SDL.h>

#include <vector>

namespace tidy::bench {

// A turned copy and where it lands; tex is null when nothing of it shows.
struct PreTurned {
    SDL_Texture* tex = nullptr;
    SDL_Rect dst{};
};

// What SDL_RenderCopyExF(r, tex, nullptr, &dst, angleDeg, &pivotPx, flip)
// draws, made once: SDL turns the picture into a target texture, unblended,
// and the copy keeps only the rows and columns with a visible pixel. Drawn
// blended with the colour the turned draw would have, it gives the same
// pixels. The caller destroys the copy's texture.
PreTurned PreTurn(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& dst, double angleDeg, SDL_FPoint pivotPx,
                  SDL_RendererFlip flip);

// Blends the copy modulated by colour.
void DrawPreTurned(SDL_Renderer* r, const PreTurned& copy, SDL_Color color);

}  // namespace tidy::bench
