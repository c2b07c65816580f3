#pragma once
// The room's set-up, on the main camera object: one scene serves all eight
// rooms, and the game state's room number says which to build. It fits the
// room to the screen, shows the room's background, creates the tools and one
// item per record of the room's table, prepares the hint pictures and holds
// the room still for its first two seconds. The other concerns of the room
// sit beside it on the same object: TaskProgress, GameTimer and ExtraTime,
// VideoRequests, Hints, PauseMenu and the Tutorial.

#include <array>
#include <string>

#include "content/ItemData.h"
#include "tidy/engine.h"

namespace tidy {

class CanvasGroup;
class Collider2D;
class Glow;
class Hints;
class Image;
class Item;
class Text;

class RoomScene : public Behaviour<RoomScene> {
public:
    static TypeInfo Table();

    // ---- set in the scene
    Handle<CanvasGroup> hintBackground;  // the hint overlay, a copy of the room's background
    Handle<Image> levelBackground;       // the room's background picture
    Handle<Text> txtAllTasks;    // the number of tasks of the room
    Handle<Image> hintPicture;           // the hint overlay's copy of the background picture
    Handle<Collider2D> trash;            // where rubbish goes
    Handle<GameObject> topLeftBorder;    // its position is the upper and left limit of item drags
    Handle<Glow> glow;                   // the highlight the items light up while held
    Handle<GameObject> activeTool;       // parent of a tool while it is dragged
    std::array<Handle<GameObject>, 3> toolSlots;    // where each slot's tool lives (a mask)
    std::array<Handle<Image>, 3> toolSpentMarks;    // shown over a slot whose tool is used up
    // The room's tool per slot, from its tool list.
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    // The item picked up by a tap (tap-to-place), until it is placed or put
    // back; none otherwise.
    Handle<GameObject> tapHeldItem;

    // The room holds still this long after it starts.
    static constexpr double kStartHoldSec = 2.0;

    // Screen fitting: the room is scaled slightly with the screen's shape.
    void Awake() override;
    // On a desktop the shape changes (fullscreen, a resized window): the
    // fit follows it.
    void LateUpdate() override;
    // The room's whole start-up.
    void Start() override;

    // Scale of the room for a screen of the given shape (16:9 gives 1).
    static float FitScale(float screenWidth, float screenHeight);
    // Resource path of room n's background picture.
    static std::string BackgroundPath(int room) { return "BGCompressed/Room" + std::to_string(room); }

    // Timed sequence: the room holds still for kStartHoldSec.
    Task WaitStart();

private:
    void FitToScreen();
    Vec2 fittedFor_;  // screen size in pixels the room was last fitted to
    // The tutorial runs when it is due, else it is removed.
    void DecideTutorial();
    // Background pictures, the current room's decorations only, the room
    // picture shifted by shiftY canvas units.
    void ShowRoomBackground(float shiftY);
    void CreateTools();
    void CreateItems();
    // One item of the room from its table record (key: "name" or "name*n").
    void CreateItem(const std::string& key, const ItemData& record, Hints* hints);
    // The item under one of its start anchors, picked at random; null when
    // the record names none that exists.
    GameObject* PlaceAtStartAnchor(GameObject& item, const std::string& key, const ItemData& record);
    void ConfigureItem(Item& it, const ItemData& record, const std::string& key);
    // Dirt goes on the physics layer of every slot whose tool wipes it, and
    // counts in that slot's budget.
    void AssignToolLayers(GameObject& item, const ItemData& record, GameObject* startAnchor);
    // The finished look of a hinted item, under the hint overlay's twin of
    // its anchor.
    void CreateHintPicture(const GameObject& item, const Item* it, const ItemData& record, GameObject* startAnchor,
                           Hints* hints);
    GameObject* RoomAnchor(const std::string& containerRoot, const std::string& anchor) const;
};

}  // namespace tidy
