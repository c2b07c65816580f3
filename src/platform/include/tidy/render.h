#pragma once
// Rendering: the window or headless target, the camera, and the one draw
// order shared by sprites, UI graphics and particles:
//   1. sorting layer index in Engine::sortingLayers() (unknown names: Default)
//   2. sorting order (UI graphics use their canvas's layer and order)
//   3. hierarchy order: depth-first pre-order over the scene roots
// Equal keys keep hierarchy order. Screen coordinates are pixels with the
// origin at the TOP LEFT, y down; world y is up.
//
// Headless, the target is a software renderer on a 1920x1080 RGB888 surface,
// so screenshots are byte-identical from run to run. Nothing is decoded and
// nothing is laid out for drawing until a frame is actually rendered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tidy/math.h"
#include "tidy/object.h"
#include "tidy/reflect.h"
#include "tidy/resources.h"
#include "tidy/system.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct _TTF_Font;

namespace tidy {

class Engine;
class Camera;
class TurnedCopies;
class Drawable;
class Graphic;
class PartPresenter;
class RectTransform;

// An axis-aligned rectangle in screen pixels (top-left origin).
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    PixelRect Intersect(const PixelRect& o) const;
};

// One entry of the frame's draw list. Built by Renderer::BuildDrawList.
struct DrawItem {
    int layer = 0;              // sorting layer index
    int order = 0;              // sorting order
    int sequence = 0;           // hierarchy pre-order index
    Drawable* drawable = nullptr;
    float groupAlpha = 1;       // product of the CanvasGroup alphas above it
    int clip = -1;              // index into Renderer::clipRects(), -1 = none
    bool raycastsBlocked = true;  // every CanvasGroup above blocks raycasts
};

// The frame's view, fixed when the draw list is built.
struct View {
    Vec2 screenPx{1920, 1080};
    Vec3 cameraPos{};
    float orthographicSize = 5;
    float pixelsPerUnit() const { return screenPx.y / (2.0f * orthographicSize); }
    Vec2 WorldToScreen(Vec3 w) const {
        float ppu = pixelsPerUnit();
        return {(w.x - cameraPos.x) * ppu + screenPx.x * 0.5f, screenPx.y * 0.5f - (w.y - cameraPos.y) * ppu};
    }
    bool operator==(const View&) const = default;
};

// What the UI layout and UI picking keep between calls (see ui.h): one per
// renderer, so per engine.
struct UIFrameState {
    std::vector<RectTransform*> rects;  // every awake RectTransform, any order
    bool laidOut = false;
    std::uint64_t structureSeen = 0;    // Engine::structureVersion() at the last layout
    View viewSeen;                      // the view of the last layout
    std::uint64_t generation = 0;       // layouts of everything done
    // Objects laid out on their own (with what hangs below them) since the
    // picking candidates were built; their bounds are refreshed at the next
    // pick.
    std::vector<GameObject*> movedSinceTargets;
    bool tooManyMoved = false;
    std::int64_t lateLayoutFrame = -1;  // frame whose late update checked the layout
    // Picking: the raycast candidates in the order they are tried (topmost
    // first), rebuilt when the hierarchy or the layout changed.
    struct Target {
        Graphic* graphic = nullptr;
        RectTransform* rect = nullptr;
        PixelRect bounds;  // on screen, a pixel wider on every side
        int clip = -1;     // index into clips
    };
    std::vector<Target> targets;
    std::vector<PixelRect> clips;
    std::uint64_t targetsStructure = ~std::uint64_t{0};
    std::uint64_t targetsGeneration = ~std::uint64_t{0};
};

class Renderer : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer();

    // Opens the window (desktop: config size, resizable, HiDPI, vsync) or the
    // 1920x1080 software target (headless). False after one log line when it
    // cannot. Render() calls it lazily when nobody did.
    bool Init();
    bool initialized() const { return sdlRenderer_ != nullptr; }
    // Lays out the UI, then draws every visible renderer in draw order into
    // the target.
    void Render();
    // Render() when the frame would differ from the last one drawn, and
    // true then; false, with the target left holding that last frame, when
    // every draw call would be the same as then (same pictures, places,
    // colours, clips, view and background) and no picture texture or text
    // was made since. The comparison walks the draw list without touching
    // a pixel. Where the window keeps its last frame between presents (see
    // SetPartialRedraws) and the same drawables draw in the same order, only
    // the parts of the screen under the drawables whose draw calls changed
    // (where they were and where they are now) are drawn again, each clipped
    // to its part: the same pixels as a whole frame.
    bool RenderIfChanged();
    // Frames drawn by Render() and by RenderIfChanged(), and frames that
    // RenderIfChanged() found unchanged and left undrawn.
    std::int64_t framesDrawn() const { return frame_; }
    std::int64_t framesUnchanged() const { return framesUnchanged_; }
    // Frames RenderIfChanged() drew only in parts.
    std::int64_t framesInParts() const { return framesInParts_; }
    // On (the default), a window whose GL can show parts of its back buffer
    // (GLX_MESA_copy_sub_buffer) keeps its last frame there: frames are
    // drawn and shown in parts, and presents do not wait for the display.
    // Off, or without such a window, every frame is drawn whole and swapped.
    // The picture must not change, only its cost.
    void SetPartialRedraws(bool on);
    bool partialRedraws() const { return partialRedraws_ && presenter_ != nullptr; }
    // What the target showed is lost (the window was uncovered or shown
    // again): the next RenderIfChanged() draws.
    void ForgetDrawnFrame() { drawnFingerprintValid_ = false; }
    // Shows the frame (desktop): the parts drawn, or all of it; no-op
    // headless.
    void Present();
    // Writes the last rendered frame as PNG (call before Present). False
    // after one log line.
    bool SaveScreenshot(const std::string& path);
    // RGB bytes (3 per pixel, rows top to bottom) of the target as it is now;
    // empty when not initialised. For tests: read before Present.
    std::vector<std::uint8_t> ReadPixels();
    // Drawable size of the game's view in pixels (headless 1920x1080).
    Vec2 screenSize() const;
    // Headless: the target's size in pixels (default 1920x1080), to render
    // other aspect ratios. Call before Init(); ignored on the desktop.
    void SetHeadlessSize(int widthPx, int heightPx);
    // Desktop: switches between a window and desktop fullscreen (the window
    // gets its earlier size back), making the window itself as large as its
    // screen so that the output size is the window's real size.
    void ToggleFullscreen();
    SDL_Renderer* sdl() const { return sdlRenderer_; }
    SDL_Window* window() const { return window_; }

    // ---- draw list (also used for UI picking)
    // Rebuilds the list of every enabled renderer on an active object, sorted
    // in draw order; valid until the next call. Does not lay out.
    const std::vector<DrawItem>& BuildDrawList();
    const std::vector<PixelRect>& clipRects() const { return clips_; }
    // The view of the main camera now (a default view without camera).
    View CurrentView() const;
    // The UI layout's and UI picking's state, for ui.cpp.
    UIFrameState& uiState() { return ui_; }

    // ---- for drawing components, during Render()
    const View& view() const { return view_; }
    // The sprite's texture, created and cached on first use; nullptr (one log
    // line per file) when it cannot be read. Owned by the renderer. A picture
    // whose pixels are all opaque gets a texture without an alpha channel.
    SDL_Texture* TextureOf(const SpriteRef& sprite);
    // A white texture without alpha channel for flat colours.
    SDL_Texture* WhiteTexture();
    // A texture of a drawing component's own (a text's raster) with the
    // pixels of `pixels`, which stay the caller's; the caller owns the
    // texture and destroys it. Making one (also one that fails) means the
    // next frame is drawn whatever its draw calls, since the same texture
    // pointer may now hold other pixels. nullptr without a target or when
    // SDL cannot make it.
    SDL_Texture* MakeOwnTexture(SDL_Surface* pixels);
    // Draws a texture part (src in texture pixels, null = whole) into a
    // screen rectangle turned clockwise by angleDeg about pivotPx (relative
    // to the rectangle's top left), modulated by colour. flip: bit 0
    // horizontal, bit 1 vertical. Blends only when the texture has an alpha
    // channel or the colour is translucent. A turned or
    // mirrored picture texture may be drawn from its kept turned copy
    // (SetKeepTurnedCopies). Nothing is drawn, with one warning per renderer,
    // when a number of the rectangle, angle or pivot is not finite.
    void DrawTexture(SDL_Texture* tex, const int* srcXYWH, const PixelRect& dst, float angleDeg, Vec2 pivotPx,
                     int flip, Color color);
    // A flat colour over an unturned screen rectangle; blends only when the
    // colour is translucent.
    void FillRect(const PixelRect& dst, Color color);
    // Triangles of a texture (SDL_RenderGeometry's vertices and indices),
    // blending as DrawTexture does for a colour of this alpha (0..255).
    void DrawGeometry(SDL_Texture* tex, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      std::uint8_t alpha);
    // Blends every draw, as if every picture had translucent pixels: the
    // picture must not change, only its cost (tests and benchmarks compare).
    // Flat colours are then drawn as stretched white textures, as they once
    // were.
    void SetBlendEverything(bool on) { blendEverything_ = on; }
    bool blendEverything() const { return blendEverything_; }
    // On (the default), a picture drawn turned or mirrored the same way in
    // two frames in a row is turned once and its turned copy kept, within a
    // memory budget, until a frame no longer draws it so; software renderer
    // only. Off, every turned draw is turned afresh. The picture must not
    // change, only its cost (tests and benchmarks compare).
    void SetKeepTurnedCopies(bool on);
    bool keepTurnedCopies() const { return keepTurnedCopies_; }
    // Kept turned copies and the bytes of their pixels.
    std::size_t turnedCopyCount() const;
    std::size_t turnedCopyBytes() const;

    // ---- reading aids
    // Every Text is rasterised at its size on screen times this factor
    // (1 by default: texts as laid out). Their rectangles stay as they are,
    // so a layout that must hold bigger text needs room for it. A factor
    // that is not finite or not above 0 is an error (assert); release builds
    // keep 1.
    void SetTextScale(float scale);
    float textScale() const { return textScale_; }
    // Screen pixels per density-independent pixel (dp). A dp is one logical
    // window pixel: on the desktop a window coordinate (a 1280x720 window is
    // 1280x720 dp, also when a HiDPI display draws it with more pixels), in
    // the browser one CSS pixel (a phone's 844x390 viewport is 844x390 dp,
    // whatever the canvas's backing store holds). Headless, one pixel of the
    // target.
    float PixelsPerDp() const;

    // ---- texture memory
    // Called by the engine when a scene is left: pictures of 1 MiB or more
    // are freed at once, and after the next rendered frame every other
    // picture texture that frame did not draw (a sprite keeps its file and
    // is read again when drawn again). A scene then holds only its own
    // pictures.
    void SceneLeft();
    // Bytes of the cached picture textures (4 per pixel).
    std::size_t textureBytes() const;
    std::size_t textureCount() const { return textures_.size(); }
    // A font file opened at a pixel size, cached; nullptr (one log line per
    // file) when it cannot be opened. Owned by the renderer.
    _TTF_Font* FontOf(const std::string& file, int sizePx);
    // Sorting layer index by name, logging an unknown name once (Default).
    int SortingLayerOf(const std::string& name);

private:
    // Lays out the UI and builds the draw list; false without a target.
    bool Prepare();
    // Clears the target and draws the draw list; while fingerprinting,
    // notes each item's draw calls and bounds instead (prints_).
    void DrawList();
    // Draws the part of the frame inside part (output pixels).
    void DrawPart(const SDL_Rect& part);
    // The parts to draw again (parts_) when this frame can be drawn in parts.
    bool FindChangedParts();
    // The main camera's background colour (black without a camera).
    Color BackgroundColor() const;
    // Grows the bounds of the item being fingerprinted.
    void Touch(const PixelRect& r);
    // Folds a draw call's arguments into the frame's fingerprint.
    void Fold(const void* bytes, std::size_t n);
    template <class T> void Fold(const T& v) { Fold(&v, sizeof v); }
    // Sets the SDL clip for a clip rectangle (-1: none) within the part
    // being drawn; false when nothing of it is left to draw into.
    bool ApplyClip(int clip);
    // Sets the texture's blend mode for a draw at this alpha (0..255):
    // blending when the texture has an alpha channel or alpha < 255 (or
    // everything blends), a plain copy otherwise.
    void ApplyBlend(SDL_Texture* tex, std::uint8_t alpha);
    void ReleaseTextures();
    SDL_Texture* LoadTexture(const std::string& file);
    void MarkUsed(SDL_Texture* tex);
    void ReleaseTexturesNotDrawnSince(std::int64_t frame);
    void ReleaseTextures(std::int64_t notDrawnSince, std::size_t minBytes);
    static constexpr std::size_t kLargeTextureBytes = std::size_t{1} << 20;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    bool initFailed_ = false;
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the window's size before fullscreen
    int headlessW_ = 1920, headlessH_ = 1080;
    View view_;
    std::vector<DrawItem> items_;
    std::vector<PixelRect> clips_;
    // Traversal state for one object while the draw list is built.
    struct Walk {
        GameObject* obj = nullptr;
        bool inCanvas = false;
        int canvasLayer = 0, canvasOrder = 0;
        float alpha = 1;
        int clip = -1;
        bool blocks = true;
    };
    std::vector<Walk> walk_;  // reused every frame
    UIFrameState ui_;
    struct CachedTexture {
        SpriteRef sprite;  // kept alive so its texture pointer can be reset
        SDL_Texture* texture = nullptr;
        std::int64_t lastDrawnFrame = 0;  // renderer frame (Render calls)
        std::size_t bytes = 0;
    };
    std::vector<CachedTexture> textures_;
    struct CachedFont {
        std::string file;
        int sizePx = 0;
        _TTF_Font* font = nullptr;
    };
    std::vector<CachedFont> fonts_;
    std::vector<std::string> failedFiles_;
    std::vector<std::string> warnedLayers_;
    SDL_Texture* white_ = nullptr;
    std::unique_ptr<TurnedCopies> turned_;  // made with the SDL renderer
    int currentClip_ = -2;
    bool currentClipOpen_ = true;  // something of the current clip is left to draw into
    bool blendEverything_ = false;
    bool keepTurnedCopies_ = true;
    float textScale_ = 1;
    bool warnedNonFinite_ = false;
    std::int64_t frame_ = 0;  // frames drawn so far
    std::int64_t framesUnchanged_ = 0;
    // While a frame's fingerprint is taken, draw calls are folded into it
    // instead of drawn.
    bool fingerprinting_ = false;
    std::uint64_t fingerprint_ = 0;
    std::uint64_t drawnFingerprint_ = 0;  // of the last frame drawn
    bool drawnFingerprintValid_ = false;
    std::uint64_t texturesMade_ = 0;
    bool releaseAfterNextFrame_ = false;
    // What one draw list item drew: the fingerprint of its draw calls and
    // the screen rectangle they cover (w or h 0: nothing).
    struct ItemPrint {
        const Drawable* drawable = nullptr;
        std::uint64_t print = 0;
        bool madeTexture = false;
        PixelRect bounds;
    };
    std::vector<ItemPrint> prints_;       // this frame's, by the fingerprint pass
    std::vector<ItemPrint> drawnPrints_;  // of the last frame drawn
    std::uint64_t globalPrint_ = 0, drawnGlobalPrint_ = 0;  // view, background, options
    std::uint64_t texturesMadeAtDraw_ = 0;
    PixelRect touched_;
    bool touchedAny_ = false;
    std::vector<SDL_Rect> parts_;      // drawn last, in parts
    Color background_{0, 0, 0, 1};    // this frame's, taken once by Prepare: the camera is found by a walk
    bool drawnWhole_ = true;           // the last frame drawn was drawn whole
    const SDL_Rect* part_ = nullptr;   // the part being drawn
    std::unique_ptr<PartPresenter> presenter_;
    bool partialRedraws_ = true;
    std::int64_t framesInParts_ = 0;
    Vec2 shownSize_;  // of the frame presented last
};

// Base of everything that draws: sprite renderers, UI graphics, particle
// systems. The renderer collects them when enabled on an active object.
class Drawable : public Component {
public:
    // The renderer's own sorting layer name and order; false for UI
    // graphics, which take their canvas's.
    virtual bool OwnSortKey(const std::string*& layerName, int& order) const = 0;
    // Draws into the renderer; item tells the group alpha and clip.
    virtual void Draw(Renderer& r, const DrawItem& item) = 0;
};

// Orthographic camera looking down +z. orthographicSize is half the view
// height in world units; the background colour clears the frame.
class Camera : public Behaviour<Camera> {
public:
    static TypeInfo Table();

    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    // The first enabled camera on an active object tagged "MainCamera",
    // else the first enabled camera; nullptr when none.
    static Camera* Main(const Engine& engine);
    // Screen pixels (top-left origin) and a distance in front of the camera
    // to world; z of the result = camera z + screen.z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World to screen pixels (top-left origin); z = distance from camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

// Sort key of an object's SpriteRenderer (for collider picking): false
// when it has none.
bool SortKeyOf(const GameObject& obj, int& layerIndex, int& order);

}  // namespace tidy

#include "tidy/sprite.h"
