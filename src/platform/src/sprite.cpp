#include "tidy/sprite.h"

#include <cmath>

#include "tidy/engine.h"

namespace tidy {

TypeInfo SpriteRenderer::Table() {
    return MakeType<SpriteRenderer>(
        "SpriteRenderer", Field("sprite", &SpriteRenderer::sprite), Field("color", &SpriteRenderer::color),
        Field("sortingLayerName", &SpriteRenderer::sortingLayerName),
        Field("sortingOrder", &SpriteRenderer::sortingOrder), Field("flipX", &SpriteRenderer::flipX),
        Field("flipY", &SpriteRenderer::flipY));
}

bool SpriteRenderer::OwnSortKey(const std::string*& layerName, int& order) const {
    layerName = &sortingLayerName;
    order = sortingOrder;
    return true;
}

void SpriteRenderer::Draw(Renderer& r, const DrawItem& item) {
    SDL_Texture* tex = r.TextureOf(sprite);
    if (!tex) return;
    const GameObject& obj = gameObject();
    const View& view = r.view();
    Vec3 scale = obj.lossyScale();
    Vec2 size = sprite->Size();
    float ppu = view.pixelsPerUnit();
    float w = size.x * std::fabs(scale.x) * ppu;
    float h = size.y * std::fabs(scale.y) * ppu;
    if (w <= 0 || h <= 0) return;
    bool mirrorX = (scale.x < 0) != flipX;
    bool mirrorY = (scale.y < 0) != flipY;
    float px = mirrorX ? 1.0f - sprite->pivot.x : sprite->pivot.x;
    float py = mirrorY ? 1.0f - sprite->pivot.y : sprite->pivot.y;
    Vec2 pivotPx{px * w, (1.0f - py) * h};
    Vec2 at = view.WorldToScreen(obj.position());
    PixelRect dst{at.x - pivotPx.x, at.y - pivotPx.y, w, h};
    // World angles turn counter-clockwise with y up; on screen (y down) that
    // is SDL's clockwise angle negated.
    float angle = -obj.rotation().ZDegrees();
    Color c = color;
    c.a *= item.groupAlpha;
    r.DrawTexture(tex, nullptr, dst, angle, pivotPx, (mirrorX ? 1 : 0) | (mirrorY ? 2 : 0), c);
}

}  // namespace tidy
