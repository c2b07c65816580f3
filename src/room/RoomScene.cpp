#include "room/RoomScene.h"

#include "content/RoomData.h"
#include "room/CleaningTool.h"
#include "room/Glow.h"
#include "room/Hints.h"
#include "room/Item.h"
#include "room/PauseMenu.h"
#include "room/TaskProgress.h"
#include "room/Tutorial.h"
#include "state/GameData.h"
#include "state/GameLayout.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"
#include "state/SceneWiring.h"
#include "state/Screens.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/resources.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo RoomScene::Table() {
    return MakeType<RoomScene>(
        "RoomScene", Field("HintBg", &RoomScene::hintBackground), Field("LevelBg", &RoomScene::levelBackground),
        Field("txtAllTasks", &RoomScene::txtAllTasks), Field("tools", &RoomScene::tools),
        Field("hintPicture", &RoomScene::hintPicture), Field("topLeftBorder", &RoomScene::topLeftBorder),
        Field("glow", &RoomScene::glow), Field("trash", &RoomScene::trash), Field("activeTool", &RoomScene::activeTool),
        Field("toolSlots", &RoomScene::toolSlots), Field("toolSpentMarks", &RoomScene::toolSpentMarks),
        Seq("WaitStart", &RoomScene::WaitStart),
        Static("bTaskAnim", &Handling::taskAnimating),
        Static("bPause", &RoomPlay::paused),
        Static("bMoreOptionsMenu", &FrontEnd::optionsMenuOpen),
        Static("selectedRoom", &CurrentRoom::number),
        Static("ToolActionsLeft", &RoomTasks::toolActionsLeft));
}

namespace {

// ---- the rules of the item table

// Items that end at an anchor of their own (carried there, or closed there).
bool HasEndAnchor(ItemActionType a) {
    return a == ItemActionType::move || a == ItemActionType::moveAndChangeSprite || a == ItemActionType::changeSprite;
}

bool IsCarried(ItemActionType a) { return a == ItemActionType::move || a == ItemActionType::moveAndChangeSprite; }

// The hint shows what changes look or place, except what vanishes with its
// holder (it is never seen in place).
bool GetsHintPicture(const ItemData& record) {
    const ItemActionType a = record.action;
    return a == ItemActionType::rotate || a == ItemActionType::changeSprite || (IsCarried(a) && !record.destroyWithHolder);
}

// The rotation an item has when done; -999 in the table means "as it starts".
float FinishedRotation(const ItemData& record) {
    return record.endRotationDeg == kSameAsStartRotation ? static_cast<float>(record.startRotationDeg) : record.endRotationDeg;
}

// A hint picture may be drawn in parts: a first child named like the item
// itself (the chandelier's lamp) belongs to the picture and is shown with it.
GameObject* HintPicturePart(GameObject& picture, const std::string& itemName) {
    GameObject* part = picture.childCount() > 0 ? picture.child(0) : nullptr;
    return part && part->name() == itemName ? part : nullptr;
}

}  // namespace

float RoomScene::FitScale(float screenWidth, float screenHeight) {
    float r = screenWidth / screenHeight;
    return 1.0f + (1.7777778f - r) * -0.07f;
}

void RoomScene::Awake() {
    StateOf<Handling>(engine()).EndTaskAnimation();
    FitToScreen();
}

void RoomScene::LateUpdate() {
    if (engine().renderer().screenSize() != fittedFor_) FitToScreen();
}

void RoomScene::FitToScreen() {
    Vec2 screen = engine().renderer().screenSize();
    fittedFor_ = screen;
    float d = FitScale(screen.x, screen.y);
    if (Image* bg = levelBackground.Get())
        if (GameObject* container = bg->gameObject().parent()) container->SetLocalScale({d, d, d});
    if (CanvasGroup* hint = hintBackground.Get()) hint->gameObject().SetLocalScale({d, d, d});
}

GameObject* RoomScene::RoomAnchor(const std::string& containerRoot, const std::string& anchor) const {
    return engine().Find(containerRoot + "/Room" + std::to_string(StateOf<CurrentRoom>(engine()).number()) + "/" + anchor);
}

void RoomScene::Start() {
    ReportUnwired(*this, hintBackground, levelBackground, txtAllTasks, hintPicture, trash, topLeftBorder, glow, activeTool,
                  toolSlots, toolSpentMarks);
    CurrentRoom& room = StateOf<CurrentRoom>(engine());
    // A room whose data file is missing or bad is not built at all: the
    // player is back on the map, and the log says which file and record.
    const RoomData* roomData = RoomCatalogueOf(engine()).Open(room.number());
    room.Opened(roomData);
    if (!roomData) {
        engine().LoadScene(ScreenName(Screen::map));
        return;
    }
    StateOf<VideoOffer>(engine()).Forget();
    engine().input().multiTouchEnabled = false;
    PauseMenu* pauseMenu = GetComponent<PauseMenu>();
    if (pauseMenu) pauseMenu->ShowSoundIcon();
    StateOf<FrontEnd>(engine()).SetOptionsMenuOpen(false);
    LoadTutorialProgress(engine());
    DecideTutorial();

    // Active for the anchor look-ups of the hint pictures.
    if (CanvasGroup* hintBg = hintBackground.Get()) hintBg->gameObject().SetActive(true);
    StateOf<RoomTasks>(engine()).BeginRoom();
    StateOf<RoomPlay>(engine()).BeginRoom();
    StartCoroutine(WaitStart());
    StateOf<Countdown>(engine()).StartRoom(room.number());
    StateOf<RoomHints>(engine()).StartRoom();

    if (TaskProgress* progress = GetComponent<TaskProgress>()) progress->ShowCompletedCount();
    if (Hints* hints = GetComponent<Hints>()) hints->ShowBadge();
    ShowRoomBackground(roomData->shiftY);
    for (GameObject* anchor : engine().FindGameObjectsWithTag("ANCHOR"))
        for (GameObject* child : anchor->children()) engine().Destroy(child);

    CreateTools();
    CreateItems();
}

void RoomScene::DecideTutorial() {
    Tutorial* tutorial = GetComponent<Tutorial>();
    const PlayerProgress& progress = StateOf<PlayerProgress>(engine());
    StateOf<TutorialState>(engine()).SetDue(progress.tutorialShown() == 0 || progress.testTutorial());
    if (!tutorial) return;
    if (StateOf<TutorialState>(engine()).active()) tutorial->SetEnabled(true);
    else tutorial->DestroyTut();
}

void RoomScene::ShowRoomBackground(float shiftY) {
    const int number = StateOf<CurrentRoom>(engine()).number();
    const std::string roomName = "Room" + std::to_string(number);
    SpriteRef background = engine().resources().LoadSprite(BackgroundPath(number));
    CanvasGroup* hintBg = hintBackground.Get();
    GameObject* hintRoot = hintBg ? &hintBg->gameObject() : nullptr;
    Image* levelBg = levelBackground.Get();
    Image* hintCopy = hintPicture.Get();
    if (hintCopy) {
        hintCopy->sprite = background;
        hintCopy->SetEnabled(true);
    }
    if (levelBg) levelBg->sprite = background;

    // Only the current room's decorations and anchors stay.
    auto keepRoom = [&](GameObject* container) {
        if (!container) return;
        const auto& kids = container->children();
        for (std::size_t i = kids.size(); i-- > 0;) {
            GameObject* c = kids[i];
            const bool picture = (hintCopy && c == &hintCopy->gameObject()) || (levelBg && c == &levelBg->gameObject());
            if (c->name() == roomName || picture) c->SetActive(true);
            else engine().Destroy(c);
        }
    };
    keepRoom(hintRoot);
    keepRoom(levelBg ? levelBg->gameObject().parent() : nullptr);

    for (Image* picture : {levelBg, hintCopy})
        if (auto* rt = picture ? picture->GetComponent<RectTransform>() : nullptr) rt->anchoredPosition = {0, shiftY};
}

void RoomScene::CreateTools() {
    tools = CleaningTool::ReturnRoomTools(StateOf<CurrentRoom>(engine()).number());
    static const char* kTemplates[3] = {"Prefabs/Tools/Duster", "Prefabs/Tools/Brush", "Prefabs/Tools/Sponge"};
    for (int k = 1; k <= 3; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        GameObject* tool = engine().Instantiate(kTemplates[i]);
        if (!tool) continue;
        if (GameObject* slot = toolSlots[i].Get()) tool->SetParent(slot, true);
        tool->SetLocalScale({1, 1, 1});
        if (auto* ct = tool->GetComponent<CleaningTool>()) {
            ct->toolSlot = k;
            ct->activeToolParent = activeTool;
            ct->spentMark = toolSpentMarks[i];
        }
    }
}

void RoomScene::CreateItems() {
    Hints* hints = GetComponent<Hints>();
    if (hints) hints->ClearPictures();
    if (GameObject* border = topLeftBorder.Get()) {
        Vec3 p = border->position();
        StateOf<Handling>(engine()).SetDragBorders(p.x, p.y);
    }
    RoomTasks& tasks = StateOf<RoomTasks>(engine());
    for (const auto& [key, record] : StateOf<CurrentRoom>(engine()).data()->items) {
        tasks.AddTask();  // every record is one task
        CreateItem(key, record, hints);
    }
    if (hints) hints->HideOverlay();
    if (Text* t = txtAllTasks.Get()) t->text = std::to_string(tasks.total());
    if (TaskProgress* progress = GetComponent<TaskProgress>()) progress->ShowCompletedCount();
}

void RoomScene::CreateItem(const std::string& key, const ItemData& record, Hints* hints) {
    const std::string name = TemplateName(key);
    GameObject* item = engine().Instantiate(ItemTemplatePath(StateOf<CurrentRoom>(engine()).number(), name));
    if (!item) return;  // the template's absence is already logged
    GameObject* startAnchor = PlaceAtStartAnchor(*item, key, record);
    item->SetName(name);
    Item* it = item->GetComponent<Item>();
    if (it) {
        ConfigureItem(*it, record, key);
        it->glow = glow;
    }
    if (record.action == ItemActionType::clean) AssignToolLayers(*item, record, startAnchor);
    if (GetsHintPicture(record)) CreateHintPicture(*item, it, record, startAnchor, hints);
}

GameObject* RoomScene::PlaceAtStartAnchor(GameObject& item, const std::string& key, const ItemData& record) {
    const std::vector<std::string>& starts = record.startAnchors;
    int pick = engine().RandomRange(0, static_cast<int>(starts.size()));
    GameObject* startAnchor = starts.empty() ? nullptr : RoomAnchor("ImageBG", starts[static_cast<std::size_t>(pick)]);
    if (!startAnchor) {
        LogError("Item \"" + key + "\" of room " + std::to_string(StateOf<CurrentRoom>(engine()).number()) + ": no start anchor \"" +
                 (starts.empty() ? std::string() : starts[static_cast<std::size_t>(pick)]) + "\"");
    } else {
        item.SetParent(startAnchor, true);
        startAnchor->SetLocalScale({1, 1, 1});
    }
    item.SetLocalPosition({0, 0, 0});
    item.SetLocalScale({record.scale.x, record.scale.y, 1});
    item.RotateZ(static_cast<float>(record.startRotationDeg));
    return startAnchor;
}

void RoomScene::ConfigureItem(Item& it, const ItemData& record, const std::string& key) {
    it.itemActionType = record.action;
    it.startRotation = static_cast<float>(record.startRotationDeg);
    it.endRotation = FinishedRotation(record);
    it.endScaleFactor = record.endScaleFactor;
    it.itemHolder = record.holder;
    it.destroyWithItemHolder = record.destroyWithHolder;
    it.dependentItems = record.dependentItems;
    it.startPosition = it.gameObject().position();
    if (!HasEndAnchor(record.action)) return;
    it.endPosition = Handle<GameObject>(RoomAnchor("ImageBG", record.endAnchor));
    if (!it.endPosition)
        LogError("Item \"" + key + "\" of room " + std::to_string(StateOf<CurrentRoom>(engine()).number()) + ": no end anchor \"" +
                 record.endAnchor + "\"");
    it.alternativeEndPositions.clear();
    for (const std::string& alt : record.alternativeEndAnchors)
        it.alternativeEndPositions.emplace_back(RoomAnchor("ImageBG", alt));
    it.alternativePrefabsName = record.alternativePrefabs;
}

void RoomScene::AssignToolLayers(GameObject& item, const ItemData& record, GameObject* startAnchor) {
    for (std::size_t i = 0; i < tools.size(); ++i) {
        if (tools[i] != record.tool) continue;
        int layer = engine().LayerIndex(ToolLayerName(static_cast<int>(i) + 1));
        item.SetLayer(layer < 0 ? 0 : layer);
        StateOf<RoomTasks>(engine()).AddToolAction(static_cast<int>(i) + 1);
    }
    // Dirt lies a little behind what it soils, so the tools' overlap finds it.
    if (startAnchor) startAnchor->SetPosition(startAnchor->position() + Vec3{0, 0, 0.1f});
}

void RoomScene::CreateHintPicture(const GameObject& item, const Item* it, const ItemData& record, GameObject* startAnchor,
                                  Hints* hints) {
    const std::string hname = FinishedName(item.name());
    GameObject* hint = engine().Instantiate(ItemTemplatePath(StateOf<CurrentRoom>(engine()).number(), hname));
    if (!hint) return;
    hint->SetName("HLP_" + hname);
    // A turned item is shown where it stands; the others where they belong.
    const GameObject* placeAnchor = record.action == ItemActionType::rotate ? startAnchor
                                    : it                                    ? it->endPosition.Get()
                                                                            : nullptr;
    if (GameObject* helpAnchor = RoomAnchor("HelpImageBG", placeAnchor ? placeAnchor->name() : std::string())) {
        hint->SetParent(helpAnchor, true);
        helpAnchor->SetLocalScale({1, 1, 1});
    }
    hint->SetLocalPosition({0, 0, 0});
    const float f = record.endScaleFactor;
    hint->SetLocalScale({record.scale.x * f, record.scale.y * f, f});
    hint->RotateZ(FinishedRotation(record));
    if (hints) {
        hints->AddPicture(hint->GetComponent<SpriteRenderer>());
        if (GameObject* part = HintPicturePart(*hint, hname)) hints->AddPicture(part->GetComponent<SpriteRenderer>());
    }
    // Hint pictures never react to touch.
    if (auto* col = hint->GetComponent<Collider2D>()) col->SetEnabled(false);
    if (auto* hi = hint->GetComponent<Item>()) hi->SetEnabled(false);
}

Task RoomScene::WaitStart() {
    co_await WaitSeconds(kStartHoldSec, Clock::real);
    StateOf<RoomPlay>(engine()).Resume(PauseReason::startHold);
}

}  // namespace tidy
