#pragma once
// Rendering: the window or headless target, the camera, sprites, and the
// one draw order (sorting layer, then sorting order, then hierarchy order).
// Screen coordinates are pixels with the origin at the TOP LEFT, y down.
//
// (Skeleton written with the engine core; the rendering module fills it in.)

#include <string>

#include "tidy/math.h"
#include "tidy/object.h"
#include "tidy/resources.h"

struct SDL_Window;
struct SDL_Renderer;

namespace tidy {

class Engine;

class Renderer {
public:
    explicit Renderer(Engine& engine);
    ~Renderer();
    // Opens the window (desktop) or the 1920x1080 software target
    // (headless). False after one log line when it cannot.
    bool Init();
    // Draws every visible renderer in draw order into the target.
    void Render();
    // Shows the frame (desktop); no-op headless.
    void Present();
    // Writes the last rendered frame as PNG. False after one log line.
    bool SaveScreenshot(const std::string& path);
    // Size of the game's view in pixels.
    Vec2 screenSize() const;
    void ToggleFullscreen();
    SDL_Renderer* sdl() const { return sdlRenderer_; }
    SDL_Window* window() const { return window_; }

private:
    Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
};

// Orthographic camera looking down +z. orthographicSize is half the view
// height in world units.
class Camera : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    // The first enabled camera tagged "MainCamera" (else the first camera).
    static Camera* Main(const Engine& engine);
    // Screen pixels (top-left origin) and a distance in front of the camera
    // to world; z of the result = camera z + screen.z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World to screen pixels (top-left origin); z = distance from camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace tidy
