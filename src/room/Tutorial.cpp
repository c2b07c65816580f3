#include "room/Tutorial.h"

#include <limits>

#include "room/CleaningTool.h"
#include "room/Item.h"
#include "state/GameData.h"
#include "state/GameLayout.h"
#include "tidy/animator.h"
#include "tidy/button.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/GameState.h"

namespace tidy {


TypeInfo Tutorial::Table() {
    return MakeType<Tutorial>(
        "Tutorial", Field("animPointer", &Tutorial::animPointer), Field("btnHints", &Tutorial::btnHints),
        Field("toolLessonStart", &Tutorial::toolLessonStart), Field("toolLessonSlot", &Tutorial::toolLessonSlot), Field("toolLessonEnd", &Tutorial::toolLessonEnd), Field("tapLessonStart", &Tutorial::tapLessonStart),
        Field("dragLessonStart", &Tutorial::dragLessonStart), Field("dragLessonEnd", &Tutorial::dragLessonEnd), Field("hintLessonStart", &Tutorial::hintLessonStart),
        Field("lessonTool", &Tutorial::lessonTool), Op("DestroyTut", &Tutorial::DestroyTut),
        Seq("TutorialProgress", &Tutorial::TutorialProgress), Static("bTutorial", &TutorialState::active),
        Static("Instance", &TutorialState::instance), Static("TutorialPhase", &TutorialState::phase));
}

namespace {

// A lesson object that is there for this room: set, and not on its way out
// with another room's decorations.
GameObject* Live(const Handle<GameObject>& h) {
    GameObject* o = h.Get();
    return o && !o->destroyed() ? o : nullptr;
}

CleaningTool* FirstToolIn(GameObject* slot) {
    GameObject* tool = slot ? slot->child(0) : nullptr;
    return tool ? tool->GetComponent<CleaningTool>() : nullptr;
}

bool Draggable(ItemActionType a) { return a == ItemActionType::move || a == ItemActionType::moveAndChangeSprite; }

float FrameTime(Engine& e) { return e.time().deltaTime; }

Task Finished() { co_return; }

// Makes a UI object sit on its parent's pivot, and tells its rectangle so:
// the layout would otherwise keep the anchored position it had in its old
// parent and move it off the new one's pivot.
void PinToParentPivot(GameObject& obj) {
    obj.SetLocalPosition({0, 0, 0});
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) return;
    UIRect parent = ParentRectOf(obj);
    Vec2 ref{rt->anchorMin.x + (rt->anchorMax.x - rt->anchorMin.x) * rt->pivot.x,
             rt->anchorMin.y + (rt->anchorMax.y - rt->anchorMin.y) * rt->pivot.y};
    rt->anchoredPosition = {-(parent.x + ref.x * parent.width), -(parent.y + ref.y * parent.height)};
}

}  // namespace

std::string Tutorial::MissingLessonObject() const {
    if (!animPointer && !toolLessonStart && !toolLessonSlot && !tapLessonStart && !dragLessonStart && !hintLessonStart) return "the scene has no lesson objects";
    Animator* pointer = animPointer.Get();
    if (!pointer || !pointer->gameObject().parent()) return "no pointer under a tutorial root (animPointer)";
    if (!Live(toolLessonStart)) return "no first tool slot to point at (toolLessonStart)";
    if (!FirstToolIn(Live(toolLessonSlot))) return "no first tool in its slot (toolLessonSlot)";
    if (!Live(toolLessonEnd)) return "no end of the tool stroke (toolLessonEnd)";
    GameObject* tap = Live(tapLessonStart);
    Item* tapItem = tap && tap->child(0) ? tap->child(0)->GetComponent<Item>() : nullptr;
    if (!tapItem || tapItem->itemActionType != ItemActionType::changeSprite)
        return "no item to tap in this room (tapLessonStart)";
    GameObject* drag = Live(dragLessonStart);
    Item* dragItem = drag && drag->childCount() == 1 ? drag->child(0)->GetComponent<Item>() : nullptr;
    if (!dragItem || !Draggable(dragItem->itemActionType)) return "no item to drag in this room (dragLessonStart)";
    if (!Live(dragLessonEnd)) return "no place for the dragged item (dragLessonEnd)";
    if (!Live(hintLessonStart)) return "no hint button to show (hintLessonStart)";
    return {};
}

bool Tutorial::LessonsInAnotherRoom() const {
    for (const Handle<GameObject>* h : {&toolLessonStart, &toolLessonEnd, &tapLessonStart, &dragLessonStart, &dragLessonEnd})
        if (GameObject* o = h->Get(); o && o->destroyed()) return true;
    return false;
}

void Tutorial::Start() {
    StateOf<TutorialState>(engine()).instance_ = Handle<Tutorial>(this);
    // Without its lesson objects the tutorial could only hold the room
    // still: every tap and drag waits for a lesson that never comes. Play
    // without it (it stays due, so it runs in a room that has them).
    if (std::string missing = MissingLessonObject(); !missing.empty()) {
        // A first start straight into a later room (--room 4) is no fault
        // of the scene: the player never sees a line about it.
        const std::string line = "Tutorial: " + missing + "; the room is played without the tutorial";
        if (LessonsInAnotherRoom()) LogInfo(line);
        else LogWarning(line);
        StateOf<TutorialState>(engine()).Reset(false);
        DestroyTut();
        return;
    }
    if (GameObject* pointer = Pointer()) pointer->SetActive(true);
    if (StateOf<PlayerProgress>(engine()).tutorialShown() == 0 || StateOf<PlayerProgress>(engine()).testTutorial()) {
        if (StateOf<PlayerProgress>(engine()).testTutorial()) StateOf<PlayerProgress>(engine()).ForgetTutorialShown();
        MoveTo(TutorialPhase::toolDemo);
        progress_ = StartCoroutine(TutorialProgress());
    }
    if (Button* b = btnHints.Get()) b->interactable = false;
}

void Tutorial::OnDestroy() {
    if (StateOf<TutorialState>(engine()).instance_.Get() == this) StateOf<TutorialState>(engine()).instance_ = {};
}

void Tutorial::DestroyTut() {
    if (Animator* pointer = animPointer.Get())
        if (GameObject* root = pointer->gameObject().parent()) engine().Destroy(root);
    StopAllCoroutines();
    SetEnabled(false);
}

// ---------------------------------------------------------------- helpers

TutorialPhase Tutorial::Phase() const { return StateOf<TutorialState>(engine()).phase(); }

void Tutorial::MoveTo(TutorialPhase phase) { StateOf<TutorialState>(engine()).MoveTo(phase); }

GameObject* Tutorial::Pointer() const {
    Animator* a = animPointer.Get();
    return a ? &a->gameObject() : nullptr;
}

void Tutorial::PointerAt(const Handle<GameObject>& target) {
    GameObject* p = Pointer();
    GameObject* t = target.Get();
    if (p && t) p->SetPosition(t->position());
}

GameObject* Tutorial::GlidePointer(float& glideSec, const Handle<GameObject>& from, const Handle<GameObject>& to) {
    glideSec += FrameTime(engine());
    GameObject* p = Pointer();
    GameObject* a = from.Get();
    GameObject* b = to.Get();
    if (!p || !a || !b) return nullptr;
    p->SetPosition(Lerp(a->position(), b->position(), glideSec));
    return p;
}

void Tutorial::SetPointerScaleX(float x) {
    if (GameObject* p = Pointer()) p->SetLocalScale({x, 1, 1});
}

void Tutorial::Trigger(const char* name) {
    if (Animator* a = animPointer.Get()) a->SetTrigger(name);
}

void Tutorial::ResetTrigger(const char* name) {
    if (Animator* a = animPointer.Get()) a->ResetTrigger(name);
}

Item* Tutorial::DragItem() const {
    GameObject* lesson = dragLessonStart.Get();
    GameObject* item = lesson ? lesson->child(0) : nullptr;
    return item ? item->GetComponent<Item>() : nullptr;
}

void Tutorial::AimToolLessonAtDirt() {
    GameObject* slot = toolLessonStart.Get();
    const int layer = engine().LayerIndex(ToolLayerName(1));
    if (!slot || layer < 0) return;
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Item* it : engine().FindObjectsOfType<Item>()) {
        GameObject& dirt = it->gameObject();
        if (it->itemActionType != ItemActionType::clean || dirt.layer() != layer || !dirt.parent()) continue;
        auto* collider = dirt.GetComponent<Collider2D>();
        if (!collider || !collider->enabled() || dirt.destroyed()) continue;  // already wiped
        float d = Distance2D(dirt.position(), slot->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = dirt.parent();
        }
    }
    if (best) toolLessonEnd = best->handle();
}

// ---------------------------------------------------------------- lessons

Task Tutorial::TutorialProgress() {
    const TutorialPhase phase = Phase();
    if (phase <= TutorialPhase::toolTurn) return ToolLesson();
    if (phase <= TutorialPhase::tapTurn) return TapLesson();
    if (phase <= TutorialPhase::dragTurn) return DragLesson();
    if (phase <= TutorialPhase::hintTurn) return HintLesson();
    return Finished();
}

Task Tutorial::ToolLesson() {
    AimToolLessonAtDirt();
    PointerAt(toolLessonStart);
    SetPointerScaleX(-1);
    co_await WaitSeconds(1.0, Clock::real);

    CleaningTool* tool = FirstToolIn(toolLessonSlot.Get());
    if (tool) lessonTool = Handle<CleaningTool>(tool);
    Trigger("tStart");
    co_await WaitSeconds(0.5, Clock::real);

    // The hand takes the duster out of its slot...
    Trigger("tDrag");
    ResetTrigger("tStart");
    SetPointerScaleX(1);
    if (CleaningTool* t = lessonTool.Get())
        if (GameObject* p = Pointer()) {
            t->gameObject().SetParent(p, false);
            PinToParentPivot(t->gameObject());
        }
    // ...and carries it onto the dirt, resting there a moment.
    for (float glideSec = 0; glideSec < kPointerGlideSec;) {
        GlidePointer(glideSec, toolLessonStart, toolLessonEnd);
        co_await WaitEndOfFrame();
    }

    ResetTrigger("tDrag");
    Trigger("tRelease");
    co_await WaitSeconds(0.5, Clock::real);

    if (CleaningTool* t = lessonTool.Get()) t->StartMoveBack();
    MoveTo(TutorialPhase::toolTurn);
    StartCoroutine(AwaitPlayersTurn(TutorialPhase::toolTurn, TutorialPhase::toolDemo, TutorialPhase::toolDone,
                               &Tutorial::ToolHeld),
                   "TutorialProgress");
}

bool Tutorial::ToolHeld() const {
    const CleaningTool* t = lessonTool.Get();
    return t && t->dragging;
}

bool Tutorial::ItemHeld() const {
    const Item* it = DragItem();
    return it && it->dragging;
}

Task Tutorial::AwaitPlayersTurn(TutorialPhase turn, TutorialPhase demo, TutorialPhase done, bool (Tutorial::*trying)() const) {
    float idleSec = 0;
    while (idleSec < kShowAgainSec) {
        idleSec += FrameTime(engine());
        co_await WaitEndOfFrame();
        if ((this->*trying)()) {
            idleSec = 0;
            co_await WaitEndOfFrame();
        }
        if (Phase() == done) break;
    }
    if (Phase() == turn) {
        MoveTo(demo);
        progress_ = StartCoroutine(TutorialProgress());  // shown once more
    } else if (Phase() == done) {
        co_await WaitSeconds(kNextLessonSec, Clock::real);
        progress_ = StartCoroutine(TutorialProgress());  // on to the next lesson
    }
}

Task Tutorial::TapLesson() {
    PointerAt(tapLessonStart);
    co_await WaitSeconds(2.0, Clock::real);

    Trigger("tStart");
    MoveTo(TutorialPhase::tapTurn);
    while (Phase() == TutorialPhase::tapTurn) co_await WaitEndOfFrame();

    ResetTrigger("tStart");
    Trigger("tFadeOut");
    co_await WaitSeconds(1.0, Clock::real);

    ResetTrigger("tFadeOut");
    progress_ = StartCoroutine(TutorialProgress());
    MoveTo(TutorialPhase::dragDemo);
}

Task Tutorial::DragLesson() {
    PointerAt(dragLessonStart);
    co_await WaitSeconds(2.0, Clock::real);

    Trigger("tStart");
    // Drawn above the room and under the hand while it is shown.
    if (Item* it = DragItem())
        if (auto* r = it->GetComponent<SpriteRenderer>()) {
            r->sortingLayerName = "UI";
            r->sortingOrder = -1;
        }
    co_await WaitSeconds(2.0, Clock::real);

    Trigger("tDrag");
    ResetTrigger("tStart");
    for (float glideSec = 0; glideSec < kPointerGlideSec;) {
        GameObject* p = GlidePointer(glideSec, dragLessonStart, dragLessonEnd);
        if (Item* it = p ? DragItem() : nullptr) it->gameObject().SetPosition(p->position());
        co_await WaitEndOfFrame();
    }

    ResetTrigger("tDrag");
    Trigger("tRelease");
    Vec3 movedPos{};
    if (Item* it = DragItem()) movedPos = it->gameObject().localPosition();
    float showAgainTime = 0;
    co_await WaitSeconds(0.5, Clock::real);

    // The item slides back to where it lies, for the player to carry.
    while (showAgainTime < 1.1f) {
        showAgainTime += 2 * FrameTime(engine());
        if (Item* it = DragItem()) it->gameObject().SetLocalPosition(Lerp(movedPos, {0, 0, 0}, showAgainTime));
        co_await WaitEndOfFrame();
    }

    ResetTrigger("tRelease");
    co_await WaitSeconds(0.5, Clock::real);
    MoveTo(TutorialPhase::dragTurn);
    StartCoroutine(AwaitPlayersTurn(TutorialPhase::dragTurn, TutorialPhase::dragDemo, TutorialPhase::dragDone,
                               &Tutorial::ItemHeld),
                   "TutorialProgress");
}

Task Tutorial::HintLesson() {
    PointerAt(hintLessonStart);
    SetPointerScaleX(-1);
    co_await WaitSeconds(2.0, Clock::real);

    Trigger("tStart");
    if (Button* b = btnHints.Get()) b->interactable = true;
    MoveTo(TutorialPhase::hintTurn);
    while (Phase() == TutorialPhase::hintTurn) co_await WaitEndOfFrame();

    ResetTrigger("tStart");
    Trigger("tFadeOut");
    // The hint button moves the phase on; the end of the hint then finishes
    // the tutorial.
    if (Phase() < TutorialPhase::hintShown) MoveTo(TutorialPhase::hintShown);
    co_await WaitSeconds(1.0, Clock::real);
    ResetTrigger("tFadeOut");
}

}  // namespace tidy
