#include "room/PlaceOutlines.h"

#include <algorithm>
#include <cmath>

#include "room/Glow.h"
#include "room/Item.h"
#include "state/PlayOptions.h"
#include "tidy/physics.h"
#include "tidy/resources.h"
#include "tidy/sprite.h"

namespace tidy {

TypeInfo PlaceOutlines::Table() {
    return MakeType<PlaceOutlines>("PlaceOutlines", Field("glow", &PlaceOutlines::glow), Field("places", &PlaceOutlines::places));
}

namespace {

// A place on the floor, world units: its centre and its full width and height.
struct Box {
    Vec2 centre, size;
};

Vec2 Abs(Vec2 v) { return {std::abs(v.x), std::abs(v.y)}; }

// What an object shows of itself: its picture, else its collider's box;
// nothing for an empty object such as an anchor.
bool OwnBox(const GameObject& o, Box& box) {
    const Vec3 scale = o.lossyScale();
    if (const auto* r = o.GetComponent<SpriteRenderer>(); r && r->sprite && r->enabled()) {
        const Vec2 size = Abs(Vec2{r->sprite->Size().x * scale.x, r->sprite->Size().y * scale.y});
        // The picture lies around its pivot, not its centre.
        const Vec2 pivotShift{(0.5f - r->sprite->pivot.x) * size.x, (0.5f - r->sprite->pivot.y) * size.y};
        box = {o.position().xy() + pivotShift, size};
        return true;
    }
    if (const auto* c = o.GetComponent<BoxCollider2D>()) {
        box = {c->WorldCenter(), Abs(Vec2{c->size.x * scale.x, c->size.y * scale.y})};
        return true;
    }
    return false;
}

}  // namespace

void PlaceOutlines::LateUpdate() {
    const Glow* g = glow.Get();
    GameObject* held = g ? g->activeItem.Get() : nullptr;
    const Item* item = held && !held->destroyed() ? held->GetComponent<Item>() : nullptr;
    if (!item || !item->Held()) {
        if (shownFor_) Hide();
        return;
    }
    // Decided when the thing is taken up: a place fills or frees only when
    // something is let go.
    if (shownFor_.Get() == held) return;
    shownFor_ = held->handle();
    if (PlayOptions::Current(engine()).showPlaces) Show(*item);
}

void PlaceOutlines::Show(const Item& item) {
    GameObject& held = item.gameObject();
    places.clear();
    for (GameObject* p : item.AcceptingPlaces()) places.emplace_back(p);
    Box heldBox{held.position().xy(), {1, 1}};
    OwnBox(held, heldBox);
    for (std::size_t i = 0; i < places.size(); ++i) {
        GameObject* outline = Outline(i);
        if (!outline) break;
        Box box{places[i]->position().xy(), heldBox.size};  // an anchor takes the thing's own size
        OwnBox(*places[i], box);
        const Vec2 half{box.size.x / 2 + kMarginWorld, box.size.y / 2 + kMarginWorld};
        const float corner = std::min(kCornerSizeWorld, kCornerShare * 2 * std::min(half.x, half.y));
        outline->SetPosition({box.centre.x, box.centre.y, 0});
        outline->SetActive(true);
        // The corners in child order: upper left, upper right, lower right,
        // lower left (mirrored so when made).
        for (std::size_t k = 0; k < 4; ++k) {
            GameObject* c = outline->child(k);
            const bool right = k == 1 || k == 2, low = k >= 2;
            const Vec2 s = c->GetComponent<SpriteRenderer>()->sprite->Size();
            c->SetLocalScale({corner / s.x, corner / s.y, 1});
            c->SetPosition({box.centre.x + (right ? 1 : -1) * (half.x - corner / 2),
                            box.centre.y + (low ? -1 : 1) * (half.y - corner / 2), 0});
        }
    }
    for (std::size_t i = places.size(); i < outlines_.size(); ++i)
        if (GameObject* o = outlines_[i].Get()) o->SetActive(false);
}

void PlaceOutlines::Hide() {
    shownFor_ = {};
    places.clear();
    for (const Handle<GameObject>& h : outlines_)
        if (GameObject* o = h.Get()) o->SetActive(false);
}

GameObject* PlaceOutlines::Outline(std::size_t i) {
    if (i < outlines_.size()) {
        if (GameObject* o = outlines_[i].Get()) return o;
    }
    SpriteRef picture = engine().resources().LoadSprite(kCornerSprite);
    if (!picture) return nullptr;  // the loader said which file is missing
    GameObject* outline = engine().CreateObject(kOutlineName);
    outline->SetParent(&gameObject(), false);
    // Each corner is the picture's upper left one, mirrored into place.
    struct Corner {
        const char* name;
        bool right, low;
    };
    for (const Corner& k : {Corner{"UpperLeft", false, false}, Corner{"UpperRight", true, false},
                            Corner{"LowerRight", true, true}, Corner{"LowerLeft", false, true}}) {
        GameObject* c = engine().CreateObject(k.name);
        c->SetParent(outline, false);
        auto* r = c->AddComponent<SpriteRenderer>();
        r->sprite = picture;
        r->flipX = k.right;
        r->flipY = k.low;
        r->sortingLayerName = kSortingLayer;
        r->sortingOrder = kSortingOrder;
    }
    outlines_.resize(std::max(outlines_.size(), i + 1));
    outlines_[i] = outline->handle();
    return outline;
}

}  // namespace tidy
