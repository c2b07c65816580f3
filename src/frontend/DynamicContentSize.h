#pragma once
// Lays the children of a list's content rectangle out in one column (or
// row) with equal spacing and sizes the content to hold exactly them: the
// layout step for lists filled at run time.

#include "tidy/engine.h"

namespace tidy {

class DynamicContentSize : public Behaviour<DynamicContentSize> {
public:
    static TypeInfo Table();

    bool isVertical = true;   // a column from top to bottom; false: a row from right to left
    float itemSpacing = 10;   // canvas units between children and at both ends
    float itemSize = 0;       // length of one child, taken from the first child at each layout

    // Lays the content out at the end of this frame, once children added in
    // it exist.
    void SetSizeAndChildren();
    Task WaitAndDoWork();
    // The layout itself, now.
    void Layout();
};

}  // namespace tidy
