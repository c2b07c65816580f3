/*
 * Sizes a content rectangle to its children and places them in one line along the chosen axis. A
 * request starts a coroutine that waits for the end of the frame and then runs the layout, which
 * can also be called directly. The first child sets the length for all of them, while the content
 * keeps its size across the axis.
 */
#include "frontend/DynamicContentSize.h"

#include "tidy/ui.h"

namespace tidy {

TypeInfo DynamicContentSize::Table() {
    return MakeType<DynamicContentSize>(
        "DynamicContentSize", Field("isVertical", &DynamicContentSize::isVertical),
        Field("itemSpacing", &DynamicContentSize::itemSpacing), Field("itemSize", &DynamicContentSize::itemSize),
        Op("SetSizeAndChildren", &DynamicContentSize::SetSizeAndChildren),
        Seq("WaitAndDoWork", &DynamicContentSize::WaitAndDoWork));
}

void DynamicContentSize::SetSizeAndChildren() { StartCoroutine(WaitAndDoWork()); }

Task DynamicContentSize::WaitAndDoWork() {
    co_await WaitEndOfFrame();
    Layout();
}

namespace {
// Gives a rectangle this size whatever its anchors: stretched anchors take
// part of their size from the parent.
void SetRectSize(RectTransform& rt, Vec2 size) {
    Vec2 parent = ParentRectOf(rt.gameObject()).size();
    Vec2 span = rt.anchorMax - rt.anchorMin;
    // With anchors spanning 0 to 1 of a parent 300 wide, a width of 340 needs a delta of 40.
    rt.sizeDelta = {size.x - span.x * parent.x, size.y - span.y * parent.y};
}
}  // namespace

void DynamicContentSize::Layout() {
    GameObject& content = gameObject();
    auto* rt = GetComponent<RectTransform>();
    const std::size_t n = content.childCount();
    if (!rt || n == 0) return;
    const Vec2 size = rt->rect().size();
    GameObject* first = content.child(0);
    first->SetLocalScale({1, 1, 1});
    auto* firstRect = first->GetComponent<RectTransform>();
    if (!firstRect) return;
    itemSize = isVertical ? firstRect->rect().height : firstRect->rect().width;
    const float count = static_cast<float>(n);
    // One gap more than children: 3 of 100 with spacing 10 give 300 + 40 = 340.
    const float length = itemSize * count + itemSpacing * (count + 1);
    SetRectSize(*rt, isVertical ? Vec2{size.x, length} : Vec2{length, size.y});
    // Starts at the positive end and steps down: for that 340 the positions are 110, 0 and -110.
    float p = length * 0.5f - itemSpacing - itemSize * 0.5f;
    for (GameObject* child : content.children()) {
        child->SetLocalScale({1, 1, 1});
        if (auto* crt = child->GetComponent<RectTransform>())
            SetRectSize(*crt, isVertical ? Vec2{size.x, itemSize} : Vec2{itemSize, size.y});
        child->SetLocalPosition(isVertical ? Vec3{0, p, 0} : Vec3{p, 0, 0});
        p -= itemSpacing + itemSize;
    }
}

}  // namespace tidy
