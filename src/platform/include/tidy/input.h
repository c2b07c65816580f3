#pragma once
// Input: the mouse as one finger, real touch, the back key, and the routing
// of pointer events to the topmost target (UI first, then 2D colliders).
// Screen coordinates are pixels with the origin at the TOP LEFT.
//
// (Skeleton written with the engine core; the input module fills it in.)

#include "tidy/math.h"
#include "tidy/object.h"

union SDL_Event;

namespace tidy {

class Engine;

struct PointerEvent {
    int pointerId = 0;        // 0 for the mouse / first finger
    Vec2 position;            // screen pixels, top-left origin
    Vec2 pressPosition;       // where the press began
    Vec2 delta;               // movement since the last event
    GameObject* target = nullptr;
};

class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    // Frame phase 1: reads SDL events (desktop) and injected ones, and
    // routes pointer events.
    void BeginFrame();

    // Injected input, applied at the next BeginFrame in order.
    void InjectPress(Vec2 screenPx, int pointerId = 0);
    void InjectMove(Vec2 screenPx, int pointerId = 0);
    void InjectRelease(Vec2 screenPx, int pointerId = 0);
    void InjectBack();

    // The back key (Escape, or the mobile back key) went down this frame.
    bool backPressed() const { return backPressed_; }
    Vec2 pointerPosition() const { return pointer_; }
    bool multiTouchEnabled = true;

private:
    Engine& engine_;
    bool backPressed_ = false;
    Vec2 pointer_;
};

}  // namespace tidy
