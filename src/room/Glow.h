#pragma once
// The one highlight glow of the room: an image that follows the item the
// player is working on and hides when there is none. With clear cues on it
// also draws an outline around the item that pulses, so the highlight does
// not rest on telling its colour from the room's.

#include "tidy/engine.h"

namespace tidy {

class Image;

class Glow : public Behaviour<Glow> {
public:
    static TypeInfo Table();

    Handle<Image> imgGlow;
    Handle<GameObject> activeItem;  // none (or destroyed) = idle

    // Name of the outline's object, a child of the glow made when first needed.
    static constexpr const char* kRingName = "GlowRing";
    static constexpr const char* kRingSprite = "sprites/ui/GlowRing";
    // The outline's size in canvas units at scale 1.
    static constexpr float kRingSizeUnits = 250;
    // One pulse: the outline grows from its smallest to its largest scale
    // and shrinks back in this time, and again for as long as it shows.
    static constexpr double kPulsePeriodSec = 0.8;
    static constexpr float kPulseMinScale = 0.8f;
    static constexpr float kPulseMaxScale = 1.1f;
    // The outline's scale `sinceStartSec` into its pulsing: smallest at 0,
    // largest half a period later (a cosine between the two).
    static float PulseScale(double sinceStartSec);

    void Start() override;
    // After every frame's updates, so it sees where the items ended up.
    void LateUpdate() override;

    // Timed sequence: the outline's pulse, one scale per frame, until the
    // glow goes idle (or the glow goes away, which ends it).
    Task Pulse();
    const TaskHandle& pulse() const { return pulse_; }

private:
    // Shows or hides the outline; its pulse runs while it shows.
    void ShowRing(bool on);
    // The outline's object, made on first use; null without its picture.
    GameObject* Ring();
    Handle<GameObject> ring_;
    TaskHandle pulse_;
    // The item whose options were read: the outline is decided when the
    // glow takes up an item, not every frame.
    Handle<GameObject> decidedFor_;
    bool ringWanted_ = false;
};

}  // namespace tidy
