#pragma once
// The user-interface canvas: canvases, rectangles laid out by anchors,
// canvas groups, images, texts, masks, grid layouts, and UI picking.
//
// Canvas units: a root canvas is 1080 units tall and 1080 * aspect wide,
// centred on the main camera's x and y (its own z stays as set), and scaled
// so that it spans the camera's view height (1/108 world units per canvas
// unit at orthographicSize 5). A UI element's world position is therefore
// comparable with a sprite's.
//
// Layout: each RectTransform sets its object's local x and y from its
// parent's rectangle (the parent's RectTransform, or the Canvas). It is
// checked after every frame's updates (the first root canvas's LateUpdate),
// before rendering and before UI picking, and done only when something it
// reads changed since the last layout: a RectTransform's anchors, pivot,
// position or size, a UI object's local position, rotation or scale, the
// hierarchy (objects or components added, removed, re-parented, reordered,
// switched on or off), or the camera's view. RectTransform::ForceLayout lays
// out one chain on demand. Code may still move a UI object through its
// transform (SetLocalPosition, SetPosition, SetParent keeping the world
// position): the next layout reads the moved position back into
// anchoredPosition, so the move sticks. Local z, rotation and scale are
// never touched by layout.

#include <string>
#include <string_view>
#include <vector>

#include "tidy/render.h"

namespace tidy {

// Height of a root canvas in canvas units, whatever the screen's size.
inline constexpr float kCanvasHeightUnits = 1080.0f;

class Canvas;

// A rectangle in canvas units relative to its object's pivot; x, y is the
// lower-left corner.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 size() const { return {width, height}; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Root of a UI tree. Fields as in data; see the top of this file for its
// size and placement. Gives every graphic under it its sorting layer and
// order (graphics inside keep hierarchy order).
class Canvas : public Behaviour<Canvas> {
public:
    static TypeInfo Table();

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    float referenceWidth = 1920;   // the design size; height always matches
    float referenceHeight = 1080;

    // Size in canvas units for the current screen (1080 tall).
    Vec2 size() const;
    // Rectangle relative to the canvas object's origin (centred).
    UIRect rect() const { Vec2 s = size(); return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y}; }
    // True when no Canvas lies above it: it places and scales itself.
    bool isRoot() const;
    // Places and scales a root canvas on the main camera.
    void Place();
    // Placed and laid out as soon as it wakes, so that behaviours starting
    // in the same frame already read true world positions; again before the
    // first frame and after every frame's updates.
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};

// A rectangle anchored in its parent's rectangle, in canvas units.
// Its size = (anchorMax - anchorMin) * parent size + sizeDelta; its pivot
// sits at lerp(anchorMin, anchorMax, pivot) of the parent rect plus
// anchoredPosition.
class RectTransform : public Behaviour<RectTransform> {
public:
    static TypeInfo Table();

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Corners relative to the anchors (lower-left, upper-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    // Move one corner, keeping the other.
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in canvas units relative to the pivot (uses the parent
    // rectangle as it is now).
    UIRect rect() const;
    // Lays out the chain from the canvas down to this object, now.
    void ForceLayout();
    // World position of the pivot after laying out.
    Vec3 position();
    // Lays this object out from its parent's rectangle (not the children).
    void LayoutSelf();

    // The rectangle's corners on screen (axis-aligned bounds), after laying
    // out, through the main camera.
    PixelRect ScreenRect();
    // The same two without laying out first, through a given view.
    PixelRect ScreenRectIn(const View& view) const;
    bool ContainsIn(const View& view, Vec2 screenPx) const;

    void Awake() override;
    void OnDestroy() override;

    // True when anything the layout reads from this rectangle changed since
    // TakeSnapshot (its fields, its object's local position, rotation,
    // scale). For LayoutUI.
    bool InputsChanged() const;
    void TakeSnapshot();

private:
    friend class GridLayoutGroup;
    Vec3 writtenLocal_{};     // local position the last layout wrote
    bool laidOut_ = false;
    bool driven_ = false;     // placed by a layout group this pass
    struct Snapshot {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec3 local, scale;
        Quat rotation;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Inputs() const;
    Snapshot snapshot_{};
    std::size_t registryIndex_ = 0;
    bool registered_ = false;
};

// The rectangle of an object's parent as its children see it: the parent's
// RectTransform or Canvas rect; a zero rect at the origin otherwise.
UIRect ParentRectOf(const GameObject& obj);

// Fades and gates everything under it. Alphas of nested groups multiply;
// blocksRaycasts false makes the graphics under it invisible to picking;
// interactable false switches off buttons under it.
class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    static TypeInfo Table();

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Base of UI pictures and texts: drawn in its RectTransform's rectangle with
// its canvas's sorting layer and order.
class Graphic : public Behaviour<Graphic, Drawable> {
public:
    static TypeInfo Table();

    Color color = Color::White();
    bool raycastTarget = true;

    bool OwnSortKey(const std::string*&, int&) const override { return false; }
    // Where the object's rectangle lands on screen before turning: the
    // rectangle, the pivot relative to its top left, the clockwise screen
    // angle and mirror bits (as Renderer::DrawTexture takes them).
    struct Quad {
        PixelRect dst;
        Vec2 pivotPx;
        float angleDeg = 0;
        int flip = 0;
    };
    // False when the object has no RectTransform or the rect is empty.
    bool ScreenQuad(const View& view, Quad& out) const;
};

enum class FillMethod { horizontal = 0, vertical = 1, radial90 = 2, radial180 = 3, radial360 = 4 };

// A sprite stretched to the rectangle (a flat colour without sprite).
// fillAmount < 1 shows only part: horizontal from the left (fillOrigin 0)
// or right (1), vertical from the bottom (0) or top (1); radial fills are
// approximated by a pie of triangles clockwise from the top.
class Image : public Behaviour<Image, Graphic> {
public:
    static TypeInfo Table();

    SpriteRef sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;

    void Draw(Renderer& r, const DrawItem& item) override;
};

// Where a text sits in its rectangle.
enum class TextAnchor {
    upperLeft, upperCenter, upperRight,
    middleLeft, middleCenter, middleRight,
    lowerLeft, lowerCenter, lowerRight
};

// One or more lines of text in the rectangle (wrapped at its width). The
// glyphs are rasterised at the screen's pixel size (fontSize canvas units *
// screen height / 1080, times the renderer's text scale), so they are sharp;
// the texture is rebuilt only when the text, font or size change (the colour
// only tints it).
class Text : public Behaviour<Text, Graphic> {
public:
    static TypeInfo Table();

    Text() { raycastTarget = false; }
    ~Text() override;

    std::string text;
    FontRef font;        // null: fonts/Quicksand-Bold, else DejaVu Sans
    float fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::upperLeft;
    // Each paragraph keeps the number of lines wrapping gives it, with the
    // breaks moved so that its lines are as even as they can be (no word
    // left alone on a last line).
    bool balancedLines = false;

    void Draw(Renderer& r, const DrawItem& item) override;
    // The glyph height in screen pixels the text is rasterised at through
    // view: fontSize canvas units on screen times the renderer's text scale
    // (Renderer::SetTextScale), at least 1.
    int RasterSizePx(const View& view) const;
    // How the text lays out on screen, with the glyphs and the wrapping
    // drawing uses, in screen pixels.
    struct Layout {
        PixelRect rect;            // the text's rectangle
        int rasterPx = 0;          // glyph height (RasterSizePx)
        int blockWidthPx = 0;      // the wrapped lines' block
        int blockHeightPx = 0;
        int widestWordPx = 0;      // the widest run between spaces and line ends
        std::string widestWord;
        std::vector<int> lineWidthsPx;  // balanced texts: each line's width, top first
    };
    // Measures the text through r's view; false when it has no rectangle
    // on screen or its font cannot be opened.
    bool Measure(Renderer& r, Layout& out) const;
    // Height in canvas units the text takes when wrapped at widthUnits, on
    // this screen at the renderer's text scale, as if directly on a root
    // canvas (the scales of the objects above left out, so a pop-up growing
    // in measures as it will stand), with the wrapping drawing uses; 0 when
    // no font can be opened.
    float WrappedHeightUnits(float widthUnits) const;
    // Pixel size of the glyph texture the last draw built (0 x 0 before
    // any): how much room the text takes on screen.
    Vec2 glyphSizePx() const { return {static_cast<float>(texW_), static_cast<float>(texH_)}; }
    // How often the glyph texture was built (tests check the cache).
    int rebuilds() const { return rebuilds_; }

    // Replaces text by the engine's text lookup of what was given (see
    // Engine::SetTextLookup) when text was given anew since the last call or
    // the lookup changed; text then holds what the screen shows. The engine
    // calls it every frame while a lookup is set, and drawing does.
    void ApplyTextLookup();
    // The text as the scene or the code gave it, before any lookup.
    const std::string& givenText() const { return text == shown_ ? given_ : text; }

private:
    std::string given_, shown_;  // the text given, and its lookup written into text
    std::uint64_t lookupVersion_ = 0;
    SDL_Texture* texture_ = nullptr;
    std::string builtText_, builtFont_;
    int builtPx_ = 0, builtWrapPx_ = 0, builtAlign_ = -1;
    bool builtBalanced_ = false;
    int texW_ = 0, texH_ = 0;
    int rebuilds_ = 0;
};

// Clips every graphic and sprite under it to its rectangle on screen
// (axis-aligned). showMaskGraphic false hides the mask's own Image.
class Mask : public Behaviour<Mask> {
public:
    static TypeInfo Table();

    bool showMaskGraphic = true;
};

// Places its active children in a grid of cellSize cells, spacing apart,
// starting at the upper left of its rectangle. constraint fixedColumnCount
// (rows) uses constraintCount columns (rows); flexible fits as many columns
// as the width holds. startAxis horizontal fills rows first.
class GridLayoutGroup : public Behaviour<GridLayoutGroup> {
public:
    static TypeInfo Table();

    enum class Constraint { flexible = 0, fixedColumnCount = 1, fixedRowCount = 2 };
    enum class Axis { horizontal = 0, vertical = 1 };
    enum class Corner { upperLeft = 0, upperRight = 1, lowerLeft = 2, lowerRight = 3 };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::flexible;
    int constraintCount = 2;
    Corner startCorner = Corner::upperLeft;
    Axis startAxis = Axis::horizontal;

    // Sets the anchors, size and position of the active children.
    void LayoutChildren();
};

// Lays out every canvas of the scene when something it reads changed (see
// the top of this file); otherwise only checks, which costs a comparison per
// RectTransform.
void LayoutUI(Engine& engine);

// UI picking for input. Returns the topmost (last drawn) active graphic
// that is a raycast target, whose rectangle contains screenPx, that no mask
// above it clips away, and whose canvas groups all block raycasts; nullptr
// when the point hits no UI.
//
// Blocking rule: a full-screen input blocker is a CanvasGroup with an Image
// that is a raycast target (colour may be fully transparent). While its
// blocksRaycasts is set, that image is picked like any other graphic, so it
// swallows every touch below it even though nothing on it takes events;
// clearing blocksRaycasts lets touches through. If blocker is given, it
// receives the nearest CanvasGroup above the hit (or nullptr).
GameObject* PickUI(Engine& engine, Vec2 screenPx, CanvasGroup** blocker = nullptr);
//
// With a minimum button touch size set (Input::SetMinButtonTouchDp), a point
// whose topmost graphic belongs to no button may instead go to a button
// drawn above that graphic whose touch rectangle (TouchRectOf) holds it; the
// nearest such button by distance to its drawn rectangle wins, the topmost
// on a tie. The point must still lie inside the button's mask, and the
// button must be interactable and its groups block raycasts.
// True when some UI raycast target takes the point, so the world below
// must not see it (the same rule as PickUI).
bool PointBlockedByUI(Engine& engine, Vec2 screenPx);
// A button's touch rectangle on screen: its drawn rectangle (axis-aligned
// bounds, after laying out) grown about its centre to at least the input's
// minimum button touch size in screen pixels wide and tall.
PixelRect TouchRectOf(Engine& engine, RectTransform& rect);
// False when a CanvasGroup on obj or above it is not interactable.
bool GroupsAllowInteraction(const GameObject& obj);

template <>
struct FieldCodec<TextAnchor> {
    // An integer, or a name: "upperLeft" ... "lowerRight", "left", "center",
    // "right" (middle row), "upper", "lower" (centre column).
    static void Write(TextAnchor a, DataOut out);
    static void Read(DataView j, TextAnchor& out, LoadContext& ctx, std::string_view where);
};

}  // namespace tidy
