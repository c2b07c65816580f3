#pragma once
// One task of a room: a scattered item, a crooked picture, a door to close,
// dirt to wipe. Created by the room set-up from its record; tapped, dragged
// and dropped by the player, wiped by the cleaning tools.

#include <cstdint>
#include <string>
#include <vector>

#include "content/ItemData.h"
#include "tidy/engine.h"

namespace tidy {

class Glow;
class RectTransform;
class RoomScene;
class SoundManager;
struct PointerEvent;

// ---- pieces items and tools share

// Fraction a glide adds per step: ten steps of an item's snap or of a return
// home add up to exactly 1.0f.
inline constexpr float kGlideFraction = 0.099999994f;
// Fraction a tool's approach to its dirt adds per step (six steps).
inline constexpr float kApproachFraction = 0.19999999f;
// Wait after every glide step.
inline constexpr double kGlideStepSec = 0.02;

// One glide step: raises `fraction` by `step` and moves obj that fraction of
// the remaining way to `targetWorld` (clamped, so the step that passes 1
// lands on the target). True once the fraction has reached 1.
bool GlideStep(GameObject& obj, Vec3 targetWorld, float& fraction, float step);

// A refused drop shakes side to side before it flies back (clear cues), the
// same for every way of refusing: kShakeSteps sideways positions,
// kShakeStepSec apart, then back where it was dropped.
inline constexpr int kShakeSteps = 6;
inline constexpr double kShakeStepSec = 0.04;
inline constexpr float kShakeAmplitude = 0.15f;  // world units

// Sideways offset (world units) of shake step `step`, 0 to kShakeSteps - 1:
// right, left, right, left..., each pair smaller than the one before.
float ShakeOffsetX(int step);

// One shake step: moves obj to the offset of `step` from `origin` and counts
// the step; after the last one puts it back on `origin`. True while a step
// was taken (wait kShakeStepSec after it), false once the shake is over.
bool ShakeStep(GameObject& obj, Vec3 origin, int& step);

// A screen point (pixels, top-left origin) at `depth` in front of the main
// camera, in world units. Without a camera: the origin, after one log line.
Vec3 ScreenToWorld(Engine& engine, Vec2 screenPx, float depth);

// The grab of an item or a tool picked up with the pointer at pointerPx:
// where the pointer took it, as the world offset (z 0) from the pointer to
// the held object, so that the point taken stays under the finger while it
// is carried instead of the object jumping onto the finger.
Vec3 GrabOffset(Engine& engine, const GameObject& held, Vec2 pointerPx);
// Where an object grabbed at grabOffset stands with the pointer at pointerPx.
Vec3 HeldAt(Engine& engine, Vec2 pointerPx, Vec3 grabOffset);

// Asks the shared sound manager for one sound, when there is a manager.
void RequestSound(Engine& engine, void (SoundManager::*play)());

// ---- the item

class Item : public Behaviour<Item> {
public:
    static TypeInfo Table();

    bool taskCompleted = false;  // done or completing: no more taps and drags
    ItemActionType itemActionType = ItemActionType::rotate;
    float startRotation = 0;  // degrees about z
    float endRotation = 0;    // degrees about z
    float endScaleFactor = 1;
    bool dragging = false;
    Vec3 startPosition;  // world; where a refused drop returns to
    Handle<GameObject> endPosition;
    Handle<Glow> glow;  // the room's highlight, lit while this item is held (given by the room)
    float snapItemOffset = 1.13f;  // world units; a drop must be closer than this
    float x = 0, y = 0;  // last pointer position on screen during a drag
    Vec3 diffPos;        // grab offset, world
    std::int32_t sortingOrder = 0;  // renderer's order as created
    std::string itemHolder;
    bool destroyWithItemHolder = false;
    std::vector<std::string> dependentItems;  // names that must be in it (or under it) first
    std::vector<std::string> containedItems;  // the name of each item placed into this holder
    std::vector<Handle<GameObject>> alternativeEndPositions;
    std::vector<std::string> alternativePrefabsName;  // one template per alternative anchor, same order
    std::string selectedAltPrefabName;
    bool movingBack = false;
    bool rotated = false;

    void Awake() override;
    // An item held when time runs out flies back; one held by a tap goes
    // where the next tap lifts off.
    void Update() override;

    bool WantsPointerEvents() const override { return true; }
    // The tap: rotate, close (change sprite) or erase, behind all guards.
    void OnPointerClick(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    // The drop: snap onto a free anchor, into the trash, or fly back.
    void OnEndDrag(const PointerEvent& e) override;

    // Turns the item to its end rotation; only the first call counts.
    void Rotate();
    // Replaces the item by its "_B" form at its end anchor once every
    // dependent item is in it; otherwise the error sound and no change.
    void ChangeSprite();
    // Fades the item out with its children once every dependent item is
    // among them; otherwise the error sound and no change.
    void EraseSprite();
    // A cleaning tool wiped this dirt: it fades out and reports, once.
    void FadeOutUnderTool();
    // Held by the player now: dragged, or picked up by a tap.
    bool Held() const { return dragging || heldByTap_; }
    // Where a drop would be accepted now if it were close enough: the free
    // end anchor with the holder it names (only while that holder is
    // there), each free alternative anchor, the bin for rubbish. Empty for
    // things that are not carried.
    std::vector<GameObject*> AcceptingPlaces() const;

    // Points the room's glow at this item, or at nothing.
    void SetGlow();
    void ReleaseGlow();

    // Timed sequences. The two with two arguments are started by call.
    Task RotateSprite(float waitTime, float rotateTime);
    Task FadeOutSprite(float waitTime, float fadeTime);
    // Removes a replaced item (and whatever was put into it) half a second on.
    Task RemoveReplacedItem();
    // Glides onto endPosition, reports, and settles there or in the holder.
    Task SnapToPosition();
    // Glides back to startPosition after a refused drop.
    Task MoveBack();

private:
    void LastTaskRule();
    void ReportTaskCompleted();
    bool ContentsPresent() const;  // every dependent name in containedItems
    bool ChildrenPresent() const;  // every dependent name a direct child
    // An anchor takes one thing: it is free while it has no child.
    static bool AnchorFree(const GameObject* anchor);
    bool AnchorAccepts(const GameObject* anchor) const;
    // The holder the item goes into, when it names one and it is there.
    GameObject* Holder() const;
    // The drop at the item's position: a drag's end, or a tap's place.
    void Drop();
    void DropOnAnchors();
    // Above the room with its glow, as while dragged.
    void Lift();
    // Tap-to-place: the tap picked this item up, put it back, or is where
    // the held item goes; false when it is an ordinary tap.
    bool TapToPlaceClick();
    void PlaceByTap(Vec2 screenPx);
    RoomScene* Room() const;
    // No longer held by a tap (the room's record too).
    void EndTapHold();
    bool heldByTap_ = false;
    std::int64_t tapPickUpFrame_ = -1;
    // Puts a placed object (the item or its replacement) into the holder.
    void EnterHolder(GameObject& placed);
    void MakeScenery(GameObject& obj);
    // A placed item that changes form: its finished form's new object (from
    // its "_B" or chosen alternative template); null for other items.
    GameObject* FinishedForm();
    // The finished form takes the placed item's place, and the item goes.
    void GiveWayTo(GameObject& replacement, GameObject* anchor);
    void RestoreSorting();
    std::string FinishedName() const;  // the name with "_A" -> "_B"
    // A refused drop: the error sound and the flight back, after a shake
    // when clear cues are on.
    void Refuse();
    bool shakeBeforeReturn_ = false;  // the next MoveBack shakes first
};

}  // namespace tidy
