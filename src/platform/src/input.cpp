#include "tidy/input.h"
#include "tidy/ui.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "tidy/audio.h"
#include "tidy/button.h"
#include "tidy/device.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/scroll.h"

namespace tidy {

namespace {

constexpr float kDragThresholdAt1080Px = 10.0f;

unsigned RoleKinds(int role) {
    switch (role) {
        case 0: return kPointerDown | kPointerUp | kPointerClick;
        case 1: return kBeginDrag | kDrag | kEndDrag;
        default: return kPointerEnter | kPointerExit;
    }
}

unsigned KindsOf(const Component& c) {
    if (!c.WantsPointerEvents()) return 0;
    if (auto* f = dynamic_cast<const PointerEventFilter*>(&c)) return f->PointerEventKinds();
    return kAllPointerKinds;
}

bool Takes(const GameObject& obj, unsigned kinds) {
    for (const auto& c : obj.components())
        if (c->IsActiveAndEnabled() && (KindsOf(*c) & kinds)) return true;
    return false;
}

// Draw order of an object for picking: its renderer's sorting layer, then
// sorting order; ties go to the object later in the hierarchy (drawn later).
struct DrawKey {
    int layer = 0, order = 0;
};

DrawKey DrawKeyOf(const Engine& engine, const GameObject& obj) {
    DrawKey key;
    for (const auto& c : obj.components()) {
        const std::string* layerName = nullptr;
        int order = 0;
        auto* d = dynamic_cast<const Drawable*>(c.get());
        if (d && d->OwnSortKey(layerName, order) && layerName) {
            key.layer = std::max(0, engine.SortingLayerIndex(*layerName));
            key.order = order;
            break;
        }
    }
    return key;
}

// True when a comes before b in a depth-first walk of the scene (roots in
// creation order, then children in order).
bool EarlierInHierarchy(const Engine& engine, const GameObject* a, const GameObject* b) {
    auto chain = [](const GameObject* o, std::array<const GameObject*, 64>& out) {
        int n = 0;
        for (; o && n < 64; o = o->parent()) out[static_cast<std::size_t>(n++)] = o;
        return n;
    };
    std::array<const GameObject*, 64> ca{}, cb{};
    int na = chain(a, ca), nb = chain(b, cb);
    // Walk down from the roots while both chains agree.
    int ia = na - 1, ib = nb - 1;
    while (ia >= 0 && ib >= 0 && ca[static_cast<std::size_t>(ia)] == cb[static_cast<std::size_t>(ib)]) --ia, --ib;
    if (ia < 0) return ib >= 0;  // a is an ancestor of b (or the same)
    if (ib < 0) return false;
    const GameObject* x = ca[static_cast<std::size_t>(ia)];
    const GameObject* y = cb[static_cast<std::size_t>(ib)];
    if (x->parent()) return x->SiblingIndex() < y->SiblingIndex();
    const auto& roots = engine.roots();
    return std::find(roots.begin(), roots.end(), x) < std::find(roots.begin(), roots.end(), y);
}

// The UI answers first. The canvas module's PickUI takes this place once its
// sources are in; until then the world alone is picked.
// The UI sits above the world for input: the topmost raycast target wins,
// and a blocking canvas group swallows the touch (see PickUI).
GameObject* PickUIObject(Engine& engine, Vec2 screenPx) { return PickUI(engine, screenPx); }

}  // namespace

Input::Input(Engine& engine) : EngineSystem(engine) {
    // Touch arrives as finger events only; the mouse stays a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    injected_.reserve(16);
    processing_.reserve(16);
    hits_.reserve(16);
    cancelledFingers_.reserve(kMaxPointers);
}

Input::~Input() = default;

static_assert(keys::kQ == SDL_SCANCODE_Q && keys::kF3 == SDL_SCANCODE_F3);

// ------------------------------------------------------------ the frame

void Input::BeginFrame() {
    backPressed_ = false;
    keysDown_.clear();
    for (Pointer& p : pointers_) p.wentDown = p.wentUp = false;

    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
    }

    // Events injected while these run belong to the next frame.
    processing_.swap(injected_);
    for (const RawEvent& e : processing_) Apply(e, false);
    processing_.clear();

    if (mouseHoverDirty_) {
        mouseHoverDirty_ = false;
        for (int i = 0; i < kMaxPointers; ++i) {
            Pointer& p = pointers_[static_cast<std::size_t>(i)];
            if (p.isMouse && !p.down) SetHover(i, Receiver(Pick(p.position), Role::hover));
        }
    }
}

void Input::Enqueue(RawEvent::Kind kind, Vec2 pos, int id) {
    if (id < 0 || id >= kMaxPointers) {
        LogError("Input: injected pointer id " + std::to_string(id) + " is outside 0.." + std::to_string(kMaxPointers - 1) +
                 "; event dropped");
        return;
    }
    injected_.push_back({kind, id, pos});
}

void Input::InjectPress(Vec2 p, int id) { Enqueue(RawEvent::Kind::press, p, id); }
void Input::InjectMove(Vec2 p, int id) { Enqueue(RawEvent::Kind::move, p, id); }
void Input::InjectRelease(Vec2 p, int id) { Enqueue(RawEvent::Kind::release, p, id); }
void Input::InjectCancel(Vec2 p, int id) { Enqueue(RawEvent::Kind::cancel, p, id); }
void Input::InjectBack() { injected_.push_back({RawEvent::Kind::back, 0, {}}); }
void Input::InjectKey(int sdlScancode, bool ctrl) { injected_.push_back({RawEvent::Kind::key, sdlScancode, {}, ctrl}); }

bool Input::KeyWentDown(int sdlScancode) const {
    for (const KeyPress& k : keysDown_)
        if (k.scancode == sdlScancode) return true;
    return false;
}

bool Input::KeyWentDownWithCtrl(int sdlScancode) const {
    for (const KeyPress& k : keysDown_)
        if (k.scancode == sdlScancode && k.ctrl) return true;
    return false;
}

void Input::Apply(const RawEvent& e, bool fromMouse) {
    switch (e.kind) {
        case RawEvent::Kind::press: Press(e.pointerId, e.position, fromMouse); break;
        case RawEvent::Kind::move: Move(e.pointerId, e.position); break;
        case RawEvent::Kind::release: Release(e.pointerId, e.position, false); break;
        case RawEvent::Kind::cancel: Release(e.pointerId, e.position, true); break;
        case RawEvent::Kind::back: backPressed_ = true; break;
        case RawEvent::Kind::key: keysDown_.push_back({e.pointerId, e.ctrl}); break;
    }
}

// ------------------------------------------------------------ SDL events

bool Input::IsSynthetic(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return e.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL: return e.wheel.which == SDL_TOUCH_MOUSEID;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return e.tfinger.touchId == SDL_MOUSE_TOUCHID;
        default: return false;
    }
}

Vec2 Input::WindowToScreen(float x, float y) const {
    Renderer& r = engine_.renderer();
    SDL_Window* w = r.window();
    if (!w) return {x, y};
    // With a logical size SDL's renderer already delivers mouse positions
    // in the game view's pixels.
    if (SDL_Renderer* sr = r.sdl()) {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(sr, &lw, &lh);
        if (lw > 0) return {x, y};
    }
    // Otherwise they are window points; on a HiDPI window (or a view drawn
    // at another size) scale them to the view's pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    Vec2 size = r.screenSize();
    return {x * size.x / static_cast<float>(ww), y * size.y / static_cast<float>(wh)};
}

int Input::FingerSlot(std::int64_t fingerId, bool create) {
    for (int i = 0; i < kMaxPointers; ++i)
        if (fingerUsed_[static_cast<std::size_t>(i)] && fingerIds_[static_cast<std::size_t>(i)] == fingerId) return i;
    if (!create) return -1;
    // The lowest pointer id free of fingers and not held by the mouse.
    for (int i = 0; i < kMaxPointers; ++i) {
        auto s = static_cast<std::size_t>(i);
        if (!fingerUsed_[s] && !pointers_[s].down) {
            fingerUsed_[s] = true;
            fingerIds_[s] = fingerId;
            return i;
        }
    }
    return -1;  // more fingers than pointers: the extra ones are dropped
}

void Input::CancelTouch(std::int64_t sdlFingerId) {
    if (std::find(cancelledFingers_.begin(), cancelledFingers_.end(), sdlFingerId) != cancelledFingers_.end()) return;
    // More marks than fingers: the oldest belongs to a finger-up SDL never sent.
    if (cancelledFingers_.size() >= static_cast<std::size_t>(kMaxPointers)) cancelledFingers_.erase(cancelledFingers_.begin());
    cancelledFingers_.push_back(sdlFingerId);
}

void Input::SetInBackground(bool inBackground) {
    background_ = inBackground;
    // Nothing is heard from a program in the background; a window merely
    // without focus, or minimised, plays on.
    engine_.audio().SetSilenced(background_);
    SetPaused();
}

void Input::SetPaused() {
    bool paused = focusLost_ || minimised_ || hidden_ || background_;
    if (paused == paused_) return;
    paused_ = paused;
    engine_.NotifyPause(paused);
}

void Input::HandleEvent(const SDL_Event& e) {
    if (IsSynthetic(e)) return;
    Vec2 size = engine_.renderer().screenSize();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 pos = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            Apply({e.type == SDL_MOUSEBUTTONDOWN ? RawEvent::Kind::press : RawEvent::Kind::release, 0, pos}, true);
            break;
        }
        case SDL_MOUSEMOTION: {
            pointers_[0].isMouse = true;
            Apply({RawEvent::Kind::move, 0, WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))},
                  true);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            Vec2 pos{e.tfinger.x * size.x, e.tfinger.y * size.y};
            RawEvent::Kind kind = e.type == SDL_FINGERDOWN   ? RawEvent::Kind::press
                                  : e.type == SDL_FINGERUP ? RawEvent::Kind::release
                                                           : RawEvent::Kind::move;
            if (e.type == SDL_FINGERUP) {
                auto mark = std::find(cancelledFingers_.begin(), cancelledFingers_.end(), e.tfinger.fingerId);
                if (mark != cancelledFingers_.end()) {
                    cancelledFingers_.erase(mark);
                    kind = RawEvent::Kind::cancel;
                }
            }
            Apply({kind, slot, pos}, false);
            if (e.type == SDL_FINGERUP) fingerUsed_[static_cast<std::size_t>(slot)] = false;
            break;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            SDL_Scancode sc = e.key.keysym.scancode;
            if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) backPressed_ = true;
            keysDown_.push_back({static_cast<int>(sc), (e.key.keysym.mod & KMOD_CTRL) != 0});
            bool altEnter = (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
            if (sc == SDL_SCANCODE_F11 || altEnter) engine_.renderer().ToggleFullscreen();
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
                default: break;
            }
            switch (e.window.event) {
                // What the window showed may be gone (uncovered, shown
                // again, resized): the next frame is drawn whole.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: engine_.renderer().ForgetDrawnFrame(); break;
                case SDL_WINDOWEVENT_CLOSE: engine_.RequestQuit(); break;
                default: break;
            }
            SetPaused();
            break;
        case SDL_APP_WILLENTERBACKGROUND: SetInBackground(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetInBackground(false); break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: engine_.RequestQuit(); break;
        default: break;
    }
}

// ------------------------------------------------------------ routing

bool Input::MultiTouch() const { return multiTouchEnabled && engine_.device().multiTouchEnabled; }

void Input::SetMinButtonTouchDp(float dp) {
    assert(std::isfinite(dp) && dp >= 0 && "a touch size is 0 or more dp");
    if (!std::isfinite(dp) || dp < 0) return;
    minButtonTouchDp_ = dp;
}

float Input::dragThresholdPx() const {
    return kDragThresholdAt1080Px * engine_.renderer().screenSize().y / 1080.0f;
}

Vec2 Input::PointerPosition(int id) const {
    if (id < 0 || id >= kMaxPointers) return {};
    return pointers_[static_cast<std::size_t>(id)].position;
}
bool Input::PointerHeld(int id) const {
    return id >= 0 && id < kMaxPointers && pointers_[static_cast<std::size_t>(id)].down;
}
bool Input::PointerWentDown(int id) const {
    return id >= 0 && id < kMaxPointers && pointers_[static_cast<std::size_t>(id)].wentDown;
}
bool Input::PointerWentUp(int id) const {
    return id >= 0 && id < kMaxPointers && pointers_[static_cast<std::size_t>(id)].wentUp;
}
int Input::heldCount() const {
    int n = 0;
    for (const Pointer& p : pointers_) n += p.down ? 1 : 0;
    return n;
}

GameObject* Input::Pick(Vec2 screenPx) {
    // The UI lies above the world: anything it answers ends the search,
    // including a blocker that takes no events itself.
    if (GameObject* ui = PickUIObject(engine_, screenPx)) return ui;

    Camera* cam = Camera::Main(engine_);
    if (!cam) return nullptr;
    Vec2 world = cam->ScreenToWorldPoint({screenPx.x, screenPx.y, 0}).xy();
    engine_.physics().OverlapPointAll(world, kAllLayers, hits_);
    GameObject* best = nullptr;
    DrawKey bestKey{};
    for (Collider2D* c : hits_) {
        GameObject& obj = c->gameObject();
        DrawKey key = DrawKeyOf(engine_, obj);
        bool above = !best || key.layer > bestKey.layer || (key.layer == bestKey.layer && key.order > bestKey.order) ||
                     (key.layer == bestKey.layer && key.order == bestKey.order && !EarlierInHierarchy(engine_, &obj, best));
        if (above) {
            best = &obj;
            bestKey = key;
        }
    }
    hits_.clear();
    return best;
}

GameObject* Input::Receiver(GameObject* hit, Role role) {
    unsigned kinds = RoleKinds(static_cast<int>(role));
    for (GameObject* o = hit; o; o = o->parent())
        if (Takes(*o, kinds)) return o;
    return nullptr;
}

void Input::Deliver(GameObject* target, PointerKind kind, const Pointer& p, int id, Vec2 delta) {
    if (!target) return;
    PointerEvent ev;
    ev.pointerId = id;
    ev.position = p.position;
    ev.pressPosition = p.pressPosition;
    ev.delta = delta;
    ev.target = target;
    ev.dragging = p.dragging;
    Handle<GameObject> keep(target);
    // By index: a handler may add components to this object while we go.
    for (std::size_t i = 0; keep && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->IsActiveAndEnabled() || !(KindsOf(*c) & kind)) continue;
        switch (kind) {
            case kPointerDown: c->OnPointerDown(ev); break;
            case kPointerUp: c->OnPointerUp(ev); break;
            case kPointerClick: c->OnPointerClick(ev); break;
            case kBeginDrag: c->OnBeginDrag(ev); break;
            case kDrag: c->OnDrag(ev); break;
            case kEndDrag: c->OnEndDrag(ev); break;
            case kPointerEnter: c->OnPointerEnter(ev); break;
            case kPointerExit: c->OnPointerExit(ev); break;
            default: break;
        }
    }
}

void Input::SetHover(int id, GameObject* receiver) {
    Pointer& p = pointers_[static_cast<std::size_t>(id)];
    GameObject* old = p.hoverTarget.Get();
    if (old == receiver) return;
    p.hoverTarget = Handle<GameObject>(receiver);
    Deliver(old, kPointerExit, p, id, {});
    Deliver(receiver, kPointerEnter, p, id, {});
}

void Input::Press(int id, Vec2 pos, bool fromMouse) {
    Pointer& p = pointers_[static_cast<std::size_t>(id)];
    if (p.down || p.ignored) return;
    if (!MultiTouch()) {
        for (const Pointer& q : pointers_)
            if (&q != &p && q.down) {
                p.ignored = true;
                return;
            }
    }
    p.isMouse = fromMouse;
    p.down = true;
    p.wentDown = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.position = p.pressPosition = pos;

    GameObject* hit = Pick(pos);
    Handle<GameObject> hitHandle(hit);
    SetHover(id, Receiver(hit, Role::hover));
    hit = hitHandle.Get();
    p.pressTarget = Handle<GameObject>(Receiver(hit, Role::press));
    p.dragTarget = Handle<GameObject>(Receiver(hit, Role::drag));
    Deliver(p.pressTarget.Get(), kPointerDown, p, id, {});
}

void Input::Move(int id, Vec2 pos) {
    Pointer& p = pointers_[static_cast<std::size_t>(id)];
    if (p.ignored) return;
    Vec2 delta = pos - p.position;
    if (delta == Vec2{}) return;
    p.position = pos;
    if (!p.down) {
        if (p.isMouse) mouseHoverDirty_ = true;
        return;
    }
    SetHover(id, Receiver(Pick(pos), Role::hover));

    GameObject* drag = p.dragTarget.Get();
    if (!p.dragging && drag && (pos - p.pressPosition).Length() > dragThresholdPx()) {
        p.dragging = true;
        p.eligibleForClick = false;
        Deliver(drag, kBeginDrag, p, id, delta);
        // The press belongs to someone else (a button inside a scroll
        // view): it ends here, so the button shows released at once.
        if (GameObject* press = p.pressTarget.Get(); press && press != p.dragTarget.Get()) {
            p.pressTarget = {};
            Deliver(press, kPointerUp, p, id, delta);
        }
    }
    if (p.dragging) Deliver(p.dragTarget.Get(), kDrag, p, id, delta);
}

void Input::Release(int id, Vec2 pos, bool cancelled) {
    Pointer& p = pointers_[static_cast<std::size_t>(id)];
    if (p.ignored) {
        p.ignored = false;
        return;
    }
    if (!p.down) return;
    Move(id, pos);  // the last stretch, if the release came from elsewhere
    p.down = false;
    p.wentUp = true;

    GameObject* hit = Pick(pos);
    Handle<GameObject> clickReceiver(Receiver(hit, Role::press));
    GameObject* press = p.pressTarget.Get();
    bool click = !cancelled && p.eligibleForClick && press && clickReceiver.Get() == press;
    Deliver(press, kPointerUp, p, id, {});
    if (click) Deliver(p.pressTarget.Get(), kPointerClick, p, id, {});
    if (p.dragging) {
        Deliver(p.dragTarget.Get(), kEndDrag, p, id, {});
        p.dragging = false;
    }
    p.pressTarget = {};
    p.dragTarget = {};
    p.eligibleForClick = false;
    if (p.isMouse) SetHover(id, Receiver(Pick(pos), Role::hover));
    else SetHover(id, nullptr);
}

}  // namespace tidy
