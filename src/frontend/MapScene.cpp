#include "frontend/MapScene.h"

#include <string>

#include "content/RoomData.h"
#include "frontend/MenuScreen.h"
#include "frontend/MenuManager.h"
#include "frontend/RoomCard.h"
#include "state/GameData.h"
#include "state/PlayOptions.h"
#include "state/SceneWiring.h"
#include "tidy/button.h"
#include "tidy/log.h"
#include "tidy/settings.h"
#include "state/GameState.h"
#include "state/StoreKeys.h"

namespace tidy {

TypeInfo MapScene::Table() {
    return MakeType<MapScene>(
        "MapScene", Base(MenuScreen::StaticType()), Field("PopUpAreYouSure", &MapScene::popUpAreYouSure),
        Field("roomCards", &MapScene::roomCards),
        Field("StarOn", &MapScene::starOn), Field("StarOff", &MapScene::starOff),
        Op("btnPlayClick", &MapScene::btnPlayClick), Op("btnMoreGamesClick", &MapScene::btnMoreGamesClick),
        Op("btnBackClick", &MapScene::btnBackClick), Op("btnBackNo", &MapScene::btnBackNo),
        Op("btnBackYes", &MapScene::btnBackYes),
        Seq("PlayRoom", &MapScene::PlayRoom), Seq("Back", &MapScene::Back));
}

void MapScene::Start() {
    ReportUnwired(*this, roomCards);
    Blocker();
    SetBlocking(false);
    ShowSoundIcon();
    if (PlayOptions::Current(engine()).rememberRooms) OpenStoredRooms();
    ShowCards();
}

void MapScene::OnSettingsChangedOutside() {
    MenuScreen::OnSettingsChangedOutside();
    if (leaving_ || !PlayOptions::Current(engine()).rememberRooms) return;
    OpenStoredRooms();
    ShowCards();
}

void MapScene::OpenStoredRooms() {
    int stored = engine().settings().GetInt(store_keys::kLastLevel, 1);
    if (stored < 1 || stored > kRooms) {
        LogWarning("MapScene: \"LastLevel\" holds " + std::to_string(stored) + ", outside 1.." + std::to_string(kRooms) +
                   "; taken as " + std::to_string(stored < 1 ? 1 : kRooms));
        stored = stored < 1 ? 1 : kRooms;
    }
    StateOf<PlayerProgress>(engine()).OpenRoomsUpTo(stored);
}

void MapScene::ShowCards() {
    const std::int32_t lastLevel = StateOf<PlayerProgress>(engine()).lastLevel();
    for (int n = 1; n <= kRooms; ++n) {
        // Rooms below LastLevel were cleared in this run: LastLevel only
        // grows by clearing the room below it.
        if (RoomCard* card = roomCards[static_cast<std::size_t>(n - 1)].Get()) card->Show(n <= lastLevel, n < lastLevel, starOn, starOff);
    }
    ShowRoomsOnTheirWay();
}

void MapScene::ShowRoomsOnTheirWay() {
    const std::int32_t lastLevel = StateOf<PlayerProgress>(engine()).lastLevel();
    roomsOnTheirWay_ = false;
    for (int n = 1; n <= kRooms && n <= lastLevel; ++n) {
        RoomCard* card = roomCards[static_cast<std::size_t>(n - 1)].Get();
        if (!card) continue;
        const PackageProgress content = RoomContentProgress(engine().resources(), n);
        card->ShowArrival(content);
        roomsOnTheirWay_ = roomsOnTheirWay_ || !content.here;
    }
}

void MapScene::SetBlocking(bool on) {
    if (CanvasGroup* g = blockAll.Get()) g->blocksRaycasts = on;
}

void MapScene::btnPlayClick(int roomNo) {
    if (roomNo < 1 || roomNo > kRooms) {
        LogError("MapScene: no room " + std::to_string(roomNo) + "; the map stays");
        return;
    }
    if (leaving_) return;
    leaving_ = true;
    ClickSound();
    StateOf<CurrentRoom>(engine()).Choose(roomNo);
    StartCoroutine(PlayRoom());
    SetBlocking(true);
}

Task MapScene::PlayRoom() {
    co_await WaitSeconds(kPlayRoomDelaySec, Clock::real);
    // Never half a room: one still on its way opens the moment it is all here.
    while (!ChosenRoomHere(engine())) co_await WaitNextFrame();
    // A missing room scene would leave the map blocked for good.
    if (!LoadScreen(engine(), Screen::room)) {
        leaving_ = false;
        SetBlocking(false);
    }
}

void MapScene::btnMoreGamesClick() {
    if (leaving_) return;
    ClickThenShow(popUpCrossPromotion.Get(), "cross-promotion pop-up");
}

void MapScene::OnBackKey(BackKeyAction action) {
    if (action == BackKeyAction::leaveMap) btnBackClick();
}

void MapScene::btnBackClick() {
    if (leaving_) return;
    ClickThenShow(popUpAreYouSure.Get(), "leave confirmation");
}

void MapScene::btnBackNo() {
    ClickSound();
    CloseShownPopUp(popUpAreYouSure.Get());
}

void MapScene::btnBackYes() {
    if (leaving_) return;
    leaving_ = true;
    ClickSound();
    // Kept rooms stay open; otherwise the next visit starts from room 1.
    if (!PlayOptions::Current(engine()).rememberRooms) StateOf<PlayerProgress>(engine()).ResetRooms();
    SetBlocking(true);
    CloseShownPopUp(popUpAreYouSure.Get());
    StartCoroutine(Back());
}

Task MapScene::Back() {
    co_await WaitSeconds(kBackDelaySec, Clock::real);
    if (!LoadScreen(engine(), Screen::home)) {
        leaving_ = false;
        SetBlocking(false);
    }
}

void MapScene::Update() {
    if (leaving_) SetBlocking(true);
    if (roomsOnTheirWay_) ShowRoomsOnTheirWay();
}

}  // namespace tidy
