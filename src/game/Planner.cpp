#include "game/Planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "frontend/MenuManager.h"
#include "room/CleaningTool.h"
#include "room/Hints.h"
#include "room/Item.h"
#include "room/RoomScene.h"
#include "room/TaskProgress.h"
#include "room/TutorialRules.h"
#include "state/GameData.h"
#include "state/GameLayout.h"
#include "state/Screens.h"
#include "tidy/automation.h"
#include "tidy/button.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"

namespace tidy {

namespace {

// A wrong drop or a tap that found its holder not ready is tried again; after
// this many the planner leaves the object alone.
constexpr int kMaxMisses = 3;
// Radius of a tool's reach (the stroke's overlap query) and a margin inside
// it, so rounding never leaves a piece of dirt just outside.
constexpr float kToolReach = 0.5f;
constexpr float kReachMargin = 0.05f;
// Frames a gesture's effects get before the planner looks for stillness.
constexpr int kSettleFrames = 3;
// Seconds of a still room with nothing the planner can reach before it
// reports itself stuck (an advert panel over the room is up for less).
constexpr double kGiveUpSec = 6.0;
// While nothing can be done, how often the planner looks again.
constexpr double kLookAgainSec = 0.25;

Vec2 ToScreen(const Engine& engine, Vec3 world) {
    Camera* cam = Camera::Main(engine);
    return cam ? cam->WorldToScreenPoint(world).xy() : Vec2{};
}

bool OnScreen(const Engine& engine, Vec2 px) {
    Vec2 size = const_cast<Engine&>(engine).renderer().screenSize();
    return px.x >= 2 && px.y >= 2 && px.x < size.x - 2 && px.y < size.y - 2;
}

// The same order the input router uses to decide which of two overlapping
// colliders a touch reaches: the one later in a depth-first walk wins ties.
bool EarlierInHierarchy(const Engine& engine, const GameObject* a, const GameObject* b) {
    std::vector<const GameObject*> ca, cb;
    for (const GameObject* o = a; o; o = o->parent()) ca.push_back(o);
    for (const GameObject* o = b; o; o = o->parent()) cb.push_back(o);
    auto ia = ca.rbegin(), ib = cb.rbegin();
    while (ia != ca.rend() && ib != cb.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == ca.rend()) return ib != cb.rend();
    if (ib == cb.rend()) return false;
    if ((*ia)->parent()) return (*ia)->SiblingIndex() < (*ib)->SiblingIndex();
    const auto& roots = engine.roots();
    return std::find(roots.begin(), roots.end(), *ia) < std::find(roots.begin(), roots.end(), *ib);
}

// The object a press at px would reach: what the router picks (UI first,
// then the topmost collider), walked up to the nearest object that takes
// pointer events.
GameObject* TouchReceiverAt(Engine& engine, Vec2 px) {
    GameObject* hit = PickUI(engine, px);
    if (!hit) {
        Camera* cam = Camera::Main(engine);
        if (!cam) return nullptr;
        Vec2 world = cam->ScreenToWorldPoint({px.x, px.y, 0}).xy();
        std::vector<Collider2D*> hits;
        engine.physics().OverlapPointAll(world, kAllLayers, hits);
        int bestLayer = 0, bestOrder = 0;
        for (Collider2D* c : hits) {
            GameObject& obj = c->gameObject();
            int layer = 0, order = 0;
            if (!SortKeyOf(obj, layer, order)) layer = order = 0;
            layer = std::max(layer, 0);
            bool above = !hit || layer > bestLayer || (layer == bestLayer && order > bestOrder) ||
                         (layer == bestLayer && order == bestOrder && !EarlierInHierarchy(engine, &obj, hit));
            if (above) {
                hit = &obj;
                bestLayer = layer;
                bestOrder = order;
            }
        }
    }
    for (GameObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->IsActiveAndEnabled() && c->WantsPointerEvents()) return o;
    return nullptr;
}

// A point on obj's collider where a press reaches obj itself (not an item
// lying over it, not the hud), nearest the collider's centre first.
std::optional<Vec2> PressPointOn(Engine& engine, GameObject& obj) {
    auto* box = obj.GetComponent<BoxCollider2D>();
    auto* circle = obj.GetComponent<CircleCollider2D>();
    Vec2 offset = box ? box->offset : (circle ? circle->offset : Vec2{});
    Vec2 half = box ? box->size * 0.5f : (circle ? Vec2{circle->radius, circle->radius} * 0.7f : Vec2{0.2f, 0.2f});
    static constexpr std::array<float, 7> kSteps{0.0f, 0.25f, -0.25f, 0.5f, -0.5f, 0.75f, -0.75f};
    std::vector<std::pair<float, Vec2>> samples;
    for (float u : kSteps)
        for (float v : kSteps) samples.push_back({std::fabs(u) + std::fabs(v), {u, v}});
    std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [_, uv] : samples) {
        Vec3 world = obj.TransformPoint({offset.x + uv.x * half.x, offset.y + uv.y * half.y, 0});
        Vec2 px = ToScreen(engine, world);
        if (!OnScreen(engine, px)) continue;
        if (TouchReceiverAt(engine, px) == &obj) return px;
    }
    return std::nullopt;
}

// Still open: not finished, not completing, not fading, not replaced.
bool Open(const Item& it) {
    const GameObject& o = it.gameObject();
    if (!it.IsActiveAndEnabled() || o.destroyed() || it.taskCompleted || it.movingBack || it.dragging) return false;
    auto* col = o.GetComponent<Collider2D>();
    if (!col || !col->enabled()) return false;
    auto* r = o.GetComponent<SpriteRenderer>();
    if (!r || !r->enabled() || r->color.a < 0.999f) return false;
    return true;
}

bool AnchorFree(const GameObject* anchor) { return anchor && anchor->childCount() == 0; }

bool ContentsIn(const Item& it) {
    for (const std::string& name : it.dependentItems)
        if (std::find(it.containedItems.begin(), it.containedItems.end(), name) == it.containedItems.end()) return false;
    return true;
}

bool ChildrenUnder(const Item& it) {
    for (const std::string& name : it.dependentItems) {
        bool found = false;
        for (const GameObject* c : it.gameObject().children()) found = found || c->name() == name;
        if (!found) return false;
    }
    return true;
}

// The tool slot whose dirt this is (its physics layer "Tool<k>Interact"), 0
// for none.
int DirtSlot(const Engine& engine, const GameObject& obj) {
    const std::string& layer = engine.LayerName(obj.layer());
    for (int k = 1; k <= 3; ++k)
        if (layer == ToolLayerName(k)) return k;
    return 0;
}

CleaningTool* ToolOfSlot(Engine& engine, int slot) {
    for (CleaningTool* t : engine.FindObjectsOfType<CleaningTool>())
        if (t->toolSlot == slot && t->IsActiveAndEnabled()) return t;
    return nullptr;
}

// Preference of the planner, lowest first.
enum Rank {
    kHolderContents = 0,  // an item that goes into a holder still open
    kHolder = 1,          // a holder whose contents are all in
    kTap = 2,             // a crooked picture, a lid without contents
    kPlace = 3,           // an item onto its free anchor
    kTrash = 4,           // rubbish into the trash
    kStroke = 5,          // dirt under a cleaning tool
};

}  // namespace

Planner::Planner(Engine& engine) : Planner(engine, Options{}) {}
Planner::Planner(Engine& engine, Options options) : engine_(engine), options_(options) {}


bool Planner::RoomStillButTaskFlag(const Engine& engine) {
    if (StateOf<RoomPlay>(engine).paused() || StateOf<Countdown>(engine).outOfTime() || StateOf<FrontEnd>(engine).menuOpen()) return false;
    if (StateOf<Handling>(engine).itemAnimating() || StateOf<Handling>(engine).toolAnimating() || StateOf<Handling>(engine).activeToolSlot() != 0) return false;
    if (LessonsRun(engine) && !PlayersTurn(engine)) return false;  // the pointer is showing the way
    for (Item* it : engine.FindObjectsOfType<Item>())
        if (it->dragging || it->movingBack) return false;
    for (CleaningTool* t : engine.FindObjectsOfType<CleaningTool>())
        if (t->dragging || t->movingBack) return false;
    return true;
}

bool Planner::RoomStill(const Engine& engine) { return !StateOf<Handling>(engine).taskAnimating() && RoomStillButTaskFlag(engine); }

bool Planner::cleared() const {
    return OnScreen(engine_, Screen::room) && StateOf<RoomTasks>(engine_).total() > 0 && StateOf<RoomTasks>(engine_).completed() >= StateOf<RoomTasks>(engine_).total();
}

bool Planner::Given(const GameObject* obj) const {
    for (const auto& [id, n] : missesOf_)
        if (obj && id == obj->id() && n >= kMaxMisses) return true;
    return false;
}

// The best action found so far, by rank.
struct PlanCandidates {
    std::optional<PlannedAction> best;
    int bestRank = 99;
    bool Beats(int rank) const { return rank < bestRank; }
    void Offer(int rank, PlannedAction a) {
        if (!Beats(rank)) return;
        bestRank = rank;
        best = std::move(a);
    }
};

namespace {

using Candidates = PlanCandidates;

// What the lesson lets a player do, asked as the items and tools ask.
bool LessonAllows(const Engine& engine, const Item& it) {
    switch (it.itemActionType) {
        case ItemActionType::clean: return AllowsTool(engine, DirtSlot(engine, it.gameObject()));
        case ItemActionType::move:
        case ItemActionType::moveAndChangeSprite:
        case ItemActionType::dispose: return AllowsDrag(engine, it.gameObject());
        default: return AllowsTap(engine, it.gameObject());
    }
}

// The hint lesson wants its button, as a player following the pointer
// presses it.
std::optional<PlannedAction> LessonHintTap(Engine& engine) {
    const Hints* hints = engine.FindObjectOfType<Hints>();
    Button* hintButton = hints ? hints->btnHintsLeft.Get() : nullptr;
    GameObject* hint = hintButton && hintButton->gameObject().activeInHierarchy() ? &hintButton->gameObject() : nullptr;
    if (!hint) return std::nullopt;
    Vec2 px = ScreenPositionOf(engine, *hint);
    if (TouchReceiverAt(engine, px) != hint) return std::nullopt;
    return PlannedAction{PlannedAction::Kind::tap, hint->handle(), px, {}, {}, "tap BtnHint (lesson)"};
}

// Turn, close or clear away by a tap; holders only once nothing open still
// goes into them.
void OfferTap(Engine& engine, Item& it, const std::vector<Item*>& open, Candidates& c) {
    if (it.itemActionType == ItemActionType::changeSprite && !ContentsIn(it)) return;
    if (it.itemActionType == ItemActionType::eraseSprite && !ChildrenUnder(it)) return;
    GameObject& obj = it.gameObject();
    const bool awaited = std::any_of(open.begin(), open.end(), [&](const Item* o) { return o->itemHolder == obj.name(); });
    if (it.itemActionType != ItemActionType::rotate && awaited) return;
    const int rank = it.dependentItems.empty() ? kTap : kHolder;
    if (!c.Beats(rank)) return;
    if (auto px = PressPointOn(engine, obj)) c.Offer(rank, {PlannedAction::Kind::tap, obj.handle(), *px, {}, {}, "tap " + obj.name()});
}

// The free anchor an item can be carried to now, or null.
GameObject* FreeAnchorFor(Engine& engine, const Item& it) {
    if (AnchorFree(it.endPosition.Get())) {
        // The main anchor takes it only while its holder is there.
        return it.itemHolder.empty() || engine.Find(it.itemHolder) ? it.endPosition.Get() : nullptr;
    }
    for (const auto& alt : it.alternativeEndPositions)
        if (AnchorFree(alt.Get())) return alt.Get();
    return nullptr;
}

void OfferPlace(Engine& engine, Item& it, Candidates& c) {
    const int rank = it.itemHolder.empty() ? kPlace : kHolderContents;
    if (!c.Beats(rank)) return;
    GameObject* anchor = FreeAnchorFor(engine, it);
    if (!anchor) return;
    GameObject& obj = it.gameObject();
    if (auto px = PressPointOn(engine, obj))
        c.Offer(rank, {PlannedAction::Kind::drag, obj.handle(), *px, anchor->position(), {},
                       "drag " + obj.name() + " -> " + anchor->name()});
}

void OfferTrash(Engine& engine, Item& it, Candidates& c) {
    if (!c.Beats(kTrash)) return;
    const RoomScene* room = engine.FindObjectOfType<RoomScene>();
    Collider2D* bin = room ? room->trash.Get() : nullptr;
    if (!bin || !bin->Counts()) return;
    GameObject& obj = it.gameObject();
    auto px = PressPointOn(engine, obj);
    if (!px) return;
    Vec2 centre = bin->WorldCenter();
    c.Offer(kTrash, {PlannedAction::Kind::drag, obj.handle(), *px, {centre.x, centre.y, 0}, {}, "trash " + obj.name()});
}

// Where a tool should land for this piece of dirt: on it, or between it and
// its neighbours of the same kind, wherever the stroke's reach takes in the
// most of them. The wipes it would make go to `wipes` (empty: none).
Vec2 BestStrokeSpot(Engine& engine, const Item& it, const std::vector<Item*>& open, std::vector<Handle<GameObject>>& wipes) {
    const GameObject& obj = it.gameObject();
    const int mask = static_cast<int>(1u << obj.layer());
    std::vector<Vec2> spots{obj.position().xy()};
    for (Item* other : open)
        if (other != &it && other->gameObject().layer() == obj.layer() &&
            Distance2D(other->gameObject().position(), obj.position()) < 2 * kToolReach)
            spots.push_back((obj.position().xy() + other->gameObject().position().xy()) * 0.5f);
    Vec2 bestSpot = spots.front();
    for (Vec2 s : spots) {
        std::vector<Handle<GameObject>> reached;
        bool self = false;
        for (Collider2D* col : engine.physics().OverlapCircleAll(s, kToolReach - kReachMargin, mask)) {
            Item* d = col->gameObject().GetComponent<Item>();
            if (!d || !Open(*d)) continue;
            self = self || d == &it;
            reached.push_back(col->gameObject().handle());
        }
        if (self && reached.size() > wipes.size()) {
            wipes = std::move(reached);
            bestSpot = s;
        }
    }
    return bestSpot;
}

}  // namespace

void Planner::OfferStroke(Item& it, const std::vector<Item*>& open, PlanCandidates& c) const {
    if (!c.Beats(kStroke)) return;
    GameObject& obj = it.gameObject();
    const int slot = DirtSlot(engine_, obj);
    CleaningTool* tool = slot ? ToolOfSlot(engine_, slot) : nullptr;
    if (!tool || tool->usedUp || Given(&tool->gameObject())) return;
    // Layers come from data; a mask holds only the first 32.
    if (obj.layer() < 0 || obj.layer() >= kMaxPhysicsLayers) return;
    std::vector<Handle<GameObject>> wipes;
    const Vec2 spot = BestStrokeSpot(engine_, it, open, wipes);
    if (wipes.empty()) return;
    Vec2 px = ToScreen(engine_, tool->gameObject().position());
    if (TouchReceiverAt(engine_, px) != &tool->gameObject()) return;
    std::string what = "stroke " + tool->gameObject().name() + " over";
    for (const auto& w : wipes) what += " " + w->name();
    c.Offer(kStroke, {PlannedAction::Kind::stroke, tool->gameObject().handle(), px, {spot.x, spot.y, 0}, std::move(wipes),
                      std::move(what)});
}

std::optional<PlannedAction> Planner::NextAction() const {
    Engine& engine = engine_;
    if (!OnScreen(engine, Screen::room) || !Camera::Main(engine)) return std::nullopt;

    // During the tutorial the planner does what the lesson asks, like a
    // player following the pointer.
    if (LessonsRun(engine) && AllowsHint(engine)) return LessonHintTap(engine);

    std::vector<Item*> open;
    for (Item* it : engine.FindObjectsOfType<Item>())
        if (Open(*it) && !Given(&it->gameObject()) && LessonAllows(engine, *it)) open.push_back(it);

    PlanCandidates c;
    for (Item* it : open) {
        switch (it->itemActionType) {
            case ItemActionType::rotate:
            case ItemActionType::changeSprite:
            case ItemActionType::eraseSprite: OfferTap(engine, *it, open, c); break;
            case ItemActionType::move:
            case ItemActionType::moveAndChangeSprite: OfferPlace(engine, *it, c); break;
            case ItemActionType::dispose: OfferTrash(engine, *it, c); break;
            case ItemActionType::clean: OfferStroke(*it, open, c); break;
            default: break;
        }
    }
    return c.best;
}

void Planner::ResetForScene() {
    sceneId_ = engine_.currentSceneId();
    frames_.clear();
    settling_ = false;
    stillButFlagSince_ = -1;
    popUpSince_ = -1;
    stuck_ = false;
    nothingSince_ = -1;
    nextLookAt_ = -1;
    missesOf_.clear();
    lastGrab_ = {};
    lastWipes_.clear();
}

void Planner::Plan(const PlannedAction& a) {
    Input& in = engine_.input();
    frames_.push_back({Frame::Kind::press, a.pressPx});
    if (a.kind == PlannedAction::Kind::tap) {
        frames_.push_back({Frame::Kind::release, a.pressPx});
    } else {
        GameObject* grab = a.grab.Get();
        Vec2 objPx = ToScreen(engine_, grab->position());
        Vec2 targetPx = ToScreen(engine_, a.dropWorld);
        // The drag begins at the first step past the threshold; the object
        // keeps its offset to the finger from there, so the finger ends where
        // that offset puts the object on its target.
        Vec2 dir = targetPx - a.pressPx;
        float len = dir.Length();
        Vec2 unit = len > 1e-3f ? dir * (1.0f / len) : Vec2{1, 0};
        Vec2 first = a.pressPx + unit * (in.dragThresholdPx() + 3);
        Vec2 last = targetPx + (first - objPx);
        frames_.push_back({Frame::Kind::move, first});
        const double dt = engine_.config().fixedDeltaSec > 0 ? engine_.config().fixedDeltaSec : 1.0 / 60;
        const int steps = std::max(2, static_cast<int>(std::lround(options_.dragSec / dt)) - 2);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            // Eased, as a finger slows down on arrival.
            float e = t * t * (3 - 2 * t);
            frames_.push_back({Frame::Kind::move, first + (last - first) * e});
        }
        frames_.push_back({Frame::Kind::release, last});
    }
    lastGrab_ = a.grab;
    lastKind_ = a.kind;
    lastWipes_ = a.wipes;
    ++gestures_;
    history_.push_back(a.what);
    LogInfo("Planner: " + a.what);
}

void Planner::CheckOutcome() {
    auto miss = [&](GameObject* obj) {
        ++misses_;
        if (!obj) return;
        for (auto& [id, n] : missesOf_)
            if (id == obj->id()) {
                ++n;
                return;
            }
        missesOf_.push_back({obj->id(), 1});
    };
    if (lastKind_ == PlannedAction::Kind::stroke) {
        bool any = false;
        for (const auto& w : lastWipes_) {
            const GameObject* d = w.Get();
            const Item* it = d ? d->GetComponent<Item>() : nullptr;
            any = any || !it || !Open(*it);
        }
        if (!any) miss(lastGrab_.Get());
        return;
    }
    GameObject* obj = lastGrab_.Get();
    if (!obj) return;  // destroyed: done
    const Item* it = obj->GetComponent<Item>();
    if (it && Open(*it)) {
        miss(obj);
        history_.back() += " (missed)";
    }
}

bool Planner::PlayNextFrame() {
    if (frames_.empty()) return false;
    Frame f = frames_.front();
    frames_.pop_front();
    Input& in = engine_.input();
    switch (f.kind) {
        case Frame::Kind::press: in.InjectPress(f.px); break;
        case Frame::Kind::move: in.InjectMove(f.px); break;
        case Frame::Kind::release: in.InjectRelease(f.px); break;
        case Frame::Kind::none: break;
    }
    if (frames_.empty()) {
        settling_ = true;
        settleFrames_ = 0;
    }
    return true;
}

bool Planner::StillSettling() {
    if (!settling_) return false;
    // The release is handled in the coming frame; give the sequences it
    // starts a moment, then wait until everything has come to rest.
    if (++settleFrames_ < kSettleFrames) return true;
    if (!RoomStillButTaskFlag(engine_) && !cleared()) return true;
    settling_ = false;
    CheckOutcome();
    return false;
}

void Planner::AdvanceFromClearedRoom() {
    // The level-completed pop-up is up: the one the room's progress shows.
    const TaskProgress* progress = engine_.FindObjectOfType<TaskProgress>();
    const GameObject* popUp = progress ? progress->popUpLevelCompleted.Get() : nullptr;
    const bool up = popUp && StateOf<FrontEnd>(engine_).activeMenu() == popUp->name();
    if (!up || options_.advanceAfterSec < 0) {
        popUpSince_ = -1;
        return;
    }
    if (popUpSince_ < 0) popUpSince_ = engine_.time().time;
    if (engine_.time().time - popUpSince_ < options_.advanceAfterSec) return;
    GameObject* next = progress ? progress->nextLevelButton.Get() : nullptr;
    if (!next || !next->activeInHierarchy()) return;
    Vec2 px = ScreenPositionOf(engine_, *next);
    if (TouchReceiverAt(engine_, px) != next) return;
    frames_.push_back({Frame::Kind::press, px});
    frames_.push_back({Frame::Kind::release, px});
    popUpSince_ = engine_.time().time + 1e9;  // once per pop-up
    history_.push_back("tap BtnNext");
}

bool Planner::AtRest() {
    if (!RoomStillButTaskFlag(engine_)) {
        stillButFlagSince_ = -1;
        return false;
    }
    if (StateOf<Handling>(engine_).taskAnimating()) {
        // Everything is at rest but the flag: it normally drops when the
        // last particle flight lands; a flight that was dropped leaves it up.
        if (stillButFlagSince_ < 0) stillButFlagSince_ = engine_.time().time;
        if (engine_.time().time - stillButFlagSince_ < options_.stallSec) return false;
        ++stalls_;
    }
    stillButFlagSince_ = -1;
    return true;
}

void Planner::Step() {
    if (engine_.currentSceneId() != sceneId_) ResetForScene();
    if (PlayNextFrame() || StillSettling()) return;
    // The level-completed pop-up: the demo goes on to the next room.
    if (cleared()) {
        AdvanceFromClearedRoom();
        return;
    }
    if (!AtRest()) return;

    // Something over the whole room (an advert between rooms): wait, and
    // look again only now and then, since every look picks many points.
    if (engine_.time().time < nextLookAt_) return;
    Vec2 centre = engine_.renderer().screenSize() * 0.5f;
    std::optional<PlannedAction> a;
    if (!PickUI(engine_, centre)) a = NextAction();
    if (a) {
        nothingSince_ = -1;
        stuck_ = false;
        Plan(*a);
        return;
    }
    // Nothing reachable: an advert over the room passes; nothing for long
    // while the room is at rest means the planner cannot go on.
    nextLookAt_ = engine_.time().time + kLookAgainSec;
    if (nothingSince_ < 0) nothingSince_ = engine_.time().time;
    stuck_ = engine_.time().time - nothingSince_ >= kGiveUpSec;
}

}  // namespace tidy
