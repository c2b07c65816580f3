#include "render_turned.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace tidy {

namespace {

// The format of the turned surface SDL blends: the picture's own when SDL
// turns it as it is (the whole of a 32-bit picture with alpha, at its own
// size), else the 32-bit ARGB surface SDL scales it into first. The copy
// must have the same format, or SDL would blend it with another routine.
Uint32 TurnedFormat(SDL_Texture* tex, const SDL_Rect* src, int widthPx, int heightPx) {
    Uint32 format = 0;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &texW, &texH) != 0) return SDL_PIXELFORMAT_ARGB8888;
    bool whole = !src || (src->x == 0 && src->y == 0 && src->w == texW && src->h == texH);
    bool asItIs = whole && widthPx == texW && heightPx == texH && SDL_BITSPERPIXEL(format) == 32 &&
                  SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 && SDL_ISPIXELFORMAT_ALPHA(format);
    return asItIs ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

void Combine(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }

}  // namespace

std::size_t TurnedCopies::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.tex);
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.widthPx, k.heightPx, k.flip}) Combine(h, std::hash<int>{}(v));
    Combine(h, std::hash<double>{}(k.angleDeg));
    Combine(h, std::hash<float>{}(k.pivotX));
    Combine(h, std::hash<float>{}(k.pivotY));
    return h;
}

TurnedCopies::TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    usable_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
              (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

TurnedCopies::~TurnedCopies() { Clear(); }

std::size_t TurnedCopies::count() const {
    return static_cast<std::size_t>(
        std::count_if(copies_.begin(), copies_.end(), [](const auto& c) { return c.second.texture != nullptr; }));
}

void TurnedCopies::Free(Copy& copy) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    bytes_ -= copy.bytes;
    copy.bytes = 0;
}

void TurnedCopies::Clear() {
    for (auto& [key, copy] : copies_) Free(copy);
    copies_.clear();
}

template <typename Pred>
void TurnedCopies::FreeWhere(Pred gone) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (!gone(it->first, it->second)) {
            ++it;
            continue;
        }
        Free(it->second);
        it = copies_.erase(it);
    }
}

void TurnedCopies::EndFrame(std::int64_t frame) {
    FreeWhere([frame](const Key&, const Copy& copy) { return copy.lastFrame != frame; });
}

void TurnedCopies::Forget(SDL_Texture* tex) {
    FreeWhere([tex](const Key& key, const Copy&) { return key.tex == tex; });
}

bool TurnedCopies::Qualifies(SDL_Texture* tex, const SDL_FRect& dst, double angleDeg, SDL_FPoint pivotPx,
                             SDL_RendererFlip flip) const {
    if (!usable_ || !tex) return false;
    // Whole-pixel conversions below need sane numbers; anything else is left
    // to SDL as it is.
    constexpr float kFarPx = 1 << 24;
    for (float v : {dst.x, dst.y, dst.w, dst.h, pivotPx.x, pivotPx.y})
        if (!(std::fabs(v) < kFarPx)) return false;
    if (!(std::fabs(angleDeg) < 1e9)) return false;
    // SDL draws a whole turn without mirroring as an unturned copy.
    if (flip == SDL_FLIP_NONE && static_cast<int>(angleDeg / 360) == angleDeg / 360) return false;
    if (static_cast<int>(dst.w) <= 0 || static_cast<int>(dst.h) <= 0) return false;
    // Smooth sampling leaves translucent edges, which the copy could not
    // take over unchanged; a render target, a viewport or a scale would move
    // where SDL's own draw lands.
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(tex, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest) return false;
    if (SDL_GetRenderTarget(renderer_)) return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    return scaleX == 1.0f && scaleY == 1.0f && viewport.x == 0 && viewport.y == 0;
}

bool TurnedCopies::Draw(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, double angleDeg,
                        SDL_FPoint pivotPx, SDL_RendererFlip flip, SDL_Color color, std::int64_t frame) {
    if (!Qualifies(tex, dst, angleDeg, pivotPx, flip)) return false;
    Key key{tex, 0, 0, -1, -1, static_cast<int>(dst.w), static_cast<int>(dst.h), angleDeg, pivotPx.x, pivotPx.y,
            static_cast<int>(flip)};
    if (src) {
        key.srcX = src->x;
        key.srcY = src->y;
        key.srcW = src->w;
        key.srcH = src->h;
    }
    auto [it, added] = copies_.try_emplace(key);
    Copy& copy = it->second;
    if (added) copy.firstFrame = frame;
    copy.lastFrame = frame;
    // A turn seen for the first time may be a step of an animation: only a
    // turn that lasts into the next frame is worth a copy.
    if (copy.firstFrame == frame) return false;
    if (!copy.made) Make(key, src, dst, pivotPx, copy);
    if (copy.drawsNothing) return true;
    if (!copy.texture) return false;
    SDL_SetTextureColorMod(copy.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(copy.texture, color.a);
    SDL_Rect to{static_cast<int>(dst.x) + copy.offsetX, static_cast<int>(dst.y) + copy.offsetY, copy.widthPx,
                copy.heightPx};
    SDL_RenderCopy(renderer_, copy.texture, nullptr, &to);
    return true;
}

void TurnedCopies::Make(const Key& key, const SDL_Rect* src, const SDL_FRect& dst, SDL_FPoint pivotPx, Copy& copy) {
    copy.made = true;
    // Where the turned rectangle can reach, from its top left, with two
    // pixels to spare on every side for SDL's rounding.
    const double rad = key.angleDeg * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (double x : {0.0, static_cast<double>(key.widthPx)})
        for (double y : {0.0, static_cast<double>(key.heightPx)}) {
            double dx = x - pivotPx.x, dy = y - pivotPx.y;
            double tx = c * dx - s * dy + pivotPx.x, ty = s * dx + c * dy + pivotPx.y;
            minX = first ? tx : std::min(minX, tx);
            maxX = first ? tx : std::max(maxX, tx);
            minY = first ? ty : std::min(minY, ty);
            maxY = first ? ty : std::max(maxY, ty);
            first = false;
        }
    constexpr int kSpare = 2;
    const int originX = kSpare - static_cast<int>(std::floor(minX)), originY = kSpare - static_cast<int>(std::floor(minY));
    const int w = static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2 * kSpare;
    const int h = static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2 * kSpare;
    const std::size_t scratchBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (scratchBytes > kBudgetBytes - std::min(bytes_, kBudgetBytes)) return;

    const Uint32 format = TurnedFormat(key.tex, src, key.widthPx, key.heightPx);
    SDL_Texture* scratch = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scratch) return;
    // What the draw below changes, to be given back.
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    Uint8 drawR = 0, drawG = 0, drawB = 0, drawA = 0;
    SDL_GetRenderDrawColor(renderer_, &drawR, &drawG, &drawB, &drawA);
    SDL_BlendMode texBlend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(key.tex, &texBlend);
    Uint8 texR = 255, texG = 255, texB = 255, texA = 255;
    SDL_GetTextureColorMod(key.tex, &texR, &texG, &texB);
    SDL_GetTextureAlphaMod(key.tex, &texA);

    // Unblended onto transparent black, SDL writes its turned pixels as
    // they are (colour and alpha), before any colour is applied.
    std::vector<Uint32> readBack(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    bool ok = SDL_SetRenderTarget(renderer_, scratch) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(key.tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(key.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(key.tex, 255);
        SDL_FRect at{static_cast<float>(originX), static_cast<float>(originY), dst.w, dst.h};
        ok = SDL_RenderCopyExF(renderer_, key.tex, src, &at, key.angleDeg, &pivotPx,
                               static_cast<SDL_RendererFlip>(key.flip)) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, format, readBack.data(), w * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetRenderDrawColor(renderer_, drawR, drawG, drawB, drawA);
    SDL_SetTextureBlendMode(key.tex, texBlend);
    SDL_SetTextureColorMod(key.tex, texR, texG, texB);
    SDL_SetTextureAlphaMod(key.tex, texA);
    SDL_DestroyTexture(scratch);
    if (!ok) return;

    // Cut to the pixels that show.
    int bpp = 0;
    Uint32 rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    SDL_PixelFormatEnumToMasks(format, &bpp, &rMask, &gMask, &bMask, &aMask);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const Uint32* row = readBack.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x)
            if (row[x] & aMask) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    }
    if (x1 < 0) {
        copy.drawsNothing = true;
        return;
    }
    copy.widthPx = x1 - x0 + 1;
    copy.heightPx = y1 - y0 + 1;
    copy.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, copy.widthPx, copy.heightPx);
    if (!copy.texture) return;
    SDL_UpdateTexture(copy.texture, nullptr,
                      readBack.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(w) + x0, w * 4);
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    copy.offsetX = x0 - originX;
    copy.offsetY = y0 - originY;
    copy.bytes = static_cast<std::size_t>(copy.widthPx) * static_cast<std::size_t>(copy.heightPx) * 4;
    bytes_ += copy.bytes;
}

}  // namespace tidy
