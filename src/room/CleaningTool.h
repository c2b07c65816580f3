#pragma once
// A cleaning tool in its slot: dragged over dirt it wipes every piece of
// its kind under it, flies onto the dirt, plays its cleaning motion and flies
// home. Each slot has a budget of dirt; a tool that has spent it is used up.

#include <array>
#include <vector>

#include "content/ItemData.h"
#include "tidy/engine.h"

namespace tidy {

class Collider2D;
class Image;

struct PointerEvent;

class CleaningTool : public Behaviour<CleaningTool> {
public:
    static TypeInfo Table();

    ToolType toolType = ToolType::none;
    Vec3 startPosition;  // world, home in the slot
    bool usedUp = false;  // used up: the slot's budget reached 0
    bool dragging = false;        // in the player's hand (the tutorial reads it)
    Handle<GameObject> startParent;       // the slot (home parent)
    Handle<GameObject> activeToolParent;  // parent while dragged (given by the room)
    Handle<Image> spentMark;              // shown over the slot once used up (given by the room)
    float x = 0, y = 0;  // last pointer position on screen during a drag
    Vec3 diffPos;        // grab offset, world
    std::int32_t toolSlot = 0;  // slot 1..3, set by the room set-up
    bool movingBack = false;

    // The tools of a room, slot 1 first: [duster, brush, sponge] for rooms
    // 1..8, three `none` for any other number.
    static std::array<ToolType, 3> ReturnRoomTools(int room);

    // Takes its place in the slot and remembers home.
    void Start() override;
    // A tool held when time runs out flies back; a spent tool's mark
    // follows the option while the settings may change it.
    void Update() override;

    bool WantsPointerEvents() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    // The stroke: wipes the dirt of this slot under the tool, or flies back
    // with the error sound when there is none.
    void OnEndDrag(const PointerEvent& e) override;

    // With clear cues on, a used-up tool shows this mark over its slot's
    // "spent" picture once it is home: a child of the slot's holder, made
    // when first needed.
    static constexpr const char* kDoneMarkName = "toolDoneMark";
    static constexpr const char* kDoneMarkSprite = "sprites/ui/CueCheck";
    // Where the mark sits in the slot (canvas units from its centre) and its
    // size: over the corner where the spent picture has its small tick.
    static constexpr float kDoneMarkOffsetUnits = 28;
    static constexpr float kDoneMarkSizeUnits = 104;

    // Sends the tool home (the tutorial, after showing the stroke).
    void StartMoveBack();

    // Flies onto the dirt at targetWorld, cleans, flies home.
    Task CleanAndMoveBack(Vec3 targetWorld);
    // Flies home; a second return while one runs does nothing.
    Task MoveBack();

private:
    void FollowPointer(Vec2 screenPx);
    // A grab while a tool is at work or on its way home: the refused sound,
    // and with clear cues a tool resting in its slot shakes there.
    void RefuseWhileBusy();
    Task ShakeInSlot();
    bool shakingInSlot_ = false;
    // The slot's mask and picture; off while the tool flies, so it isn't
    // clipped to the slot on its way.
    void ShowSlot(bool on);
    // Puts the tool back under its slot before the flight home.
    void LeaveForHome();
    // Lands home: in the slot again, and the slot free for the next tool.
    void ArriveHome();
    // Wipes every dirt item hit, each from this slot's budget; the slot is
    // used up at 0. Returns where the last one lies (where the tool flies).
    Vec3 WipeAll(const std::vector<Collider2D*>& hits);
    // The tool's own cleaning motion (sponge, brush or duster).
    void PlayCleaningMotion();
    // Home with its work done: the slot's "spent" picture, and the mark
    // when clear cues are on.
    void ShowSpent();
    // The mark shown or hidden as the option says now.
    void SyncDoneMark();
    GameObject* DoneMark();  // null without a slot holder or a picture
    Handle<GameObject> doneMark_;
    bool spentShown_ = false;
    bool menuWasOpen_ = false;
    bool shakeBeforeReturn_ = false;  // the next MoveBack shakes first
};

}  // namespace tidy
