#include "room/Item.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "content/ItemsData.h"
#include "frontend/MenuManager.h"
#include "room/CleaningTool.h"
#include "room/Glow.h"
#include "room/RoomScene.h"
#include "room/TaskProgress.h"
#include "room/TutorialRules.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "state/PlayOptions.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"

namespace tidy {


TypeInfo Item::Table() {
    return MakeType<Item>(
        "Item", Field("bTaskCompleted", &Item::taskCompleted), Field("itemActionType", &Item::itemActionType),
        Field("startRotation", &Item::startRotation),
        Field("endRotation", &Item::endRotation), Field("endScaleFactor", &Item::endScaleFactor), Field("bDrag", &Item::dragging),
        Field("StartPosition", &Item::startPosition), Field("EndPosition", &Item::endPosition), Field("glow", &Item::glow),
        Field("SnapItemOffset", &Item::snapItemOffset), Field("x", &Item::x),
        Field("y", &Item::y), Field("diffPos", &Item::diffPos), Field("sortingOrder", &Item::sortingOrder),
        Field("itemHolder", &Item::itemHolder), Field("destroyWithItemHolder", &Item::destroyWithItemHolder),
        Field("DependentItemsList", &Item::dependentItems), Field("ContainingItemsList", &Item::containedItems),
        Field("alternativeEndPositions", &Item::alternativeEndPositions),
        Field("alternativePrefabsName", &Item::alternativePrefabsName),
        Field("selectedAltPrefabName", &Item::selectedAltPrefabName), Field("bMovingBack", &Item::movingBack),
        Field("bRotated", &Item::rotated), Op("Rotate", &Item::Rotate), Op("ChangeSprite", &Item::ChangeSprite),
        Op("EraseSprite", &Item::EraseSprite),
        Op("SetGlow", &Item::SetGlow), Op("ReleaseGlow", &Item::ReleaseGlow),
        Seq("RemoveReplacedItem", &Item::RemoveReplacedItem), Seq("SnapToPosition", &Item::SnapToPosition),
        Seq("MoveBack", &Item::MoveBack), Static("bCleaning", &Handling::itemAnimating), Static("TopBorder", &Handling::topBorderY),
        Static("LeftBorder", &Handling::leftBorderX));
}

// ---------------------------------------------------------------- shared

bool GlideStep(GameObject& obj, Vec3 targetWorld, float& fraction, float step) {
    fraction += step;
    obj.SetPosition(Lerp(obj.position(), targetWorld, fraction));
    return fraction >= 1.0f;
}

float ShakeOffsetX(int step) {
    assert(step >= 0 && step < kShakeSteps);
    const int pair = step / 2;
    const float size = kShakeAmplitude * static_cast<float>(kShakeSteps / 2 - pair) / (kShakeSteps / 2);
    return step % 2 == 0 ? size : -size;
}

bool ShakeStep(GameObject& obj, Vec3 origin, int& step) {
    if (step >= kShakeSteps) {
        obj.SetPosition(origin);
        return false;
    }
    obj.SetPosition(origin + Vec3{ShakeOffsetX(step), 0, 0});
    ++step;
    return true;
}

Vec3 ScreenToWorld(Engine& engine, Vec2 screenPx, float depth) {
    const Camera* cam = Camera::Main(engine);
    if (!cam) {
        if (StateOf<Handling>(engine).FirstNoCameraWarning())
            LogError("Room: no main camera to turn touches into world positions; using the origin");
        return {};
    }
    return cam->ScreenToWorldPoint({screenPx.x, screenPx.y, depth});
}

Vec3 GrabOffset(Engine& engine, const GameObject& held, Vec2 pointerPx) {
    Vec3 offset = held.position() - ScreenToWorld(engine, pointerPx, 0);
    offset.z = 0;
    return offset;
}

Vec3 HeldAt(Engine& engine, Vec2 pointerPx, Vec3 grabOffset) { return ScreenToWorld(engine, pointerPx, 100) + grabOffset; }

void RequestSound(Engine& engine, void (SoundManager::*play)()) {
    if (SoundManager* sm = SoundManager::Instance(engine)) (sm->*play)();
}

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

// Taps and drags are refused while the room holds still, a tool is in use
// or a pop-up is open.
bool RoomRefusesInput(const Engine& engine) {
    return StateOf<RoomPlay>(engine).paused() || StateOf<Handling>(engine).activeToolSlot() > 0 || StateOf<FrontEnd>(engine).menuOpen();
}

bool IsDraggable(ItemActionType a) {
    return a == ItemActionType::move || a == ItemActionType::moveAndChangeSprite || a == ItemActionType::dispose;
}

void SetColliderOn(GameObject& obj, bool on) {
    if (auto* col = obj.GetComponent<Collider2D>()) col->SetEnabled(on);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void Item::Awake() {
    StateOf<Handling>(engine()).EndItemAnimation();
    if (auto* r = GetComponent<SpriteRenderer>()) sortingOrder = r->sortingOrder;
}

void Item::Update() {
    if (StateOf<Countdown>(engine()).outOfTime() && dragging) {
        dragging = false;
        StartCoroutine(MoveBack());
    }
    if (heldByTap_) {
        if (StateOf<Countdown>(engine()).outOfTime() || RoomRefusesInput(engine())) {
            // Time ran out or a pop-up came up: back to its place, quietly.
            EndTapHold();
            StartCoroutine(MoveBack());
        } else if (engine().input().PointerWentUp(0) && engine().time().frameCount != tapPickUpFrame_) {
            EndTapHold();
            PlaceByTap(engine().input().PointerPosition(0));
        }
    }
}

// ---------------------------------------------------------------- tap-to-place

RoomScene* Item::Room() const {
    const Camera* cam = Camera::Main(engine());
    return cam ? cam->gameObject().GetComponent<RoomScene>() : nullptr;
}

void Item::EndTapHold() {
    heldByTap_ = false;
    if (RoomScene* room = Room(); room && room->tapHeldItem.Get() == &gameObject()) room->tapHeldItem = {};
}

bool Item::TapToPlaceClick() {
    RoomScene* room = Room();
    // The lessons teach the drag; they keep it.
    if (!room || !PlayOptions::Current(engine()).tapToPlace || LessonsRun(engine())) return false;
    GameObject* held = room->tapHeldItem.Get();
    if (held == &gameObject()) {
        EndTapHold();
        StartCoroutine(MoveBack());
        return true;
    }
    if (held) return true;  // this tap is where the held item goes (Update)
    if (!IsDraggable(itemActionType)) return false;
    if (movingBack || StateOf<Countdown>(engine()).outOfTime()) return true;
    RequestSound(engine(), &SoundManager::PlayToolClick);
    Lift();
    room->tapHeldItem = gameObject().handle();
    heldByTap_ = true;
    tapPickUpFrame_ = engine().time().frameCount;  // this frame's release picked it up
    return true;
}

void Item::PlaceByTap(Vec2 screenPx) {
    Vec3 p = ScreenToWorld(engine(), screenPx, 100);
    p = StateOf<Handling>(engine()).KeptInBorders(p);
    gameObject().SetPosition({p.x, p.y, 0});
    Drop();
}

void Item::Lift() {
    StateOf<Handling>(engine()).EndItemAnimation();
    if (auto* r = GetComponent<SpriteRenderer>()) {
        r->sortingOrder = 10;
        r->sortingLayerName = "MOVE";
    }
    SetGlow();
}

// ---------------------------------------------------------------- taps

void Item::OnPointerClick(const PointerEvent&) {
    if (taskCompleted || RoomRefusesInput(engine())) return;
    if (TapToPlaceClick()) return;

    if (LessonsRun(engine())) {
        // The tap lesson takes exactly one tap: the lesson's own item.
        if (AllowsTap(engine(), gameObject()) && itemActionType == ItemActionType::changeSprite) {
            RecordLessonTap(engine());
            ChangeSprite();
            RequestSound(engine(), &SoundManager::PlayToolClick);
        }
        return;
    }

    if (StateOf<Countdown>(engine()).outOfTime()) return;
    switch (itemActionType) {
        case ItemActionType::rotate:
            Rotate();
            RequestSound(engine(), &SoundManager::PlayToolClick);
            break;
        case ItemActionType::changeSprite: ChangeSprite(); break;
        case ItemActionType::eraseSprite: EraseSprite(); break;
        default: break;
    }
}

void Item::Rotate() {
    if (rotated) return;
    rotated = true;
    StartCoroutine(RotateSprite(0.05f, 0.2f));
}

void Item::LastTaskRule() {
    // The last open task: hold the room still while it animates, so no other
    // input and no countdown slip in before the level ends.
    if (StateOf<RoomTasks>(engine()).lastOneLeft())
        StateOf<RoomPlay>(engine()).Pause(PauseReason::levelEnd);
}

void Item::ReportTaskCompleted() {
    if (TaskProgress* progress = RoomTaskProgress(engine(), gameObject())) progress->TaskCompleted(gameObject().position());
}

Task Item::RotateSprite(float waitTime, float rotateTime) {
    taskCompleted = true;
    StateOf<Handling>(engine()).StartTaskAnimation();
    StateOf<Handling>(engine()).StartItemAnimation();
    SetGlow();
    LastTaskRule();
    co_await WaitSeconds(waitTime, Clock::real);

    const Quat from = Quat::AboutZ(startRotation);
    const Quat to = Quat::AboutZ(endRotation);
    float t = 0;
    // The frame count bounds the turn even when frames carry no time.
    for (int count = 0; count < 1000 && t <= 1.0f;) {
        ++count;
        t += engine().time().deltaTime / rotateTime;
        co_await WaitEndOfFrame();
        gameObject().SetRotation(NLerp(from, to, t));
    }

    ReportTaskCompleted();
    SetColliderOn(gameObject(), false);
    SetEnabled(false);
    ReleaseGlow();
    co_await WaitSeconds(0.5, Clock::real);
    StateOf<Handling>(engine()).EndItemAnimation();
}

bool Item::ContentsPresent() const {
    for (const std::string& name : dependentItems)
        if (std::find(containedItems.begin(), containedItems.end(), name) == containedItems.end()) return false;
    return true;
}

bool Item::ChildrenPresent() const {
    for (const std::string& name : dependentItems) {
        bool found = false;
        for (const GameObject* c : gameObject().children()) found = found || c->name() == name;
        if (!found) return false;
    }
    return true;
}

std::string Item::FinishedName() const { return ReplaceAll(gameObject().name(), "_A", "_B"); }

void Item::MakeScenery(GameObject& obj) {
    SetColliderOn(obj, false);
    if (auto* it = obj.GetComponent<Item>()) it->SetEnabled(false);
}

void Item::ChangeSprite() {
    if (taskCompleted) return;  // a closed door closes once
    if (!ContentsPresent()) {
        RequestSound(engine(), &SoundManager::PlayError);
        return;
    }
    LastTaskRule();

    GameObject* anchor = endPosition.Get();
    GameObject* finished = engine().Instantiate(ItemTemplatePath(StateOf<CurrentRoom>(engine()).number(), FinishedName()));
    if (finished && anchor) {
        anchor->SetLocalScale({1, 1, 1});
        finished->SetParent(anchor, false);
        finished->SetLocalPosition({0, 0, 0});
        finished->SetLocalScale(gameObject().localScale() * endScaleFactor);
        finished->RotateZ(endRotation);
        MakeScenery(*finished);
    } else if (finished) {
        // Still shown, where the item is, so the room stays playable.
        LogError("Item \"" + gameObject().Path() + "\": no end anchor; its finished form stays where it is");
        finished->SetParent(gameObject().parent(), false);
        finished->SetLocalPosition(gameObject().localPosition());
        finished->SetLocalScale(gameObject().localScale() * endScaleFactor);
        MakeScenery(*finished);
    }
    // A missing template was logged by the engine; the task still counts.

    taskCompleted = true;
    StateOf<Handling>(engine()).StartTaskAnimation();
    ReportTaskCompleted();
    RequestSound(engine(), &SoundManager::PlayToolClick);
    StartCoroutine(RemoveReplacedItem());
    if (auto* r = GetComponent<SpriteRenderer>()) r->SetEnabled(false);
}

Task Item::RemoveReplacedItem() {
    StateOf<Handling>(engine()).StartItemAnimation();
    co_await WaitSeconds(0.5, Clock::real);
    StateOf<Handling>(engine()).EndItemAnimation();
    auto* r = GetComponent<SpriteRenderer>();
    if (r && !r->enabled()) engine().Destroy(&gameObject());
}

void Item::EraseSprite() {
    if (taskCompleted) return;
    if (!ChildrenPresent()) {
        RequestSound(engine(), &SoundManager::PlayError);
        return;
    }
    RequestSound(engine(), &SoundManager::PlayToolClick);
    taskCompleted = true;
    StateOf<Handling>(engine()).StartTaskAnimation();
    SetGlow();
    SetColliderOn(gameObject(), false);
    StartCoroutine(FadeOutSprite(0.0f, 1.0f));
}

void Item::FadeOutUnderTool() {
    // Dirt already fading reports once: a second wipe finds nothing to do.
    if (taskCompleted) return;
    taskCompleted = true;
    SetColliderOn(gameObject(), false);
    StartCoroutine(FadeOutSprite(0.3f, 1.0f));
}

Task Item::FadeOutSprite(float waitTime, float fadeTime) {
    StateOf<Handling>(engine()).StartItemAnimation();
    LastTaskRule();
    co_await WaitSeconds(waitTime, Clock::real);

    std::vector<Handle<SpriteRenderer>> renderers;
    renderers.emplace_back(GetComponent<SpriteRenderer>());
    for (GameObject* c : gameObject().children())
        if (auto* r = c->GetComponent<SpriteRenderer>()) renderers.emplace_back(r);
    const float step = 0.05f / fadeTime;

    auto alpha = [&] {
        SpriteRenderer* own = renderers.front().Get();
        return own ? own->color.a : 0.0f;
    };
    // Every step paints white: a tinted sprite loses its tint as it fades.
    for (float a = alpha(); a > 0; a = alpha()) {
        co_await WaitSeconds(0.05, Clock::real);
        const Color faded{1, 1, 1, a - step};
        for (auto& h : renderers)
            if (SpriteRenderer* r = h.Get()) r->color = faded;
        if (!renderers.front()) break;
    }

    ReportTaskCompleted();
    ReleaseGlow();
    co_await WaitSeconds(0.5, Clock::real);
    StateOf<Handling>(engine()).EndItemAnimation();
    engine().Destroy(&gameObject());
}

// ---------------------------------------------------------------- glow

void Item::SetGlow() {
    if (Glow* g = glow.Get()) g->activeItem = gameObject().handle();
}

void Item::ReleaseGlow() {
    if (Glow* g = glow.Get()) g->activeItem = {};
}

// ---------------------------------------------------------------- drags

void Item::OnBeginDrag(const PointerEvent& e) {
    if (taskCompleted || movingBack || StateOf<Countdown>(engine()).outOfTime() || RoomRefusesInput(engine())) return;
    if (RoomScene* room = Room(); room && room->tapHeldItem.Get()) {
        // Dragging the item held by a tap carries it on as a drag; while one
        // is held, the others stay where they are.
        if (room->tapHeldItem.Get() != &gameObject()) return;
        EndTapHold();
    }
    // The drag lesson takes only its own item, and only in its turn.
    if (!AllowsDrag(engine(), gameObject())) return;
    RequestSound(engine(), &SoundManager::PlayToolClick);
    if (!IsDraggable(itemActionType)) return;

    dragging = true;
    diffPos = GrabOffset(engine(), gameObject(), e.position);
    Lift();
}

void Item::OnDrag(const PointerEvent& e) {
    if (!dragging || taskCompleted || StateOf<Countdown>(engine()).outOfTime()) return;
    x = e.position.x;
    y = e.position.y;
    Vec3 p = HeldAt(engine(), {x, y}, diffPos);
    // Kept off the hud in the upper left; free to the right and below.
    p = StateOf<Handling>(engine()).KeptInBorders(p);
    gameObject().SetPosition({p.x, p.y, 0});
}

bool Item::AnchorFree(const GameObject* anchor) { return anchor && anchor->childCount() == 0; }

bool Item::AnchorAccepts(const GameObject* anchor) const {
    return AnchorFree(anchor) && Distance(gameObject().position(), anchor->position()) < snapItemOffset;
}

GameObject* Item::Holder() const { return itemHolder.empty() ? nullptr : engine().Find(itemHolder); }

std::vector<GameObject*> Item::AcceptingPlaces() const {
    std::vector<GameObject*> places;
    if (itemActionType == ItemActionType::dispose) {
        if (RoomScene* room = Room(); room && room->trash) places.push_back(&room->trash->gameObject());
        return places;
    }
    if (itemActionType != ItemActionType::move && itemActionType != ItemActionType::moveAndChangeSprite) return places;
    // The same tests as DropOnAnchors, all but the distance.
    GameObject* holder = Holder();
    if (GameObject* main = endPosition.Get(); AnchorFree(main) && (itemHolder.empty() || holder)) {
        places.push_back(main);
        if (holder) places.push_back(holder);
    }
    for (const Handle<GameObject>& h : alternativeEndPositions)
        if (GameObject* alt = h.Get(); AnchorFree(alt) && std::find(places.begin(), places.end(), alt) == places.end())
            places.push_back(alt);
    return places;
}

void Item::OnEndDrag(const PointerEvent&) {
    if (!dragging || taskCompleted || StateOf<Countdown>(engine()).outOfTime()) return;
    Drop();
}

void Item::Drop() {
    dragging = false;

    if (itemActionType == ItemActionType::dispose) {
        const int trash = engine().physics().LayerMask("Trash");
        if (!engine().physics().OverlapCircleAll(gameObject().position().xy(), 0.5f, trash).empty()) {
            // In the trash: it is done, so it can't be picked up and thrown
            // (and counted) again while it fades.
            taskCompleted = true;
            StartCoroutine(FadeOutSprite(0.0f, 0.2f));
        } else {
            Refuse();
        }
        return;
    }
    if (itemActionType == ItemActionType::move || itemActionType == ItemActionType::moveAndChangeSprite) DropOnAnchors();
}

void Item::DropOnAnchors() {
    if (AnchorAccepts(endPosition.Get())) {
        if (!itemHolder.empty() && !Holder()) {
            // Its holder is gone (cleared away already): nowhere to put it.
            Refuse();
            return;
        }
        StartCoroutine(SnapToPosition());
        RecordItemPlaced(engine());
        return;
    }
    for (std::size_t i = 0; i < alternativeEndPositions.size(); ++i) {
        GameObject* alt = alternativeEndPositions[i].Get();
        if (!AnchorAccepts(alt)) continue;
        endPosition = alt->handle();
        selectedAltPrefabName = i < alternativePrefabsName.size() ? alternativePrefabsName[i] : std::string();
        StartCoroutine(SnapToPosition());
        return;
    }
    Refuse();
}

void Item::Refuse() {
    RequestSound(engine(), &SoundManager::PlayError);
    shakeBeforeReturn_ = PlayOptions::Current(engine()).clearCues;
    StartCoroutine(MoveBack());
}

void Item::RestoreSorting() {
    if (auto* r = GetComponent<SpriteRenderer>()) {
        r->sortingOrder = sortingOrder;
        r->sortingLayerName = "Default";
    }
}

void Item::EnterHolder(GameObject& placed) {
    GameObject* holder = Holder();
    if (!holder) return;
    if (destroyWithItemHolder) placed.SetParent(holder, true);
    if (auto* h = holder->GetComponent<Item>()) h->containedItems.push_back(FinishedName());
}

GameObject* Item::FinishedForm() {
    if (itemActionType != ItemActionType::moveAndChangeSprite) return nullptr;
    const std::string templ = selectedAltPrefabName.empty() ? FinishedName() : selectedAltPrefabName;
    GameObject* replacement = engine().Instantiate(ItemTemplatePath(StateOf<CurrentRoom>(engine()).number(), templ));
    if (!replacement) LogError("Item \"" + gameObject().Path() + "\": no template \"" + templ + "\"; the item itself stays placed");
    return replacement;
}

void Item::GiveWayTo(GameObject& replacement, GameObject* anchor) {
    if (anchor) {
        anchor->SetLocalScale({1, 1, 1});
        replacement.SetParent(anchor, false);
    } else {
        replacement.SetParent(gameObject().parent(), false);
    }
    replacement.SetLocalPosition(anchor ? Vec3{} : gameObject().localPosition());
    replacement.SetLocalScale(gameObject().localScale() * endScaleFactor);
    replacement.RotateZ(endRotation);
    MakeScenery(replacement);
    EnterHolder(replacement);

    if (auto* r = GetComponent<SpriteRenderer>()) r->SetEnabled(false);
    StateOf<Handling>(engine()).EndItemAnimation();
    ReleaseGlow();
    engine().Destroy(&gameObject());
}

Task Item::SnapToPosition() {
    StateOf<Handling>(engine()).StartItemAnimation();
    taskCompleted = true;
    StateOf<Handling>(engine()).StartTaskAnimation();
    LastTaskRule();
    co_await WaitEndOfFrame();

    Handle<GameObject> anchorHandle = endPosition;
    assert(anchorHandle && "a drop snaps only onto an existing anchor");
    Vec3 target = anchorHandle ? anchorHandle->position() : gameObject().position();
    float fraction = 0;
    do {
        if (GameObject* a = anchorHandle.Get()) target = a->position();
        GlideStep(gameObject(), target, fraction, kGlideFraction);
        co_await WaitSeconds(kGlideStepSec, Clock::real);
    } while (fraction < 1.0f);

    GameObject* anchor = anchorHandle.Get();
    if (anchor) target = anchor->position();
    gameObject().SetPosition(target);
    ReportTaskCompleted();

    if (GameObject* replacement = FinishedForm()) {
        GiveWayTo(*replacement, anchor);
        co_return;
    }

    // The item itself settles on the anchor.
    if (anchor) {
        anchor->SetLocalScale({1, 1, 1});
        gameObject().SetParent(anchor, false);
        gameObject().SetLocalPosition({0, 0, 0});
    }
    RestoreSorting();
    gameObject().SetRotation(Quat::AboutZ(endRotation));
    gameObject().SetLocalScale(gameObject().localScale() * endScaleFactor);
    MakeScenery(gameObject());
    EnterHolder(gameObject());

    ReleaseGlow();
    co_await WaitSeconds(0.5, Clock::real);
    StateOf<Handling>(engine()).EndItemAnimation();
}

Task Item::MoveBack() {
    // Only the return right after a refusal shakes, not a later one.
    const bool shake = std::exchange(shakeBeforeReturn_, false);
    if (movingBack) co_return;  // one return at a time
    movingBack = true;
    co_await WaitEndOfFrame();

    if (shake) {
        // Where it was refused, still glowing; then it flies back as always.
        const Vec3 droppedAt = gameObject().position();
        for (int step = 0; ShakeStep(gameObject(), droppedAt, step);) co_await WaitSeconds(kShakeStepSec, Clock::real);
    }
    ReleaseGlow();
    float fraction = 0;
    do {
        GlideStep(gameObject(), startPosition, fraction, kGlideFraction);
        co_await WaitSeconds(kGlideStepSec, Clock::real);
    } while (fraction < 1.0f);

    gameObject().SetPosition(startPosition);
    RestoreSorting();
    movingBack = false;
}

}  // namespace tidy
