#include "game/Planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "frontend/MenuManager.h"
#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/TutorialRules.h"
#include "state/GameData.h"
#include "tidy/automation.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/GameState.h"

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

std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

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
    if (!it.IsActiveAndEnabled() || o.destroyed() || it.bTaskCompleted || it.bMovingBack || it.bDrag) return false;
    auto* col = o.GetComponent<Collider2D>();
    if (!col || !col->enabled()) return false;
    auto* r = o.GetComponent<SpriteRenderer>();
    if (!r || !r->enabled() || r->color.a < 0.999f) return false;
    return true;
}

bool AnchorFree(const GameObject* anchor) { return anchor && anchor->childCount() == 0; }

bool ContentsIn(const Item& it) {
    for (const std::string& name : SplitNames(it.DependentItemsList))
        if (it.ContainingItemsList.find(name + ";") == std::string::npos) return false;
    return true;
}

bool ChildrenUnder(const Item& it) {
    for (const std::string& name : SplitNames(it.DependentItemsList)) {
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
        if (layer == "Tool" + std::to_string(k) + "Interact") return k;
    return 0;
}

CleaningTool* ToolOfSlot(Engine& engine, int slot) {
    for (CleaningTool* t : engine.FindObjectsOfType<CleaningTool>())
        if (t->ToolNo == slot && t->IsActiveAndEnabled()) return t;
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
    if (GameStateOf(engine).room.paused || GameStateOf(engine).room.outOfTime || !GameStateOf(engine).frontEnd.activeMenu.empty()) return false;
    if (GameStateOf(engine).handling.itemAnimating || GameStateOf(engine).handling.toolAnimating || GameStateOf(engine).handling.activeToolSlot != 0) return false;
    if (LessonsRun(GameStateOf(engine)) && !PlayersTurn(GameStateOf(engine))) return false;  // the pointer is showing the way
    for (Item* it : engine.FindObjectsOfType<Item>())
        if (it->bDrag || it->bMovingBack) return false;
    for (CleaningTool* t : engine.FindObjectsOfType<CleaningTool>())
        if (t->bDrag || t->bMovingBack) return false;
    return true;
}

bool Planner::RoomStill(const Engine& engine) { return !GameStateOf(engine).room.taskAnimating && RoomStillButTaskFlag(engine); }

bool Planner::cleared() const {
    return engine_.sceneName() == "Room" && GameStateOf(engine_).room.totalTasks > 0 && GameStateOf(engine_).room.completedTasks >= GameStateOf(engine_).room.totalTasks;
}

bool Planner::Given(const GameObject* obj) const {
    for (const auto& [id, n] : missesOf_)
        if (obj && id == obj->id() && n >= kMaxMisses) return true;
    return false;
}

std::optional<PlannedAction> Planner::NextAction() const {
    Engine& engine = engine_;
    if (engine.sceneName() != "Room" || !Camera::Main(engine)) return std::nullopt;

    // During the tutorial the planner does what the lesson asks, like a
    // player following the pointer: the hint lesson wants its button.
    const GameState& state = GameStateOf(engine);
    if (LessonsRun(state) && AllowsHint(state)) {
        GameObject* hint = engine.Find("Canvas/Hud/BtnHint");
        if (!hint) return std::nullopt;
        Vec2 px = ScreenPositionOf(engine, *hint);
        if (TouchReceiverAt(engine, px) != hint) return std::nullopt;
        return PlannedAction{PlannedAction::Kind::tap, hint->handle(), px, {}, {}, "tap BtnHint (lesson)"};
    }
    // What the lesson lets a player do, asked as the items and tools ask.
    auto lessonAllows = [&](const Item& it) {
        switch (it.itemActionType) {
            case ItemActionType::clean: return AllowsTool(state, DirtSlot(engine, it.gameObject()));
            case ItemActionType::move:
            case ItemActionType::moveAndChangeSprite:
            case ItemActionType::dispose: return AllowsDrag(state, it.gameObject());
            default: return AllowsTap(state, it.gameObject());
        }
    };

    std::vector<Item*> open;
    for (Item* it : engine.FindObjectsOfType<Item>())
        if (Open(*it) && !Given(&it->gameObject()) && lessonAllows(*it)) open.push_back(it);

    // Holders still waiting for an item to be put in: closed only after.
    auto awaited = [&](const std::string& holderName) {
        return std::any_of(open.begin(), open.end(), [&](const Item* o) { return o->itemHolder == holderName; });
    };

    std::optional<PlannedAction> best;
    int bestRank = 99;
    auto offer = [&](int rank, PlannedAction a) {
        if (rank < bestRank) {
            bestRank = rank;
            best = std::move(a);
        }
    };

    for (Item* it : open) {
        GameObject& obj = it->gameObject();
        const std::string& name = obj.name();
        switch (it->itemActionType) {
            case ItemActionType::rotate:
            case ItemActionType::changeSprite:
            case ItemActionType::eraseSprite: {
                if (it->itemActionType == ItemActionType::changeSprite && !ContentsIn(*it)) break;
                if (it->itemActionType == ItemActionType::eraseSprite && !ChildrenUnder(*it)) break;
                const bool holder = !it->DependentItemsList.empty();
                if (it->itemActionType != ItemActionType::rotate && awaited(name)) break;
                if (bestRank <= (holder ? kHolder : kTap)) break;
                auto px = PressPointOn(engine, obj);
                if (!px) break;
                offer(holder ? kHolder : kTap, {PlannedAction::Kind::tap, obj.handle(), *px, {}, {}, "tap " + name});
                break;
            }
            case ItemActionType::move:
            case ItemActionType::moveAndChangeSprite: {
                const int rank = it->itemHolder.empty() ? kPlace : kHolderContents;
                if (bestRank <= rank) break;
                GameObject* anchor = nullptr;
                if (AnchorFree(it->EndPosition.Get())) {
                    // The main anchor takes it only while its holder is there.
                    if (it->itemHolder.empty() || engine.Find(it->itemHolder)) anchor = it->EndPosition.Get();
                } else {
                    for (const auto& alt : it->alternativeEndPositions)
                        if (AnchorFree(alt.Get())) {
                            anchor = alt.Get();
                            break;
                        }
                }
                if (!anchor) break;
                auto px = PressPointOn(engine, obj);
                if (!px) break;
                offer(rank, {PlannedAction::Kind::drag, obj.handle(), *px, anchor->position(), {},
                             "drag " + name + " -> " + anchor->name()});
                break;
            }
            case ItemActionType::dispose: {
                if (bestRank <= kTrash) break;
                GameObject* trash = engine.Find("BackgroundCanvas/Trash");
                auto* bin = trash ? trash->GetComponent<Collider2D>() : nullptr;
                if (!bin || !bin->Counts()) break;
                auto px = PressPointOn(engine, obj);
                if (!px) break;
                Vec2 c = bin->WorldCenter();
                offer(kTrash, {PlannedAction::Kind::drag, obj.handle(), *px, {c.x, c.y, 0}, {}, "trash " + name});
                break;
            }
            case ItemActionType::clean: {
                if (bestRank <= kStroke) break;
                const int slot = DirtSlot(engine, obj);
                CleaningTool* tool = slot ? ToolOfSlot(engine, slot) : nullptr;
                if (!tool || tool->bUsedUp || Given(&tool->gameObject())) break;
                // Where the tool should land: on this piece, or between it
                // and its neighbours of the same kind, wherever the stroke's
                // reach takes in the most of them.
                // Layers come from data; a mask holds only the first 32.
                if (obj.layer() < 0 || obj.layer() >= kMaxPhysicsLayers) break;
                const int mask = static_cast<int>(1u << obj.layer());
                std::vector<Vec2> spots{obj.position().xy()};
                for (Item* other : open)
                    if (other != it && other->gameObject().layer() == obj.layer() &&
                        Distance2D(other->gameObject().position(), obj.position()) < 2 * kToolReach)
                        spots.push_back((obj.position().xy() + other->gameObject().position().xy()) * 0.5f);
                std::vector<Handle<GameObject>> bestWipes;
                Vec2 bestSpot = spots.front();
                for (Vec2 s : spots) {
                    std::vector<Handle<GameObject>> wipes;
                    bool self = false;
                    for (Collider2D* c : engine.physics().OverlapCircleAll(s, kToolReach - kReachMargin, mask)) {
                        Item* d = c->gameObject().GetComponent<Item>();
                        if (!d || !Open(*d)) continue;
                        self = self || d == it;
                        wipes.push_back(c->gameObject().handle());
                    }
                    if (self && wipes.size() > bestWipes.size()) {
                        bestWipes = std::move(wipes);
                        bestSpot = s;
                    }
                }
                if (bestWipes.empty()) break;
                Vec2 px = ToScreen(engine, tool->gameObject().position());
                if (TouchReceiverAt(engine, px) != &tool->gameObject()) break;
                std::string what = "stroke " + tool->gameObject().name() + " over";
                for (const auto& w : bestWipes) what += " " + w->name();
                offer(kStroke, {PlannedAction::Kind::stroke, tool->gameObject().handle(), px, {bestSpot.x, bestSpot.y, 0},
                                std::move(bestWipes), std::move(what)});
                break;
            }
            default: break;
        }
    }
    return best;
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

void Planner::Step() {
    if (engine_.currentSceneId() != sceneId_) ResetForScene();

    if (!frames_.empty()) {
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
        return;
    }

    if (settling_) {
        // The release is handled in the coming frame; give the sequences it
        // starts a moment, then wait until everything has come to rest.
        if (++settleFrames_ < kSettleFrames) return;
        if (!RoomStillButTaskFlag(engine_) && !cleared()) return;
        settling_ = false;
        CheckOutcome();
    }

    // The level-completed pop-up: the demo goes on to the next room.
    if (cleared()) {
        const bool up = GameStateOf(engine_).frontEnd.activeMenu == "PopUpLevelCompleted";
        if (!up || options_.advanceAfterSec < 0) {
            popUpSince_ = -1;
            return;
        }
        if (popUpSince_ < 0) popUpSince_ = engine_.time().time;
        if (engine_.time().time - popUpSince_ < options_.advanceAfterSec) return;
        GameObject* next = engine_.Find("Canvas/PopUps/PopUpLevelCompleted");
        if (next) next = next->Find("AnimationHolder/Body/ContentHolder/BtnNext");
        if (!next || !next->activeInHierarchy()) return;
        Vec2 px = ScreenPositionOf(engine_, *next);
        if (TouchReceiverAt(engine_, px) != next) return;
        frames_.push_back({Frame::Kind::press, px});
        frames_.push_back({Frame::Kind::release, px});
        popUpSince_ = engine_.time().time + 1e9;  // once per pop-up
        history_.push_back("tap BtnNext");
        return;
    }

    if (!RoomStillButTaskFlag(engine_)) {
        stillButFlagSince_ = -1;
        return;
    }
    if (GameStateOf(engine_).room.taskAnimating) {
        // Everything is at rest but the flag: it normally drops when the
        // last particle flight lands; a flight that was dropped leaves it up.
        if (stillButFlagSince_ < 0) stillButFlagSince_ = engine_.time().time;
        if (engine_.time().time - stillButFlagSince_ < options_.stallSec) return;
        ++stalls_;
    }
    stillButFlagSince_ = -1;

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
