#pragma once
// A row of page dots under a carousel: one dot per page (the children of its
// object, each with an Image), the dot of the page in focus drawn in
// `currentColor` and a little larger, the others in `otherColor`. It follows
// the carousel's current element, whether the page came by a swipe or an
// arrow.

#include "tidy/engine.h"
#include "tidy/math.h"

namespace tidy {

class ScrollRectSnapController;

class PageDots : public Behaviour<PageDots> {
public:
    static TypeInfo Table();

    Handle<ScrollRectSnapController> carousel;  // the pages the dots stand for (scene data)
    Color currentColor{0.33f, 0.22f, 0.3f, 0.9f};
    Color otherColor{0.33f, 0.22f, 0.3f, 0.25f};
    static constexpr float kCurrentScale = 1.3f;

    void Start() override;
    void LateUpdate() override;

    // The page the dots show, 0-based; -1 before the first frame.
    int shownPage() const { return shown_; }

private:
    void Show(int page);
    int shown_ = -1;
};

}  // namespace tidy
