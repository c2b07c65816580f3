#include "frontend/ScrollRectSnapController.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "tidy/button.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/scroll.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo ScrollRectSnapController::Table() {
    using S = ScrollRectSnapController;
    return MakeType<S>(
        "ScrollRectSnapController", Field("snapPositions", &S::snapPositions), Field("cellSizeX", &S::cellSizeX),
        Field("cellSizeY", &S::cellSizeY), Field("spacing", &S::spacing),
        Field("halfSnapDistance", &S::halfSnapDistance), Field("newLerpPosition", &S::newLerpPosition),
        Field("lerping", &S::lerping), Field("lerpingSpeed", &S::lerpingSpeed), Field("holdingRect", &S::holdingRect),
        Field("focusedElementScale", &S::focusedElementScale),
        Field("unfocusedElementsScale", &S::unfocusedElementsScale), Field("elements", &S::elements),
        Field("horizontalList", &S::horizontalList), Field("backwardButton", &S::backwardButton),
        Field("forwardButton", &S::forwardButton), Field("buttonPressed", &S::buttonPressed),
        Field("currentElement", &S::currentElement), Op("BackwardButtonPressed", &S::BackwardButtonPressed),
        Op("ForwardButtonPressed", &S::ForwardButtonPressed), Seq("ButtonPressed", &S::ButtonPressed));
}

ScrollRect* ScrollRectSnapController::View() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<ScrollRect>() : nullptr;
}

void ScrollRectSnapController::Awake() {
    lerping = false;
    currentElement = 0;
    buttonPressed = false;
    auto* grid = GetComponent<GridLayoutGroup>();
    auto* rect = GetComponent<RectTransform>();
    GameObject* parent = gameObject().parent();
    ScrollRect* view = View();
    if (!grid || !rect || !parent || !view) {
        LogWarning("ScrollRectSnapController on \"" + gameObject().Path() +
                   "\": needs a GridLayoutGroup and a RectTransform, under a ScrollRect; the list stays as it is");
        snapPositions.clear();
        return;
    }
    if (grid->cellSize == Vec2{}) grid->cellSize = {cellSizeX, cellSizeY};
    else {
        cellSizeX = grid->cellSize.x;
        cellSizeY = grid->cellSize.y;
    }
    const Vec2 cell{cellSizeX, cellSizeY};
    if (auto* viewport = parent->GetComponent<RectTransform>()) viewport->sizeDelta = cell;
    view->viewportSize = cell;
    if (horizontalList) {
        view->horizontal = true;
        view->vertical = false;
        if (grid->spacing == Vec2{}) grid->spacing = {spacing, 0};
        else if (grid->spacing.x != 0) spacing = grid->spacing.x;
        grid->startAxis = GridLayoutGroup::Axis::vertical;
        grid->constraint = GridLayoutGroup::Constraint::fixedRowCount;
    } else {
        view->horizontal = false;
        view->vertical = true;
        if (grid->spacing == Vec2{}) grid->spacing = {0, spacing};
        else if (grid->spacing.y != 0) spacing = grid->spacing.y;
        grid->startAxis = GridLayoutGroup::Axis::horizontal;
        grid->constraint = GridLayoutGroup::Constraint::fixedColumnCount;
    }
    grid->constraintCount = 1;
    const float c = horizontalList ? cellSizeX : cellSizeY;
    halfSnapDistance = (c + spacing) * 0.5f;

    snapPositions.clear();
    elements.clear();
    for (GameObject* child : gameObject().children()) elements.emplace_back(child);
    const int n = static_cast<int>(elements.size());
    if (n < 2) LogWarning("ScrollRectSnapController on \"" + gameObject().Path() + "\": a carousel needs two elements or more");
    const float length = spacing * static_cast<float>(n - 1) + c * static_cast<float>(n);
    const float first = length * 0.5f - c * 0.5f;
    // The list opens on element 0: a row at S(0), a column at S(n - 1) =
    // -S(0). (Placed further out, the view's spring-back would hand it to
    // whichever slot it passed when the speed fell.)
    Vec3 at = gameObject().localPosition();
    if (horizontalList) {
        rect->sizeDelta = {length, cellSizeY};
        at.x = first;
        view->contentSize = {length, cellSizeY};
    } else {
        rect->sizeDelta = {cellSizeX, length};
        at.y = -first;
        view->contentSize = {cellSizeX, length};
    }
    // Through the transform: the next layout takes a moved position over.
    gameObject().SetLocalPosition(at);
    float s = first;
    for (int k = 0; k < n; ++k) {
        snapPositions.push_back(s);
        SetElementScale(k, k == 0 ? focusedElementScale : unfocusedElementsScale);
        s -= c + spacing;
    }
}

float ScrollRectSnapController::AxisPosition() const {
    const Vec3 p = gameObject().localPosition();
    return horizontalList ? p.x : p.y;
}

int ScrollRectSnapController::SlotAt(float p) const {
    const float t = halfSnapDistance;
    for (int a = 0; a < Count(); ++a) {
        const float sa = snapPositions[static_cast<std::size_t>(a)];
        if (sa - t - 1 < p && p <= sa + t) return a;
    }
    return -1;
}

void ScrollRectSnapController::SetCurrentElement() {
    if (int a = SlotAt(AxisPosition()); a >= 0) currentElement = ElementOfSlot(a);
}

void ScrollRectSnapController::SetLerpPositionToClosestSnapPoint() {
    const int a = SlotAt(AxisPosition());
    if (a < 0) return;
    const float sa = snapPositions[static_cast<std::size_t>(a)];
    newLerpPosition = horizontalList ? Vec3{sa, 0, 0} : Vec3{0, sa, 0};
    lerping = true;
    currentElement = ElementOfSlot(a);
}

void ScrollRectSnapController::StepTo(int element) {
    currentElement = element;
    buttonPressed = true;
    const Vec3 p = gameObject().localPosition();
    // The element's slot: the same index in a row, counted from the far end in a column.
    const float target = snapPositions[static_cast<std::size_t>(ElementOfSlot(element))];
    newLerpPosition = horizontalList ? Vec3{target, p.y, 0} : Vec3{p.x, target, 0};
    lerping = true;
    StartCoroutine(ButtonPressed());
}

void ScrollRectSnapController::BackwardButtonPressed() {
    if (currentElement <= 0 || buttonPressed || Count() == 0) return;
    StepTo(currentElement - 1);
}

void ScrollRectSnapController::ForwardButtonPressed() {
    if (currentElement >= Count() - 1 || buttonPressed) return;
    StepTo(currentElement + 1);
}

Task ScrollRectSnapController::ButtonPressed() {
    co_await WaitSeconds(kButtonPressedSec, Clock::real);
    buttonPressed = false;
}

namespace {
void SetArrow(GameObject* button, float alpha, bool interactable) {
    if (!button) return;
    if (auto* img = button->GetComponent<Image>()) img->color = {1, 1, 1, alpha};
    if (auto* b = button->GetComponent<Button>()) b->interactable = interactable;
}
}  // namespace

void ScrollRectSnapController::SetButtonActive(GameObject* button) { SetArrow(button, 1.0f, true); }
void ScrollRectSnapController::SetButtonInactive(GameObject* button) { SetArrow(button, 0.3f, false); }

void ScrollRectSnapController::SetElementScale(int k, float s) {
    if (k < 0 || k >= static_cast<int>(elements.size())) return;
    if (GameObject* e = elements[static_cast<std::size_t>(k)].Get()) e->SetLocalScale({s, s, 1});
}

void ScrollRectSnapController::ScaleElements() {
    const int n = Count();
    const int c = std::clamp(currentElement, 0, n - 1);
    const float t2 = 2 * halfSnapDistance;
    const float f = focusedElementScale, u = unfocusedElementsScale;
    const Vec3 p = gameObject().localPosition();
    const float sc = snapPositions[static_cast<std::size_t>(c)];
    const float e = horizontalList ? sc - p.x : sc + p.y;
    for (int k = std::max(0, c - 1); k <= std::min(n - 1, c + 1); ++k) {
        float s = std::fabs(std::fabs(e + static_cast<float>(c - k) * t2) * (f - u) / std::fabs(t2) - f);
        SetElementScale(k, std::max(u, s));
    }
}

void ScrollRectSnapController::Update() {
    ScrollRect* view = View();
    if (Count() == 0 || !view) return;
    // The view moves the content by screen pixels; a canvas unit is a
    // 1080th of the screen's height, whatever the window's size now.
    view->pixelsPerUnit = engine().renderer().screenSize().y / 1080.0f;
    const Input& input = engine().input();
    if ((input.PointerWentDown(0) || input.PointerHeld(0)) && !buttonPressed) {
        holdingRect = true;
        SetCurrentElement();
        newLerpPosition = gameObject().localPosition();
    }
    if (input.PointerWentUp(0)) holdingRect = false;
    const float speed = horizontalList ? view->velocity.x : view->velocity.y;
    if (!lerping && !holdingRect && std::fabs(speed) < kSnapSpeed) SetLerpPositionToClosestSnapPoint();
    else SetCurrentElement();

    ScaleElements();

    if (lerping) {
        const Vec3 from = gameObject().localPosition();
        Vec3 to = from + (newLerpPosition - from) * std::clamp(lerpingSpeed, 0.0f, 1.0f);
        gameObject().SetLocalPosition(to);
        if ((newLerpPosition - to).Length() < 1) {
            gameObject().SetLocalPosition(newLerpPosition);
            view->velocity = {};
            lerping = false;
            for (int k = 0; k < static_cast<int>(elements.size()); ++k)
                if (k != currentElement) SetElementScale(k, unfocusedElementsScale);
        }
    }

    const float p = AxisPosition();
    const int n = Count();
    const bool towardsLast = p > snapPositions[static_cast<std::size_t>(n - 1)] + spacing * 0.5f;
    const bool towardsFirst = p < snapPositions[0] - spacing * 0.5f;
    // A row's forward arrow moves towards its last slot; a column counts its elements from the far end.
    GameObject* lastWard = horizontalList ? forwardButton.Get() : backwardButton.Get();
    GameObject* firstWard = horizontalList ? backwardButton.Get() : forwardButton.Get();
    if (towardsLast) SetButtonActive(lastWard);
    else SetButtonInactive(lastWard);
    if (towardsFirst) SetButtonActive(firstWard);
    else SetButtonInactive(firstWard);
}

}  // namespace tidy
