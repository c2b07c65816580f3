#include "frontend/PageDots.h"

#include "frontend/ScrollRectSnapController.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo PageDots::Table() {
    return MakeType<PageDots>("PageDots", Field("carousel", &PageDots::carousel), Field("currentColor", &PageDots::currentColor),
                              Field("otherColor", &PageDots::otherColor));
}

void PageDots::Start() {
    if (!carousel) LogWarning("PageDots on \"" + gameObject().Path() + "\": no carousel; the dots stay as they are");
}

void PageDots::LateUpdate() {
    if (const ScrollRectSnapController* pages = carousel.Get(); pages && pages->currentElement != shown_)
        Show(pages->currentElement);
}

void PageDots::Show(int page) {
    shown_ = page;
    int i = 0;
    for (GameObject* dot : gameObject().children()) {
        const bool current = i++ == page;
        if (Image* img = dot->GetComponent<Image>()) img->color = current ? currentColor : otherColor;
        const float s = current ? kCurrentScale : 1.0f;
        dot->SetLocalScale({s, s, 1});
    }
}

}  // namespace tidy
