#pragma once
// A scroll view as a one-page-at-a-time carousel: one row (or column) of
// equal cells; after a release the list glides until one element sits
// exactly in the viewport; the element in focus is drawn larger, growing and
// shrinking smoothly while the list moves; two arrow buttons step to the
// previous or next element and grey out at the ends.
//
// Sits on the scroll view's content object, whose children are the elements
// and which carries a GridLayoutGroup; the content's parent carries the
// ScrollRect and is sized to exactly one cell. Positions are the content's
// local position along the list axis, in canvas units. Needs at least two
// elements.

#include <vector>

#include "tidy/engine.h"

namespace tidy {

class ScrollRect;
class GridLayoutGroup;

class ScrollRectSnapController : public Behaviour<ScrollRectSnapController> {
public:
    static TypeInfo Table();

    // Seconds an arrow step blocks further arrow presses and dragging.
    static constexpr double kButtonPressedSec = 0.4;
    // Below this scroll speed (canvas units per second) a released list glides to its slot.
    static constexpr float kSnapSpeed = 100;

    std::vector<float> snapPositions;  // content position at which element k is in focus
    float cellSizeX = 0;               // used when the grid has no cell size, else taken from it
    float cellSizeY = 0;
    float spacing = 0;                 // gap between cells; the grid's, where it has one
    float halfSnapDistance = 0;    // T: half the distance between neighbouring snap positions
    Vec3 newLerpPosition;              // where the content glides to
    bool lerping = false;
    float lerpingSpeed = 0.2f;         // fraction of the remaining distance per frame, 0..1
    bool holdingRect = false;          // the primary pointer is down
    float focusedElementScale = 1;     // F
    float unfocusedElementsScale = 0.8f;  // U
    std::vector<Handle<GameObject>> elements;  // the elements, in child order
    bool horizontalList = true;        // a row scrolled sideways; false: a column
    Handle<GameObject> backwardButton; // arrow to the previous element (Image + Button)
    Handle<GameObject> forwardButton;  // arrow to the next element
    bool buttonPressed = false;        // an arrow step is under way
    int currentElement = 0;          // index of the element in focus

    // Builds the list: cell size, viewport size, grid set-up, snap
    // positions, first scales.
    void Awake() override;
    void Update() override;

    // Arrow steps; ignored at the ends and within kButtonPressedSec of the last.
    void BackwardButtonPressed();
    void ForwardButtonPressed();
    // Full-strength and greyed-out arrows (white at alpha 1 / 0.3, interactable or not).
    static void SetButtonActive(GameObject* button);
    static void SetButtonInactive(GameObject* button);

    Task ButtonPressed();

private:
    int Count() const { return static_cast<int>(snapPositions.size()); }
    float AxisPosition() const;
    // The first slot a with S(a) - T - 1 < p <= S(a) + T, or -1.
    int SlotAt(float p) const;
    // Element index of a slot, and back (a column counts from its far end).
    int ElementOfSlot(int slot) const { return horizontalList ? slot : Count() - 1 - slot; }
    void SetLerpPositionToClosestSnapPoint();
    void SetCurrentElement();
    void StepTo(int element);
    void ScaleElements();
    void SetElementScale(int k, float s);
    ScrollRect* View() const;
};

}  // namespace tidy
