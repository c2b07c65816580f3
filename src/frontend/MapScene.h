#pragma once
// The room map "Map": eight room cards (RoomCard, wired in roomCards), open
// up to PlayerProgress::lastLevel(); a card opens its room, and leaving for
// the home screen asks first. Sits on the scene's main camera object, where
// the back key's leaveMap arrives.
//
// A card's lock shows while the room is locked; its stars are full for rooms
// cleared in this run (below LastLevel), empty otherwise.
//
// An open room whose files are still on their way (the browser build fetches
// rooms after the start) shows the lock's shade without its icon, receding
// from the left as the bytes arrive; its card opens the room the moment
// all of it is there.
//
// With the option to remember opened rooms (PlayOptions::rememberRooms) the
// map also opens every room up to the stored "LastLevel", and leaving it
// keeps them open.

#include <array>

#include "content/RoomData.h"
#include "frontend/MenuScreen.h"
#include "tidy/engine.h"
#include "tidy/resources.h"

namespace tidy {

class RoomCard;

class MapScene : public Behaviour<MapScene, MenuScreen> {
public:
    static TypeInfo Table();

    Handle<GameObject> popUpAreYouSure;  // the leave confirmation (btnBackYes / btnBackNo)
    SpriteRef starOn, starOff;           // a card's stars: cleared / not yet
    std::array<Handle<RoomCard>, kRoomCount> roomCards;  // room n's card is roomCards[n - 1] (scene data)

    static constexpr int kRooms = kRoomCount;
    // Seconds from a room card to the room, and from the confirmed leave to home.
    static constexpr double kPlayRoomDelaySec = 0.3;
    static constexpr double kBackDelaySec = 0.8;

    // Input unblocked, the sound icon, the cards' interactable flags, locks
    // and stars.
    void Start() override;
    // Another instance saved: the sound icon, and rooms it opened when
    // opened rooms are remembered.
    void OnSettingsChangedOutside() override;

    // Enters room roomNo (1..8): click, CurrentRoom chosen, input blocked, "Room" kPlayRoomDelaySec
    // later. A number outside 1..8 is one log line and nothing else.
    void btnPlayClick(int roomNo);
    // Click, then the cross-promotion pop-up.
    void btnMoreGamesClick();
    // Click, then the leave confirmation.
    void btnBackClick();
    // leaveMap: btnBackClick.
    void OnBackKey(BackKeyAction action) override;
    // Click, then closes the leave confirmation.
    void btnBackNo();
    // Leaves: click, every room but the first locked again for the run
    // (Progress::ResetRooms) unless opened rooms are remembered, input blocked, the confirmation closed,
    // "Home" kBackDelaySec later.
    void btnBackYes();
    // Keeps the blocker up while leaving (a pop-up's close clears it).
    void Update() override;

    // Timed sequences: wait, then load "Room" / "Home".
    Task PlayRoom();
    Task Back();

private:
    // Set once a room or the home screen is on its way: the leave
    // confirmation's close animation clears the input blocker before the
    // load, so the buttons themselves must refuse from then on.
    bool leaving_ = false;
    bool roomsOnTheirWay_ = false;  // some open room's files have not all arrived

    void SetBlocking(bool on);
    void ShowCards();
    // The shade over each open card whose room is still on its way.
    void ShowRoomsOnTheirWay();
    // Raises LastLevel to the stored "LastLevel" (clamped to the map's rooms).
    void OpenStoredRooms();
};

}  // namespace tidy
