#pragma once
// The controller of the room scene, on the main camera object. One scene
// serves all eight rooms; selectedRoom says which to build.

#include <array>
#include <string>
#include <vector>

#include "content/ItemData.h"
#include "tidy/engine.h"
#include "tidy/resources.h"

namespace tidy {

class Animator;
class Button;
class CanvasGroup;
class Image;
class MenuManager;
class ParticlesController;
class SpriteRenderer;
class Text;

class RoomScene : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    // ---- set in the scene
    Handle<GameObject> PopUpCrossPromotion, PopUpPause, PopUpLevelCompleted, PopUpLevelFailed, PopUpWatchVideoForTime,
        PopUpVideoNotAvailable, PopUpWIN;
    Handle<MenuManager> menuManager;
    SpriteRef SoundOn, SoundOff;
    Handle<Image> BtnSoundIcon;
    Handle<Image> BtnMenuBG;
    Handle<Animator> animMoreOptionsMenu;
    Handle<CanvasGroup> BlockAll;
    Handle<CanvasGroup> HintBg;
    Handle<Image> LevelBg;
    Handle<Animator> animTasks;
    Handle<Text> txtAllTasks, txtCompletedTasks, txtHintsLeft;
    Handle<Image> imgHintsLeft;
    SpriteRef imgHintsLeftOff;
    std::vector<SpriteRef> hintsLeft;  // [0]: hints used up; [1..3]: badges
    Handle<Button> btnHintsLeft;
    std::int32_t videoBonusHints = 0;
    std::int32_t videoBonusTime = 0;
    std::vector<Handle<SpriteRenderer>> HintSprites;
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    bool bHintActivated = false;
    bool bVideoBonusHintActivated = false;
    std::string menuWatchVideoName;
    Handle<ParticlesController> psController;

    // ---- shared across the room's objects and across loads
    static bool bTaskAnim;
    static bool bPause;
    static bool bMoreOptionsMenu;
    static std::int32_t selectedRoom;
    static std::array<std::int32_t, 3> ToolActionsLeft;

    // Screen fitting: the room is scaled slightly with the screen's shape.
    void Awake() override;
    // The room's whole start-up.
    void Start() override;

    // Scale of the room for a screen of the given shape (16:9 gives 1).
    static float FitScale(float screenWidth, float screenHeight);
    // Vertical shift of the room picture in canvas units; rooms outside 1..8
    // have none (nullopt).
    static bool RoomShiftY(int room, float& y);

    // The room holds still for its first two seconds.
    Task WaitStart();

    // Delay between the last task and the level-completed (or win) pop-up.
    static constexpr double kEndDelaySec = 1.0;
    // Play goes on this long after the request to go on, so a closing
    // pop-up is out of the way first.
    static constexpr double kUnpauseDelaySec = 0.7;

    // ---- task progress and level end
    // Receives "TaskCompleted" (the finished item's world position): counts
    // the task with sound and particles; the last one clears the room.
    void TaskCompleted(Vec3 itemPos);
    // Timed sequence: stops the countdown, then after kEndDelaySec opens the
    // level-completed pop-up and unlocks the next room (room 8: the win pop-up).
    Task End();
    // Pop-up buttons; each asks for an interstitial and loads at once.
    void btnNextLevelClick();  // "Room" with the next room
    void btnReplayClick();     // "Room" with the same room
    void btnHomeClick();       // "Map"

    // Receives "OutOfTime" from the level timer: the room stops and the
    // level-failed pop-up opens.
    void OutOfTime();

    // Pause button and the back key's "btnPauseClick": pauses and opens the
    // pause pop-up, unless the room is already paused, teaching, animating a
    // task or cleared.
    void btnPauseClick();
    // Resume button of the pause pop-up: closes it; play goes on after
    // kUnpauseDelaySec.
    void btnResumeGameClick();
    // Timed sequence: bPause cleared after kUnpauseDelaySec.
    Task DelayPause();

private:
    void CreateTools();
    void CreateItems();
    void FadeOutHint2();
    GameObject* RoomAnchor(const std::string& containerRoot, const std::string& anchor) const;
    void ShowPopUp(const Handle<GameObject>& popUp);
    void ClosePopUp(const Handle<GameObject>& popUp);
    // What the three leaving buttons share: interstitial, (timer stopped),
    // click, input blocked, scene loaded at once.
    void LeaveRoom(const char* scene, bool stopTimer);
};

}  // namespace tidy
