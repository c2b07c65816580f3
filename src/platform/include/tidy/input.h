#pragma once
// Input: the mouse as one finger, real touch, the back key, window events,
// and the routing of pointer events to the topmost target (UI first, then
// 2D colliders). Screen coordinates are pixels of the game view with the
// origin at the TOP LEFT.
//
// Routing, per pointer:
//   - On press the router picks what lies under the point: the topmost UI
//     raycast target (a blocking canvas group swallows the touch even when
//     nothing in it takes events), else the topmost enabled 2D collider on an
//     active object (sprite sorting layer, then sorting order, then later in
//     the hierarchy wins). From that object it walks up to the nearest object
//     (self or ancestor) with a component whose WantsPointerEvents() is true.
//   - press / release / click go to that receiver; click only when press and
//     release found the same receiver and no drag began.
//   - A drag begins once the pointer is more than dragThresholdPx() away from
//     where it went down, and only when something takes drags (then no click
//     follows). The receiver of begin-drag / drag / end-drag is found the same
//     way; components that take only some kinds (PointerEventFilter) let the
//     others bubble on, so a button inside a scroll view lets the drag through
//     to the view, which then also sends the button its release at once.
//   - Enter / exit follow the hovered receiver: for the mouse as it moves;
//     for touch (and injected pointers) from press to release.
// Every component of the receiving object that wants the event's kind gets
// it, if it is enabled and its object active. Targets are held by handle: an
// object destroyed mid-gesture just stops receiving.

#include <array>
#include <cstdint>
#include <vector>

#include "tidy/handle.h"
#include "tidy/math.h"
#include "tidy/object.h"
#include "tidy/system.h"

union SDL_Event;

namespace tidy {

class Engine;
class Collider2D;

// One pointer event, valid for the duration of the call that receives it.
struct PointerEvent {
    int pointerId = 0;         // 0 for the mouse / first finger
    Vec2 position;             // screen pixels, top-left origin
    Vec2 pressPosition;        // where the press began
    Vec2 delta;                // movement since this pointer's last event, pixels
    GameObject* target = nullptr;  // the receiving object
    bool dragging = false;     // a drag of this pointer is in progress
};

// Kinds of pointer events, as bits.
enum PointerKind : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kBeginDrag = 1u << 3,
    kDrag = 1u << 4,
    kEndDrag = 1u << 5,
    kPointerEnter = 1u << 6,
    kPointerExit = 1u << 7,
    kAllPointerKinds = 0xffu,
};

// Optional second base of a component that takes only some kinds of pointer
// events; the router passes the other kinds on to an ancestor. A component
// without it takes every kind once WantsPointerEvents() is true.
class PointerEventFilter {
public:
    virtual ~PointerEventFilter() = default;
    virtual unsigned PointerEventKinds() const = 0;  // PointerKind bits
};

// Scancodes of the keys the game asks for by name (the SDL values).
namespace keys {
constexpr int kQ = 20;
constexpr int kF3 = 60;
}  // namespace keys

class Input : public EngineSystem {
public:
    explicit Input(Engine& engine);
    ~Input();

    // Frame phase 1: clears last frame's edges, reads the SDL events (only
    // while SDL video is initialised), then the injected ones, in order, and
    // routes the pointer events.
    void BeginFrame();
    // Handles one SDL event at once (BeginFrame calls it for each polled
    // event; a host that pumps events itself can call it too).
    void HandleEvent(const SDL_Event& e);
    // True for mouse events SDL makes up from touch (the touch itself
    // arrives as finger events) and touch events it makes up from the mouse.
    static bool IsSynthetic(const SDL_Event& e);

    // Injected input, applied at the next BeginFrame in order, through the
    // same routing as real input. pointerId in [0, kMaxPointers).
    void InjectPress(Vec2 screenPx, int pointerId = 0);
    void InjectMove(Vec2 screenPx, int pointerId = 0);
    void InjectRelease(Vec2 screenPx, int pointerId = 0);
    // A release that the system took over (see CancelTouch): the gesture
    // ends (up, end of a drag, exit) with no click.
    void InjectCancel(Vec2 screenPx, int pointerId = 0);
    void InjectBack();
    // A key press (SDL scancode), with or without Ctrl held.
    void InjectKey(int sdlScancode, bool ctrl = false);
    // The program went into the background (another app in front, a
    // browser page hidden) or came back, told at once by a host that learns
    // of it outside the event queue: as SDL's background events, the
    // application pauses (OnApplicationPause) and the sound is silent until
    // it is back.
    void SetInBackground(bool inBackground);
    // The system took a touch away (a browser's touchcancel): SDL reports
    // its end as an ordinary finger-up, which for this finger then ends the
    // gesture with no click. Told by a host that hears of the cancel before
    // or after SDL's finger events for it are read; the mark lasts until
    // that finger's next finger-up.
    void CancelTouch(std::int64_t sdlFingerId);

    // The back key (Escape, or the mobile back key) went down this frame.
    bool backPressed() const { return backPressed_; }
    // A key (SDL scancode) went down this frame; the second form only when
    // Ctrl was held. Key repeats do not count.
    bool KeyWentDown(int sdlScancode) const;
    bool KeyWentDownWithCtrl(int sdlScancode) const;
    // Last known position of pointer 0, screen pixels.
    Vec2 pointerPosition() const { return pointers_[0].position; }
    Vec2 PointerPosition(int pointerId) const;
    // Pointer state of this frame: held down now, went down, went up.
    bool PointerHeld(int pointerId = 0) const;
    bool PointerWentDown(int pointerId = 0) const;
    bool PointerWentUp(int pointerId = 0) const;
    // Pointers currently held down (ignored fingers not counted).
    int heldCount() const;
    // Distance a pointer must move from its press before a drag begins:
    // 10 px of a 1080 px tall screen, scaled with the screen height.
    float dragThresholdPx() const;
    // The window is minimised: a host loop may idle instead of stepping.
    bool minimised() const { return minimised_; }
    // Nothing of the game can be seen: the window is minimised or hidden,
    // or the app is in the background (a host loop runs no frames then).
    bool unseen() const { return minimised_ || hidden_ || background_; }
    // Injected events wait for the next frame.
    bool HasPendingInput() const { return !injected_.empty(); }

    // Off: only the first finger down counts until it lifts. Multi-touch is
    // on only while both this switch and Device::multiTouchEnabled are on.
    bool multiTouchEnabled = true;

    // Smallest touch area of a button, in density-independent pixels (see
    // Renderer::PixelsPerDp); 0, the default, leaves every hit area as
    // drawn. Above 0, a press that lands on no button but within a square of
    // this size centred on an interactable button (its drawn rectangle grown
    // to at least this wide and tall) goes to that button, the nearest one
    // when several grown areas hold the point. A press inside a button's
    // drawn rectangle always stays that button's, and a button hidden under
    // a graphic drawn above it (a pop-up's blocker) grows nothing there.
    // Negative or not finite is an error (assert); release builds keep 0.
    void SetMinButtonTouchDp(float dp);
    float minButtonTouchDp() const { return minButtonTouchDp_; }

    static constexpr int kMaxPointers = 10;

private:
    struct RawEvent {
        enum class Kind : std::uint8_t { press, move, release, cancel, back, key };
        Kind kind;
        int pointerId;  // key: the scancode
        Vec2 position;
        bool ctrl = false;
    };
    struct KeyPress {
        int scancode;
        bool ctrl;
    };
    struct Pointer {
        bool down = false;
        bool ignored = false;   // a finger refused while multi-touch is off
        bool isMouse = false;   // hover follows it while up
        bool dragging = false;
        bool eligibleForClick = false;
        bool wentDown = false, wentUp = false;
        Vec2 position, pressPosition;
        Handle<GameObject> pressTarget, dragTarget, hoverTarget;
    };
    enum class Role { press, drag, hover };

    void Apply(const RawEvent& e, bool fromMouse);
    void Press(int id, Vec2 pos, bool fromMouse);
    void Move(int id, Vec2 pos);
    void Release(int id, Vec2 pos, bool cancelled);
    void Enqueue(RawEvent::Kind kind, Vec2 pos, int id);
    bool MultiTouch() const;

    // What lies under the point (before bubbling), or null.
    GameObject* Pick(Vec2 screenPx);
    // The nearest object from hit upwards that takes the role's kinds.
    static GameObject* Receiver(GameObject* hit, Role role);
    void SetHover(int id, GameObject* receiver);
    void Deliver(GameObject* target, PointerKind kind, const Pointer& p, int id, Vec2 delta);

    Vec2 WindowToScreen(float x, float y) const;
    int FingerSlot(std::int64_t fingerId, bool create);
    void SetPaused();

    bool backPressed_ = false;
    std::vector<KeyPress> keysDown_;  // this frame's, capacity kept
    bool minimised_ = false, hidden_ = false, focusLost_ = false, background_ = false, paused_ = false;
    bool mouseHoverDirty_ = false;
    float minButtonTouchDp_ = 0;
    std::array<Pointer, kMaxPointers> pointers_{};
    std::array<std::int64_t, kMaxPointers> fingerIds_{};
    std::array<bool, kMaxPointers> fingerUsed_{};
    std::vector<std::int64_t> cancelledFingers_;  // until their finger-up
    std::vector<RawEvent> injected_, processing_;  // swapped, capacity kept
    std::vector<Collider2D*> hits_;            // reused by Pick
};

}  // namespace tidy
