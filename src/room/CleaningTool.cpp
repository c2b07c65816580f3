#include "room/CleaningTool.h"

#include <cassert>
#include <utility>

#include "content/ItemsData.h"
#include "frontend/MenuManager.h"
#include "room/Item.h"
#include "room/TutorialRules.h"
#include "sound/SoundManager.h"
#include "state/GameLayout.h"
#include "state/PlayOptions.h"
#include "state/GameData.h"
#include "tidy/animator.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"

namespace tidy {


TypeInfo CleaningTool::Table() {
    return MakeType<CleaningTool>(
        "CleaningTool", Field("toolType", &CleaningTool::toolType), Field("StartPosition", &CleaningTool::startPosition),
        Field("bUsedUp", &CleaningTool::usedUp), Field("bDrag", &CleaningTool::dragging),
        Field("StartParent", &CleaningTool::startParent), Field("ActiveToolParent", &CleaningTool::activeToolParent),
        Field("spentMark", &CleaningTool::spentMark),
        Field("x", &CleaningTool::x), Field("y", &CleaningTool::y),
        Field("diffPos", &CleaningTool::diffPos), Field("ToolNo", &CleaningTool::toolSlot),
        Field("bMovingBack", &CleaningTool::movingBack), Op("StartMoveBack", &CleaningTool::StartMoveBack),
        Seq("CleanAndMoveBack", &CleaningTool::CleanAndMoveBack), Seq("MoveBack", &CleaningTool::MoveBack),
        Static("activeToolNo", &Handling::activeToolSlot), Static("bCleaning", &Handling::toolAnimating),
        Static("itemBeingDragged", &Handling::itemBeingDragged));
}

std::array<ToolType, 3> CleaningTool::ReturnRoomTools(int room) { return RoomTools(room); }

void CleaningTool::Start() {
    StateOf<Handling>(engine()).EndToolAnimation();
    dragging = false;
    StateOf<Handling>(engine()).NoToolInUse();

    RectTransform* rt = GetComponent<RectTransform>();
    if (rt) {
        switch (toolType) {
            case ToolType::duster:
            case ToolType::sponge:
            case ToolType::brush: rt->anchoredPosition = {0, 0}; break;
            case ToolType::broom: rt->anchoredPosition = {48, 69}; break;
            default: break;
        }
    }
    // Laid out now, so home is where the slot shows the tool.
    startPosition = rt ? rt->position() : gameObject().position();
    startParent = gameObject().parent() ? gameObject().parent()->handle() : Handle<GameObject>{};
    if (!activeToolParent) LogError("Tool \"" + gameObject().Path() + "\": no parent for dragging; it is dragged inside its slot");
}

void CleaningTool::Update() {
    if (StateOf<Countdown>(engine()).outOfTime() && dragging) {
        dragging = false;
        StartCoroutine(MoveBack());
    }
    // The options change only in the settings pop-up: while a pop-up is up
    // and once more when it closes.
    const bool menuOpen = StateOf<FrontEnd>(engine()).menuOpen();
    if (spentShown_ && (menuOpen || menuWasOpen_)) SyncDoneMark();
    menuWasOpen_ = menuOpen;
}

void CleaningTool::FollowPointer(Vec2 screenPx) {
    x = screenPx.x;
    y = screenPx.y;
    gameObject().SetPosition(HeldAt(engine(), {x, y}, diffPos));
}

void CleaningTool::OnBeginDrag(const PointerEvent& e) {
    if (StateOf<Countdown>(engine()).outOfTime()) return;
    StateOf<Handling>(engine()).EndToolAnimation();
    if (!AllowsTool(engine(), toolSlot)) return;
    if (usedUp || dragging) return;
    if (toolSlot < 1 || toolSlot > 3) {
        // The slot indexes the room's per-slot budgets; data can say anything.
        LogError("Tool \"" + gameObject().Path() + "\": ToolNo " + std::to_string(toolSlot) + " is not a slot 1 to 3; not picked up");
        return;
    }
    // Like the items, tools hold still while the room is paused (its first
    // seconds, the last task's animation) or a pop-up is open.
    if (StateOf<RoomPlay>(engine()).paused() || StateOf<FrontEnd>(engine()).menuOpen()) return;
    if (StateOf<Handling>(engine()).activeToolSlot() != 0) {
        RefuseWhileBusy();
        return;
    }

    RequestSound(engine(), &SoundManager::PlayToolClick);
    dragging = true;
    diffPos = GrabOffset(engine(), gameObject(), e.position);
    // Out of the slot's clipping while in hand.
    if (GameObject* parent = activeToolParent.Get()) gameObject().SetParent(parent, true);
    StateOf<Handling>(engine()).TakeTool(toolSlot);
}

void CleaningTool::OnDrag(const PointerEvent& e) {
    if (usedUp || !dragging || toolSlot != StateOf<Handling>(engine()).activeToolSlot()) return;
    FollowPointer(e.position);
}

void CleaningTool::OnEndDrag(const PointerEvent& e) {
    if (StateOf<Countdown>(engine()).outOfTime()) {
        // Only the tool in hand goes home; a refused drag has nothing to undo
        // (and must not free the slot of a tool still cleaning).
        if (dragging) {
            dragging = false;
            StartCoroutine(MoveBack());
        }
        return;
    }
    if (usedUp || !dragging || toolSlot != StateOf<Handling>(engine()).activeToolSlot()) return;
    assert(toolSlot >= 1 && toolSlot <= 3);

    FollowPointer(e.position);
    gameObject().SetLocalScale({1, 1, 1});
    dragging = false;

    const int mask = engine().physics().LayerMask(ToolLayerName(toolSlot));
    std::vector<Collider2D*> hits = engine().physics().OverlapCircleAll(gameObject().position().xy(), 0.5f, mask);
    if (hits.empty()) {
        RequestSound(engine(), &SoundManager::PlayError);
        shakeBeforeReturn_ = PlayOptions::Current(engine()).clearCues;
        StartCoroutine(MoveBack());
        return;
    }

    Vec3 target = WipeAll(hits);
    // Held a little off the dirt, so the motion shows over it.
    if (toolType == ToolType::brush) target = target + Vec3{0, 0.3f, 0};
    else if (toolType == ToolType::duster) target = target + Vec3{-0.2f, 0, 0};
    PlayCleaningMotion();

    StartCoroutine(CleanAndMoveBack(target));
    RecordToolStroke(engine());
}

Vec3 CleaningTool::WipeAll(const std::vector<Collider2D*>& hits) {
    // Handles: a wiped item may change the world while we walk the hits.
    std::vector<Handle<GameObject>> wiped;
    for (Collider2D* c : hits) wiped.push_back(c->gameObject().handle());
    Vec3 target = gameObject().position();
    for (auto& h : wiped) {
        GameObject* dirt = h.Get();
        if (!dirt) continue;
        target = dirt->position();  // the last one is where the tool flies
        if (Item* wipedItem = dirt->GetComponent<Item>()) wipedItem->FadeOutUnderTool();
        else LogError("Tool \"" + gameObject().Path() + "\": \"" + dirt->Path() + "\" on its layer is no item to wipe");
        if (StateOf<RoomTasks>(engine()).SpendToolAction(toolSlot)) usedUp = true;
    }
    return target;
}

void CleaningTool::PlayCleaningMotion() {
    GameObject* motion = gameObject().child(0);
    auto* anim = motion ? motion->GetComponent<Animator>() : nullptr;
    // Without a first child or an Animator the stroke goes on with no motion.
    if (!anim) return;
    switch (toolType) {
        case ToolType::sponge: anim->SetTrigger("tUpDownClean"); break;
        case ToolType::brush: anim->SetTrigger("tLeftRightClean"); break;
        case ToolType::duster: anim->SetTrigger("tDusterClean"); break;
        default: break;
    }
}

void CleaningTool::StartMoveBack() { StartCoroutine(MoveBack()); }

void CleaningTool::ShowSlot(bool on) {
    GameObject* slot = startParent.Get();
    if (!slot) return;
    if (auto* m = slot->GetComponent<Mask>()) m->SetEnabled(on);
    if (auto* img = slot->GetComponent<Image>()) img->SetEnabled(on);
}

void CleaningTool::LeaveForHome() {
    if (GameObject* slot = startParent.Get()) gameObject().SetParent(slot, true);
    ShowSlot(false);
}

void CleaningTool::ArriveHome() {
    gameObject().SetPosition(startPosition);
    ShowSlot(true);
    // Only this tool's own claim is given up: a return of a tool that was
    // never taken (the tutorial's) leaves another tool's claim alone.
    StateOf<Handling>(engine()).PutDownTool(toolSlot);
}

Task CleaningTool::CleanAndMoveBack(Vec3 targetWorld) {
    StateOf<Handling>(engine()).StartTaskAnimation();
    StateOf<Handling>(engine()).StartToolAnimation();
    float fraction = 0;
    while (fraction < 1.0f) {
        GlideStep(gameObject(), targetWorld, fraction, kApproachFraction);
        co_await WaitSeconds(kGlideStepSec, Clock::real);
    }

    co_await WaitSeconds(0.1, Clock::real);
    co_await WaitEndOfFrame();
    double motionSec = 0;
    if (GameObject* motion = gameObject().child(0))
        if (auto* anim = motion->GetComponent<Animator>()) motionSec = anim->currentStateLength();
    co_await WaitSeconds(motionSec, Clock::real);

    LeaveForHome();
    co_await WaitEndOfFrame();
    fraction = 0;
    do {
        GlideStep(gameObject(), startPosition, fraction, kGlideFraction);
        co_await WaitSeconds(kGlideStepSec, Clock::real);
    } while (fraction < 1.0f);

    ArriveHome();
    if (usedUp) ShowSpent();

    co_await WaitSeconds(0.5, Clock::real);
    StateOf<Handling>(engine()).EndToolAnimation();
}

void CleaningTool::ShowSpent() {
    if (Image* mark = spentMark.Get()) mark->SetEnabled(true);
    spentShown_ = true;
    SyncDoneMark();
}

GameObject* CleaningTool::DoneMark() {
    if (GameObject* mark = doneMark_.Get()) return mark;
    GameObject* slot = startParent.Get();
    GameObject* holder = slot ? slot->parent() : nullptr;
    if (!holder) return nullptr;
    SpriteRef picture = engine().resources().LoadSprite(kDoneMarkSprite);
    if (!picture) return nullptr;  // the loader said which file is missing
    GameObject* mark = engine().CreateObject(kDoneMarkName);
    mark->SetParent(holder, false);  // last child: drawn over the spent picture
    auto* rect = mark->AddComponent<RectTransform>();
    rect->anchoredPosition = {kDoneMarkOffsetUnits, -kDoneMarkOffsetUnits};
    rect->sizeDelta = {kDoneMarkSizeUnits, kDoneMarkSizeUnits};
    auto* img = mark->AddComponent<Image>();
    img->sprite = picture;
    img->raycastTarget = false;
    doneMark_ = mark->handle();
    return mark;
}

void CleaningTool::SyncDoneMark() {
    const bool on = PlayOptions::Current(engine()).clearCues;
    // With the option off only an existing mark is looked up, so none is created just to be
    // hidden.
    GameObject* mark = on ? DoneMark() : doneMark_.Get();
    if (mark) mark->SetActive(on);
}

void CleaningTool::RefuseWhileBusy() {
    // One tool at a time: a grab while another is still at work, or while
    // this one flies home, is refused as a wrong drop is (the refused sound,
    // and with clear cues a shake), so a quick player knows why the tool did
    // not come rather than feeling it not respond.
    RequestSound(engine(), &SoundManager::PlayError);
    const bool home = StateOf<Handling>(engine()).activeToolSlot() != toolSlot && !movingBack;
    if (home && !shakingInSlot_ && PlayOptions::Current(engine()).clearCues) StartCoroutine(ShakeInSlot());
}

Task CleaningTool::ShakeInSlot() {
    shakingInSlot_ = true;
    const Vec3 origin = gameObject().position();
    for (int step = 0; ShakeStep(gameObject(), origin, step);) co_await WaitSeconds(kShakeStepSec, Clock::real);
    shakingInSlot_ = false;
}

Task CleaningTool::MoveBack() {
    // Only the return right after a refusal shakes, not a later one.
    const bool shake = std::exchange(shakeBeforeReturn_, false);
    co_await WaitEndOfFrame();
    if (movingBack) co_return;  // one return at a time
    movingBack = true;
    if (shake) {
        // Where the stroke found nothing, still in hand; then home as always.
        const Vec3 releasedAt = gameObject().position();
        for (int step = 0; ShakeStep(gameObject(), releasedAt, step);) co_await WaitSeconds(kShakeStepSec, Clock::real);
    }
    LeaveForHome();
    co_await WaitEndOfFrame();

    float fraction = 0;
    do {
        GlideStep(gameObject(), startPosition, fraction, kGlideFraction);
        co_await WaitSeconds(kGlideStepSec, Clock::real);
    } while (fraction < 1.0f);

    ArriveHome();
    movingBack = false;
}

}  // namespace tidy
