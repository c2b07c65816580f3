/*
 * Turns a picture once so that later frames only blend the result. PreTurn draws it onto a
 * transparent square canvas, reads the pixels back, finds the box holding any alpha and uploads
 * that box as a texture; DrawPreTurned tints it and copies it to its stored place.
 */
#include "pre_turned.h"

#include <algorithm>
#include <cmath>

namespace tidy::bench {

PreTurned PreTurn(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& dst, double angleDeg, SDL_FPoint pivotPx,
                  SDL_RendererFlip flip) {
    // A square around the pivot that holds the rectangle at any angle.
    const float reach = std::hypot(std::max(pivotPx.x, dst.w - pivotPx.x), std::max(pivotPx.y, dst.h - pivotPx.y));
    // Even, so the centre falls on a whole pixel, with 4 px spare on each side: a 90 by 90 picture
    // turned about its middle has reach 63.6, rounded up to 64, so side is 136.
    const int side = 2 * static_cast<int>(std::ceil(reach)) + 8;
    const int ox = side / 2 - static_cast<int>(std::floor(pivotPx.x)), oy = side / 2 - static_cast<int>(std::floor(pivotPx.y));
    // SDL turns the picture as it is when it is drawn at its own size, else
    // from an ARGB copy scaled to the size: the copy takes that format.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    int texW = 0, texH = 0;
    Uint32 texFormat = 0;
    SDL_QueryTexture(tex, &texFormat, nullptr, &texW, &texH);
    if (static_cast<int>(dst.w) == texW && static_cast<int>(dst.h) == texH && SDL_ISPIXELFORMAT_ALPHA(texFormat) &&
        SDL_BITSPERPIXEL(texFormat) == 32)
        format = texFormat;

    SDL_Texture* canvas = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, side, side);
    SDL_SetRenderTarget(r, canvas);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // The canvas thus takes the picture's own alpha, and colour waits for DrawPreTurned. These
    // settings stay on tex, so a caller sets its own after the last PreTurn.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    const SDL_FRect at{static_cast<float>(ox), static_cast<float>(oy), dst.w, dst.h};
    SDL_RenderCopyExF(r, tex, nullptr, &at, angleDeg, &pivotPx, flip);
    std::vector<Uint32> px(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    // Reads from the current target, so it must come before the target is reset.
    SDL_RenderReadPixels(r, nullptr, format, px.data(), side * 4);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(canvas);

    Uint32 alphaMask = 0, unused = 0;
    int bpp = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &unused, &unused, &unused, &alphaMask);
    // Starts inside out: with no visible pixel w stays 0, below x, and the empty copy is returned.
    SDL_Rect seen{side, side, 0, 0};  // x, y: top left; w, h: bottom right so far
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (px[static_cast<std::size_t>(y * side + x)] & alphaMask) {
                seen = {std::min(seen.x, x), std::min(seen.y, y), std::max(seen.w, x + 1), y + 1};
            }
    PreTurned out;
    if (seen.w <= seen.x) return out;
    const int w = seen.w - seen.x, h = seen.h - seen.y;
    out.tex = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(out.tex, nullptr, px.data() + seen.y * side + seen.x, side * 4);
    SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
    // Canvas point (ox, oy) stands for dst's corner: dst.x 100, ox 23 and seen.x 5 give x 82.
    out.dst = {static_cast<int>(dst.x) - ox + seen.x, static_cast<int>(dst.y) - oy + seen.y, w, h};
    return out;
}

void DrawPreTurned(SDL_Renderer* r, const PreTurned& copy, SDL_Color color) {
    if (!copy.tex) return;
    SDL_SetTextureColorMod(copy.tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(copy.tex, color.a);
    SDL_RenderCopy(r, copy.tex, nullptr, &copy.dst);
}

}  // namespace tidy::bench
