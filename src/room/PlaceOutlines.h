#pragma once
// Show places: while the player holds a thing (a drag, or a tap that picked
// it up), every place that would take it if it were let go there now shows a
// soft outline: its free end anchor, its free alternative anchors, the holder
// it goes into, the bin for rubbish. The outline is four corners of a white
// band on a dark one (as the glow's clear-cues outline), so it reads on a
// pale floor and a dark one, and in grey. The outlines go when the thing is
// dropped or goes back; with the option off none is ever made.

#include <vector>

#include "tidy/engine.h"

namespace tidy {

class Glow;
class Item;

class PlaceOutlines : public Behaviour<PlaceOutlines> {
public:
    static TypeInfo Table();

    // The room's glow (set in the scene): the item it follows is the one
    // held, when that item is held at all.
    Handle<Glow> glow;
    // The places outlined now: none while nothing is held or the option is
    // off. Read by the dump.
    std::vector<Handle<GameObject>> places;

    static constexpr const char* kCornerSprite = "sprites/ui/PlaceCorner";
    // Name of one place's outline (a child of this object, with four corners).
    static constexpr const char* kOutlineName = "PlaceOutline";
    // A corner's side and the outline's room around its place, world units;
    // a corner is never more than kCornerShare of the outline's shorter side.
    static constexpr float kCornerSizeWorld = 0.34f;
    static constexpr float kCornerShare = 0.4f;
    static constexpr float kMarginWorld = 0.08f;
    // Drawn above the room's things and below the thing held (on "MOVE").
    static constexpr const char* kSortingLayer = "HintBG";
    static constexpr int kSortingOrder = 100;

    // After every frame's updates: the outlines follow what is held now.
    void LateUpdate() override;

private:
    // Outlines every place of `places` around where `held` would go.
    void Show(const Item& item);
    void Hide();
    // The outline object for the i-th place, made when first needed; null
    // without its picture.
    GameObject* Outline(std::size_t i);
    std::vector<Handle<GameObject>> outlines_;
    Handle<GameObject> shownFor_;  // the item the places were worked out for
};

}  // namespace tidy
