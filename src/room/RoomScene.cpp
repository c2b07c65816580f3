#include "room/RoomScene.h"

#include <cmath>
#include <sstream>

#include "ads/AdsManager.h"
#include "content/ItemsData.h"
#include "content/RoomData.h"
#include "frontend/EscapeButtonManager.h"
#include "frontend/MenuManager.h"
#include "frontend/SettingsMenu.h"
#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/ParticlesController.h"
#include "room/Tutorial.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "tidy/animator.h"
#include "tidy/button.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/GameState.h"

namespace tidy {


const TypeInfo& RoomScene::StaticType() {
    static const TypeInfo info = MakeType<RoomScene>(
        "RoomScene", Field("PopUpCrossPromotion", &RoomScene::PopUpCrossPromotion), Field("PopUpPause", &RoomScene::PopUpPause),
        Field("PopUpLevelCompleted", &RoomScene::PopUpLevelCompleted), Field("PopUpLevelFailed", &RoomScene::PopUpLevelFailed),
        Field("PopUpWatchVideoForTime", &RoomScene::PopUpWatchVideoForTime),
        Field("PopUpVideoNotAvailable", &RoomScene::PopUpVideoNotAvailable), Field("PopUpWIN", &RoomScene::PopUpWIN),
        Field("PopUpSettings", &RoomScene::PopUpSettings),
        Field("menuManager", &RoomScene::menuManager), Field("SoundOn", &RoomScene::SoundOn),
        Field("SoundOff", &RoomScene::SoundOff), Field("BtnSoundIcon", &RoomScene::BtnSoundIcon),
        Field("BtnMenuBG", &RoomScene::BtnMenuBG), Field("animMoreOptionsMenu", &RoomScene::animMoreOptionsMenu),
        Field("BlockAll", &RoomScene::BlockAll), Field("HintBg", &RoomScene::HintBg), Field("LevelBg", &RoomScene::LevelBg),
        Field("animTasks", &RoomScene::animTasks), Field("txtAllTasks", &RoomScene::txtAllTasks),
        Field("txtCompletedTasks", &RoomScene::txtCompletedTasks), Field("txtHintsLeft", &RoomScene::txtHintsLeft),
        Field("imgHintsLeft", &RoomScene::imgHintsLeft), Field("imgHintsLeftOff", &RoomScene::imgHintsLeftOff),
        Field("hintsLeft", &RoomScene::hintsLeft), Field("btnHintsLeft", &RoomScene::btnHintsLeft),
        Field("videoBonusHints", &RoomScene::videoBonusHints), Field("videoBonusTime", &RoomScene::videoBonusTime),
        Field("HintSprites", &RoomScene::HintSprites), Field("tools", &RoomScene::tools),
        Field("bHintActivated", &RoomScene::bHintActivated), Field("bVideoBonusHintActivated", &RoomScene::bVideoBonusHintActivated),
        Field("menuWatchVideoName", &RoomScene::menuWatchVideoName), Field("psController", &RoomScene::psController),
        Seq("WaitStart", &RoomScene::WaitStart), Op("TaskCompleted", &RoomScene::TaskCompleted), Seq("End", &RoomScene::End),
        Op("btnNextLevelClick", &RoomScene::btnNextLevelClick), Op("btnReplayClick", &RoomScene::btnReplayClick),
        Op("btnHomeClick", &RoomScene::btnHomeClick), Op("OutOfTime", &RoomScene::OutOfTime),
        Op("btnWatchVideoTime", &RoomScene::btnWatchVideoTime), Op("btnTimeNoThanksClick", &RoomScene::btnTimeNoThanksClick),
        Op("btnClosePopUpVideoNotAvailable", &RoomScene::btnClosePopUpVideoNotAvailable),
        Op("FinishWatchingVideo", &RoomScene::FinishWatchingVideo),
        Op("FinishWatchingVideoError", &RoomScene::FinishWatchingVideoError), Seq("TimeNoThanks", &RoomScene::TimeNoThanks),
        Seq("ErrorWatchVideoUnblock", &RoomScene::ErrorWatchVideoUnblock),
        Seq("DelayErrorMessage", &RoomScene::DelayErrorMessage), Seq("CloseHintError", &RoomScene::CloseHintError),
        Op("ShowHint", &RoomScene::ShowHint), Seq("FadeInHint", &RoomScene::FadeInHint),
        Seq("FadeOutHint", &RoomScene::FadeOutHint), Op("btnPauseClick", &RoomScene::btnPauseClick),
        Op("btnResumeGameClick", &RoomScene::btnResumeGameClick), Op("btnMenuClick", &RoomScene::btnMenuClick),
        Op("btnSoundClick", &RoomScene::btnSoundClick), Op("btnMoreAppsClick", &RoomScene::btnMoreAppsClick),
        Op("btnCloseMoreAppsClick", &RoomScene::btnCloseMoreAppsClick),
        Op("btnSettingsClick", &RoomScene::btnSettingsClick), Op("btnCloseSettingsClick", &RoomScene::btnCloseSettingsClick),
        Op("SettingsClosed", &RoomScene::SettingsClosed), Op("ClickSound", &RoomScene::ClickSound),
        Seq("DelayPause", &RoomScene::DelayPause), Seq("AutoHideMoreOptionsMenu", &RoomScene::AutoHideMoreOptionsMenu), Static("bTaskAnim", &GameState::room, &RoomState::taskAnimating), Static("bPause", &GameState::room, &RoomState::paused),
        Static("bMoreOptionsMenu", &GameState::room, &RoomState::moreOptionsOpen), Static("selectedRoom", &GameState::room, &RoomState::number),
        Static("ToolActionsLeft", &GameState::room, &RoomState::toolActionsLeft));
    return info;
}

namespace {
std::vector<std::string> Split(const std::string& s, char sep, bool dropEmpty) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        if (!dropEmpty || !part.empty()) out.push_back(part);
    if (!dropEmpty && !s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}
}  // namespace

float RoomScene::FitScale(float screenWidth, float screenHeight) {
    float r = screenWidth / screenHeight;
    return 1.0f + (1.7777778f - r) * -0.07f;
}

void RoomScene::Awake() {
    GameStateOf(engine()).room.taskAnimating = false;
    FitToScreen();
}

void RoomScene::LateUpdate() {
    if (engine().renderer().screenSize() != fittedFor_) FitToScreen();
}

void RoomScene::FitToScreen() {
    Vec2 screen = engine().renderer().screenSize();
    fittedFor_ = screen;
    float d = FitScale(screen.x, screen.y);
    if (Image* bg = LevelBg.Get())
        if (GameObject* container = bg->gameObject().parent()) container->SetLocalScale({d, d, d});
    if (CanvasGroup* hint = HintBg.Get()) hint->gameObject().SetLocalScale({d, d, d});
}

GameObject* RoomScene::RoomAnchor(const std::string& containerRoot, const std::string& anchor) const {
    return engine().Find(containerRoot + "/Room" + std::to_string(GameStateOf(engine()).room.number) + "/" + anchor);
}

void RoomScene::Start() {
    // A room whose data file is missing or bad is not built at all: the
    // player is back on the map, and the log says which file and record.
    const RoomData* roomData = RoomCatalogueOf(engine()).Open(GameStateOf(engine()).room.number);
    GameStateOf(engine()).room.data = roomData;
    if (!roomData) {
        engine().LoadScene("Map");
        return;
    }
    GameStateOf(engine()).soundAndAds.videoReady = false;
    GameStateOf(engine()).soundAndAds.videoStarted = false;
    engine().input().multiTouchEnabled = false;
    if (Image* icon = BtnSoundIcon.Get()) icon->sprite = GameStateOf(engine()).soundAndAds.soundOn != 0 ? SoundOn : SoundOff;
    GameStateOf(engine()).room.moreOptionsOpen = false;
    LoadTutorialProgress(GameStateOf(engine()), engine().settings());

    Tutorial* tutorial = GetComponent<Tutorial>();
    if (GameStateOf(engine()).progress.tutorialShown == 0 || GameStateOf(engine()).progress.testTutorial) {
        if (tutorial) tutorial->SetEnabled(true);
        GameStateOf(engine()).tutorial.active = true;
    } else {
        if (tutorial) tutorial->DestroyTut();
        GameStateOf(engine()).tutorial.active = false;
    }

    CanvasGroup* hintBg = HintBg.Get();
    if (hintBg) hintBg->gameObject().SetActive(true);
    GameStateOf(engine()).room.toolActionsLeft = {0, 0, 0};
    GameStateOf(engine()).room.totalTasks = 0;
    GameStateOf(engine()).room.completedTasks = 0;
    GameStateOf(engine()).room.paused = true;
    StartCoroutine("WaitStart");
    StartRoomCounters(GameStateOf(engine()).room);

    if (Text* t = txtCompletedTasks.Get()) t->text = "0";
    if (Image* badge = imgHintsLeft.Get())
        if (GameStateOf(engine()).room.hintsLeft >= 0 && GameStateOf(engine()).room.hintsLeft < static_cast<int>(hintsLeft.size()))
            badge->sprite = hintsLeft[static_cast<std::size_t>(GameStateOf(engine()).room.hintsLeft)];

    const std::string roomName = "Room" + std::to_string(GameStateOf(engine()).room.number);
    SpriteRef background = engine().resources().LoadSprite(BackgroundPath(GameStateOf(engine()).room.number));
    GameObject* hintRoot = hintBg ? &hintBg->gameObject() : nullptr;
    Image* levelBg = LevelBg.Get();
    Image* hintPicture = nullptr;
    if (hintRoot)
        if (GameObject* bg = hintRoot->Find("BG"))
            if ((hintPicture = bg->GetComponent<Image>())) {
                hintPicture->sprite = background;
                hintPicture->SetEnabled(true);
            }
    if (levelBg) levelBg->sprite = background;

    // Only the current room's decorations and anchors stay.
    auto keepRoom = [&](GameObject* container) {
        if (!container) return;
        const auto& kids = container->children();
        for (std::size_t i = kids.size(); i-- > 0;) {
            GameObject* c = kids[i];
            if (c->name() == roomName || c->name() == "BG") c->SetActive(true);
            else engine().Destroy(c);
        }
    };
    keepRoom(hintRoot);
    keepRoom(levelBg ? levelBg->gameObject().parent() : nullptr);

    if (levelBg)
        if (auto* rt = levelBg->GetComponent<RectTransform>()) rt->anchoredPosition = {0, roomData->shiftY};
    if (hintPicture)
        if (auto* rt = hintPicture->GetComponent<RectTransform>()) rt->anchoredPosition = {0, roomData->shiftY};

    for (GameObject* anchor : engine().FindGameObjectsWithTag("ANCHOR"))
        for (GameObject* child : anchor->children()) engine().Destroy(child);

    CreateTools();
    CreateItems();
}

void RoomScene::CreateTools() {
    tools = CleaningTool::ReturnRoomTools(GameStateOf(engine()).room.number);
    static const char* kTemplates[3] = {"Prefabs/Tools/Duster", "Prefabs/Tools/Brush", "Prefabs/Tools/Sponge"};
    static const char* kSlots[3] = {"Tool01Mask", "Tool02Mask", "Tool03Mask"};
    for (int k = 1; k <= 3; ++k) {
        GameObject* tool = engine().Instantiate(kTemplates[k - 1]);
        GameObject* slot = engine().Find(kSlots[k - 1]);
        if (!tool) continue;
        if (slot) tool->SetParent(slot, true);
        tool->SetLocalScale({1, 1, 1});
        if (auto* ct = tool->GetComponent<CleaningTool>()) ct->ToolNo = k;
    }
}

void RoomScene::CreateItems() {
    HintSprites.clear();
    if (GameObject* border = engine().Find("TopLeftBorder")) {
        Vec3 p = border->position();
        GameStateOf(engine()).handling.topBorderY = p.y;
        GameStateOf(engine()).handling.leftBorderX = p.x;
    }
    const std::string room = std::to_string(GameStateOf(engine()).room.number);
    const std::string itemsPath = "Items/Room" + room + "/";

    for (const auto& [key, record] : GameStateOf(engine()).room.data->items) {
        GameStateOf(engine()).room.totalTasks += 1;
        std::string name = key.substr(0, key.find('*'));
        LogInfo(name);
        GameObject* item = engine().Instantiate(itemsPath + name);
        if (!item) continue;  // the template's absence is already logged

        std::vector<std::string> starts = Split(record.START_POS_ANCHORS, ';', false);
        int pick = engine().RandomRange(0, static_cast<int>(starts.size()));
        GameObject* startAnchor = starts.empty() ? nullptr : RoomAnchor("ImageBG", starts[static_cast<std::size_t>(pick)]);
        if (!startAnchor) {
            LogError("Item \"" + key + "\" of room " + room + ": no start anchor \"" + record.START_POS_ANCHORS + "\"");
        } else {
            item->SetParent(startAnchor, true);
            startAnchor->SetLocalScale({1, 1, 1});
        }
        item->SetLocalPosition({0, 0, 0});
        item->SetLocalScale({record.SCALE.x, record.SCALE.y, 1});
        item->RotateZ(static_cast<float>(record.START_ROT));

        const float finishedRot = record.END_ROT == -999.0f ? static_cast<float>(record.START_ROT) : record.END_ROT;
        Item* it = item->GetComponent<Item>();
        if (it) {
            it->itemActionType = record.ACTION;
            it->startRotation = static_cast<float>(record.START_ROT);
            it->endRotation = finishedRot;
            it->endScaleFactor = record.END_SCALE_FACTOR;
        }
        item->SetName(name);
        if (it) {
            it->itemHolder = record.ITEM_HOLDER;
            it->destroyWithItemHolder = record.DESTROY_WITH_I_H;
            it->DepnedentItemsList = record.ITEMS_LIST;
            it->StartPosition = item->position();
        }

        const ItemActionType action = record.ACTION;
        const bool placed = action == ItemActionType::move || action == ItemActionType::moveAndChangeSprite ||
                            action == ItemActionType::changeSprite;
        if (placed && it) {
            it->EndPosition = Handle<GameObject>(RoomAnchor("ImageBG", record.END_POS_ANCHOR));
            if (!it->EndPosition) LogError("Item \"" + key + "\" of room " + room + ": no end anchor \"" + record.END_POS_ANCHOR + "\"");
            it->alternativeEndPositions.clear();
            if (!record.END_POS_ANCHOR2.empty())
                for (const std::string& alt : Split(record.END_POS_ANCHOR2, ';', true))
                    it->alternativeEndPositions.emplace_back(RoomAnchor("ImageBG", alt));
            it->alternativePrefabsName = record.PREFAB2;
        }

        if (action == ItemActionType::clean) {
            for (std::size_t i = 0; i < tools.size(); ++i) {
                if (tools[i] != record.TOOL) continue;
                int layer = engine().LayerIndex("Tool" + std::to_string(i + 1) + "Interact");
                item->SetLayer(layer < 0 ? 0 : layer);
                GameStateOf(engine()).room.toolActionsLeft[i] += 1;
            }
            if (startAnchor) startAnchor->SetPosition(startAnchor->position() + Vec3{0, 0, 0.1f});
        }

        const bool hinted = action == ItemActionType::rotate || action == ItemActionType::changeSprite ||
                            ((action == ItemActionType::move || action == ItemActionType::moveAndChangeSprite) &&
                             !record.DESTROY_WITH_I_H);
        if (!hinted) continue;
        const std::string hname = ReplaceAll(item->name(), "_A", "_B");
        GameObject* hint = engine().Instantiate(itemsPath + hname);
        if (!hint) continue;
        hint->SetName("HLP_" + hname);
        std::string anchorName = action == ItemActionType::rotate ? (startAnchor ? startAnchor->name() : std::string())
                                                                  : (it && it->EndPosition ? it->EndPosition->name() : std::string());
        GameObject* helpAnchor = RoomAnchor("HelpImageBG", anchorName);
        if (helpAnchor) {
            hint->SetParent(helpAnchor, true);
            helpAnchor->SetLocalScale({1, 1, 1});
        }
        hint->SetLocalPosition({0, 0, 0});
        hint->SetLocalScale({record.SCALE.x * record.END_SCALE_FACTOR, record.SCALE.y * record.END_SCALE_FACTOR, record.END_SCALE_FACTOR});
        hint->RotateZ(finishedRot);
        if (auto* r = hint->GetComponent<SpriteRenderer>()) {
            r->sortingLayerName = "HINT";
            HintSprites.emplace_back(r);
        }
        if (hint->name() == "HLP_Chandelier" && hint->childCount() > 0 && hint->child(0)->name() == "Chandelier") {
            LogInfo("SP SL");
            if (auto* r = hint->child(0)->GetComponent<SpriteRenderer>()) {
                r->sortingLayerName = "HINT";
                HintSprites.emplace_back(r);
            }
        }
        if (auto* col = hint->GetComponent<Collider2D>()) col->SetEnabled(false);
        if (auto* hi = hint->GetComponent<Item>()) hi->SetEnabled(false);
    }

    FadeOutHint2();
    if (Text* t = txtAllTasks.Get()) t->text = std::to_string(GameStateOf(engine()).room.totalTasks);
    if (Text* t = txtCompletedTasks.Get()) t->text = "0";
}

void RoomScene::FadeOutHint2() {
    for (auto& h : HintSprites)
        if (SpriteRenderer* r = h.Get()) r->color = {1, 1, 1, 0};
    if (CanvasGroup* hint = HintBg.Get()) {
        hint->alpha = 0;
        hint->gameObject().SetActive(false);
    }
}

Task RoomScene::WaitStart() {
    co_await WaitSeconds(2.0);
    GameStateOf(engine()).room.paused = false;
}

// ------------------------------------------------------------------ task progress and level end

void RoomScene::ShowPopUp(const Handle<GameObject>& popUp) {
    MenuManager* menus = menuManager.Get();
    GameObject* panel = popUp.Get();
    if (menus && panel) menus->ShowPopUpMenu(panel);
    else LogError("RoomScene on \"" + gameObject().Path() + "\": a pop-up or the menu manager is not set in the scene");
}

void RoomScene::ClosePopUp(const Handle<GameObject>& popUp) {
    MenuManager* menus = menuManager.Get();
    GameObject* panel = popUp.Get();
    if (menus && panel) menus->ClosePopUpMenu(panel);
}

void RoomScene::TaskCompleted(Vec3 itemPos) {
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->Play_TaskCompleted();
    Animator* counter = animTasks.Get();
    if (ParticlesController* ps = psController.Get(); ps && counter) {
        GameObject& target = counter->gameObject();
        auto* rt = target.GetComponent<RectTransform>();
        ps->ShootPS(itemPos, rt ? rt->position() : target.position());
    }
    GameStateOf(engine()).room.completedTasks += 1;
    if (GameStateOf(engine()).room.completedTasks < GameStateOf(engine()).room.totalTasks) {
        if (counter) counter->SetTrigger("tTaskCompleted");
    } else {
        // A report beyond the total is clamped and clears the room again.
        GameStateOf(engine()).room.completedTasks = GameStateOf(engine()).room.totalTasks;
        GameStateOf(engine()).room.paused = true;
        if (counter) counter->SetTrigger("tAllTasksCompleted");
        StartCoroutine("End");
    }
    if (Text* t = txtCompletedTasks.Get()) t->text = std::to_string(GameStateOf(engine()).room.completedTasks);
}

Task RoomScene::End() {
    gameObject().SendMessage("StopTimer", {}, true);
    co_await WaitSeconds(kEndDelaySec);
    if (GameStateOf(engine()).room.number <= 7) {
        ShowPopUp(PopUpLevelCompleted);
        UnlockNextRoom(GameStateOf(engine()), engine().settings());
    } else {
        ShowPopUp(PopUpWIN);  // the last room: nothing left to unlock
    }
}

void RoomScene::LeaveRoom(const char* scene, bool stopTimer) {
    // The advert is never waited for: without one loaded this only starts a load.
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowInterstitial();
    if (stopTimer) gameObject().SendMessage("StopTimer", {}, true);
    PlayClick();
    CanvasGroup* blocker = BlockAll.Get();
    if (blocker) blocker->blocksRaycasts = true;
    if (std::string error; !SceneAvailable(engine(), scene, error)) {
        // Loading it anyway would leave no scene at all; the room stays usable.
        LogError("Can't load scene: " + error);
        if (blocker) blocker->blocksRaycasts = false;
        return;
    }
    engine().LoadScene(scene);
}

void RoomScene::btnNextLevelClick() {
    GameStateOf(engine()).room.number += 1;
    GameStateOf(engine()).room.number = GameStateOf(engine()).room.number;
    LeaveRoom("Room", false);
}

void RoomScene::btnReplayClick() { LeaveRoom("Room", true); }

void RoomScene::btnHomeClick() { LeaveRoom("Map", true); }


void RoomScene::PlayClick() {
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->Play_ButtonClick();
}

void RoomScene::SetBlocking(bool on) {
    if (CanvasGroup* blocker = BlockAll.Get()) blocker->blocksRaycasts = on;
}

void RoomScene::StartDelayPause() { StartCoroutine(DelayPause(), "DelayPause"); }

// ------------------------------------------------------------------ level timer and extra time

void RoomScene::RequestVideo(const char* purpose) {
    menuWatchVideoName = purpose;
    GameStateOf(engine()).soundAndAds.videoStarted = true;
    if (AdsManager* ads = AdsManager::Instance(engine())) {
        ads->IsVideoRewardAvailable();  // may answer inside the call
        return;
    }
    // Without an ads manager no answer would ever come: the same as no video.
    LogError("RoomScene on \"" + gameObject().Path() + "\": no ads manager for the \"" + menuWatchVideoName + "\" video");
    FinishWatchingVideoError();
}

void RoomScene::OutOfTime() {
    GameStateOf(engine()).room.paused = true;
    if (!GameStateOf(engine()).soundAndAds.videoReady || videoBonusTime != 0) {
        ShowPopUp(PopUpLevelFailed);
        return;
    }
    ShowPopUp(PopUpWatchVideoForTime);
    videoBonusTime += 1;
}

void RoomScene::btnWatchVideoTime() {
    PlayClick();
    SetBlocking(true);
    RequestVideo("Time");
    StartCoroutine("ErrorWatchVideoUnblock");
}

Task RoomScene::ErrorWatchVideoUnblock() {
    co_await WaitSeconds(kVideoRequestUnblockSec);
    SetBlocking(false);
}

void RoomScene::btnTimeNoThanksClick() {
    PlayClick();
    SetBlocking(true);
    ClosePopUp(PopUpWatchVideoForTime);
    StartCoroutine("TimeNoThanks");
}

Task RoomScene::TimeNoThanks() {
    ClosePopUp(PopUpWatchVideoForTime);
    gameObject().SendMessage("StopTimer", {}, true);
    co_await WaitSeconds(kFailedAfterOfferSec);
    ShowPopUp(PopUpLevelFailed);
}

void RoomScene::FinishWatchingVideo() {
    LogInfo("GOTOV VIDEO");
    if (menuWatchVideoName == "HintsButton") {
        videoBonusHints += 1;
        if (videoBonusHints >= GameStateOf(engine()).room.videoHints) {
            if (Button* b = btnHintsLeft.Get()) b->interactable = false;
            if (Image* picture = HintButtonPicture()) picture->sprite = imgHintsLeftOff;
        }
        // The countdown ran on under the video; if it ran out meanwhile the
        // room must stay stopped under its time-out pop-up.
        if (!GameStateOf(engine()).room.outOfTime) StartDelayPause();
        LogInfo("VIDEO");
        bVideoBonusHintActivated = true;
        StartHint();
    } else if (menuWatchVideoName == "Time") {
        StartDelayPause();
        GameStateOf(engine()).room.timeLeftSec = GameStateOf(engine()).room.videoBonusTimeSec;
        GameStateOf(engine()).room.outOfTime = false;
        ClosePopUp(PopUpWatchVideoForTime);
    }
    menuWatchVideoName.clear();
}

void RoomScene::FinishWatchingVideoError() {
    LogInfo("ERROR " + menuWatchVideoName);
    // An answer nobody waits for must not stop the room: nothing would ever
    // let it go on again.
    if (menuWatchVideoName.empty()) return;
    GameStateOf(engine()).room.paused = true;
    if (menuWatchVideoName == "HintsButton") {
        if (MenuManager* menus = menuManager.Get()) menus->ShowPopUpMessage("", kVideoNotAvailableText);
        menuWatchVideoName.clear();
        StartCoroutine("CloseHintError");
    } else if (menuWatchVideoName == "Time") {
        ClosePopUp(PopUpWatchVideoForTime);
        StartCoroutine("DelayErrorMessage");  // the request stays "Time" until the message is closed
    }
}

Task RoomScene::DelayErrorMessage() {
    co_await WaitSeconds(kFailedAfterOfferSec);  // the offer's close animation
    if (MenuManager* menus = menuManager.Get()) menus->ShowPopUpMessage("", kVideoNotAvailableText);
}

Task RoomScene::CloseHintError() {
    co_await WaitSeconds(kHintErrorCloseSec);
    StartDelayPause();
    ClosePopUp(PopUpVideoNotAvailable);
}

void RoomScene::btnClosePopUpVideoNotAvailable() {
    StopCoroutine("CloseHintError");
    PlayClick();
    ClosePopUp(PopUpVideoNotAvailable);
    if (menuWatchVideoName == "Time") {
        // No video for extra time: the level fails as if declined, and the
        // room stays stopped under the level-failed pop-up.
        StartCoroutine("TimeNoThanks");
        menuWatchVideoName.clear();
        return;
    }
    StartDelayPause();
}

// ------------------------------------------------------------------ hints

Image* RoomScene::HintButtonPicture() const {
    Button* b = btnHintsLeft.Get();
    if (!b) return nullptr;
    // The round button carries its picture as the child "Icon"; the badge
    // and count are drawn over it.
    if (GameObject* icon = b->gameObject().Find("Icon"))
        if (Image* img = icon->GetComponent<Image>()) return img;
    return b->GetComponent<Image>();
}

void RoomScene::SetHintAlpha(float alpha) {
    for (auto& h : HintSprites)
        if (SpriteRenderer* r = h.Get()) r->color = {1, 1, 1, alpha};
    if (CanvasGroup* hint = HintBg.Get()) hint->alpha = alpha;
}

void RoomScene::StartHint() {
    StopCoroutine("FadeInHint");
    StopCoroutine("FadeOutHint");
    bHintActivated = true;
    StartCoroutine("FadeInHint");
}

void RoomScene::ShowHint() {
    if (GameStateOf(engine()).room.timeLeftSec < kHintMinTimeLeftSec) return;
    // Nothing of the room may move while it holds still (start, pause, a
    // video's answer, the last task).
    if (GameStateOf(engine()).room.paused) return;
    PlayClick();
    if (GameStateOf(engine()).room.hintsLeft >= 1 && !bHintActivated) {
        if (!GameStateOf(engine()).tutorial.active) GameStateOf(engine()).room.hintsLeft -= 1;
        else if (GameStateOf(engine()).progress.tutorialShown == 0 && GameStateOf(engine()).tutorial.phase == 9) GameStateOf(engine()).tutorial.phase = 10;
        const int left = GameStateOf(engine()).room.hintsLeft;
        if (left != 0) {
            if (Text* t = txtHintsLeft.Get()) t->text = std::to_string(left);
            if (Image* badge = imgHintsLeft.Get(); badge && left < static_cast<int>(hintsLeft.size()))
                badge->sprite = hintsLeft[static_cast<std::size_t>(left)];
        } else {
            if (Image* picture = HintButtonPicture(); picture && !hintsLeft.empty()) picture->sprite = hintsLeft[0];
            if (Image* badge = imgHintsLeft.Get()) badge->SetEnabled(false);
            if (Text* t = txtHintsLeft.Get()) t->text.clear();  // no count beside the video offer
        }
        StartHint();
    } else if (GameStateOf(engine()).room.hintsLeft == 0 && !bHintActivated && videoBonusHints < GameStateOf(engine()).room.videoHints) {
        RequestVideo("HintsButton");
    }
}

Task RoomScene::FadeInHint() {
    SetBlocking(true);
    if (CanvasGroup* hint = HintBg.Get()) hint->gameObject().SetActive(true);
    SetHintAlpha(1);
    co_await WaitSeconds(kHintStepSec);
    StartCoroutine("FadeOutHint");
}

Task RoomScene::FadeOutHint() {
    co_await WaitSeconds(kHintShowSec);
    if (GameStateOf(engine()).tutorial.phase == 10) co_await WaitSeconds(kTutorialHintExtraSec);
    if (bVideoBonusHintActivated) {
        co_await WaitSeconds(kVideoHintExtraSec);
        bVideoBonusHintActivated = false;
    }
    SetHintAlpha(0);
    co_await WaitSeconds(kHintStepSec);
    co_await WaitSeconds(kHintReleaseSec);
    if (CanvasGroup* hint = HintBg.Get()) hint->gameObject().SetActive(false);
    bHintActivated = false;
    SetBlocking(false);
    if (GameStateOf(engine()).tutorial.phase == 10) {
        GameStateOf(engine()).tutorial.active = false;
        RecordTutorialFinished(GameStateOf(engine()).progress, engine().settings());
        GameStateOf(engine()).tutorial.phase = 100;
    }
}

// ------------------------------------------------------------------ pause and the options menu

void RoomScene::OnBackKey(BackKeyAction action) {
    switch (action) {
        case BackKeyAction::pauseRoom: btnPauseClick(); break;
        case BackKeyAction::closeMoreGames: btnCloseMoreAppsClick(); break;
        case BackKeyAction::closeSettings: btnCloseSettingsClick(); break;
        default: break;  // the other screens' actions
    }
}

void RoomScene::btnPauseClick() {
    if (GameStateOf(engine()).room.paused || GameStateOf(engine()).tutorial.active || GameStateOf(engine()).room.taskAnimating || GameStateOf(engine()).room.completedTasks == GameStateOf(engine()).room.totalTasks) return;
    GameStateOf(engine()).room.paused = true;
    if (GameStateOf(engine()).room.moreOptionsOpen) btnMenuClick();
    SetBlocking(true);
    StartCoroutine(SetBlockAll(GameStateOf(engine()).room.animationInactiveSec, false), "SetBlockAll");
    ShowPopUp(PopUpPause);  // the pop-up manager plays the pop-up sound
}

void RoomScene::btnResumeGameClick() {
    PlayClick();
    StartDelayPause();
    ClosePopUp(PopUpPause);
    SetBlocking(true);
    StartCoroutine(SetBlockAll(GameStateOf(engine()).room.animationInactiveSec, false), "SetBlockAll");
}

Task RoomScene::DelayPause() {
    co_await WaitSeconds(kUnpauseDelaySec);
    GameStateOf(engine()).room.paused = false;
}

Task RoomScene::SetBlockAll(double timeSec, bool blockRays) {
    if (!BlockAll)
        if (GameObject* fallback = engine().Find("ForegroundBlockAll")) BlockAll = fallback->GetComponent<CanvasGroup>();
    co_await WaitSeconds(timeSec);
    if (CanvasGroup* blocker = BlockAll.Get()) {
        blocker->blocksRaycasts = blockRays;
        blocker->alpha = blockRays ? 1.0f : 0.0f;
    }
}

void RoomScene::ShowMoreOptionsMenu(bool open) {
    if (Animator* menu = animMoreOptionsMenu.Get()) {
        menu->ResetTrigger(open ? "tHide" : "tShow");
        menu->SetTrigger(open ? "tShow" : "tHide");
    }
}

void RoomScene::btnMenuClick() {
    PlayClick();
    GameStateOf(engine()).room.moreOptionsOpen = !GameStateOf(engine()).room.moreOptionsOpen;
    if (Image* bg = BtnMenuBG.Get()) {
        Vec3 s = bg->gameObject().localScale();
        bg->gameObject().SetLocalScale({-s.x, 1, 1});
    }
    ShowMoreOptionsMenu(GameStateOf(engine()).room.moreOptionsOpen);
    StopCoroutine("AutoHideMoreOptionsMenu");
    if (GameStateOf(engine()).room.moreOptionsOpen) StartCoroutine("AutoHideMoreOptionsMenu");
}

Task RoomScene::AutoHideMoreOptionsMenu() {
    double waitingSec = 0;
    do {
        if (!GameStateOf(engine()).room.paused) waitingSec += kMenuAutoHideStepSec;  // paused time does not count
        co_await WaitSeconds(kMenuAutoHideStepSec);
    } while (waitingSec < kMenuAutoHideSec);
    LogInfo("HIDE MORE OPTIONS");
    ShowMoreOptionsMenu(false);
    GameStateOf(engine()).room.moreOptionsOpen = false;
    if (Image* bg = BtnMenuBG.Get()) bg->gameObject().SetLocalScale({1, 1, 1});
}

void RoomScene::btnSoundClick() {
    SoundManager* sound = SoundManager::Instance(engine());
    if (!sound) {
        LogError("RoomScene on \"" + gameObject().Path() + "\": no sound manager to switch");
        return;
    }
    const bool nowOn = GameStateOf(engine()).soundAndAds.soundOn == 0;
    sound->SetSound(nowOn);
    if (Image* icon = BtnSoundIcon.Get()) icon->sprite = nowOn ? SoundOn : SoundOff;
    sound->Play_ButtonClick();  // heard only when the sound has just come on
}

void RoomScene::btnMoreAppsClick() {
    if (GameStateOf(engine()).tutorial.active || GameStateOf(engine()).room.taskAnimating || GameStateOf(engine()).room.completedTasks == GameStateOf(engine()).room.totalTasks) return;
    GameStateOf(engine()).room.paused = true;
    PlayClick();
    ShowPopUp(PopUpCrossPromotion);
    EscapeButtonManager::Push(engine(), {BackKeyAction::closeMoreGames, {}});
}

void RoomScene::btnCloseMoreAppsClick() {
    // The back key has removed its entry already; the pop-up's own button
    // removes it here, or a later back key would unpause a paused room.
    EscapeButtonManager::PopIfTop(engine(), {BackKeyAction::closeMoreGames, {}});
    StartDelayPause();
    PlayClick();
    ClosePopUp(PopUpCrossPromotion);
}

namespace {
SettingsMenu* SettingsOf(const Handle<GameObject>& popUp) {
    GameObject* panel = popUp.Get();
    return panel ? panel->GetComponent<SettingsMenu>() : nullptr;
}
}  // namespace

void RoomScene::btnSettingsClick() {
    if (GameStateOf(engine()).tutorial.active || GameStateOf(engine()).room.taskAnimating || GameStateOf(engine()).room.completedTasks == GameStateOf(engine()).room.totalTasks) return;
    SettingsMenu* settings = SettingsOf(PopUpSettings);
    if (!settings) {
        LogWarning("RoomScene on \"" + gameObject().Path() + "\": no settings pop-up");
        return;
    }
    GameStateOf(engine()).room.paused = true;
    PlayClick();
    settings->Open();
}

void RoomScene::btnCloseSettingsClick() {
    if (SettingsMenu* settings = SettingsOf(PopUpSettings)) settings->CloseTopByBackKey();
}

void RoomScene::SettingsClosed() {
    if (Image* icon = BtnSoundIcon.Get()) icon->sprite = GameStateOf(engine()).soundAndAds.soundOn != 0 ? SoundOn : SoundOff;
    StartDelayPause();
}

void RoomScene::ClickSound() { PlayClick(); }

}  // namespace tidy
