#pragma once
// Sprite renderers: a picture at an object's world position, sized by the
// sprite's pixels per unit times the object's world scale.

#include <string>

#include "tidy/render.h"

namespace tidy {

// Draws `sprite` with its pivot on the object's world position. World size =
// Sprite::Size() * lossyScale; a negative scale mirrors, the world rotation
// about z turns it. The colour multiplies the picture; alpha blends.
class SpriteRenderer : public Behaviour<SpriteRenderer, Drawable> {
public:
    static TypeInfo Table();

    SpriteRef sprite;
    Color color = Color::White();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    bool OwnSortKey(const std::string*& layerName, int& order) const override;
    void Draw(Renderer& r, const DrawItem& item) override;
};

}  // namespace tidy
