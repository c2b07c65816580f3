#include "frontend/RoomCard.h"

#include "state/SceneWiring.h"
#include "tidy/button.h"
#include "tidy/packages.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo RoomCard::Table() {
    return MakeType<RoomCard>("RoomCard", Field("lock", &RoomCard::lock), Field("lockIcon", &RoomCard::lockIcon),
                              Field("stars", &RoomCard::stars));
}

void RoomCard::Start() { ReportUnwired(*this, lock, lockIcon, stars); }

void RoomCard::Show(bool open, bool cleared, const SpriteRef& starOn, const SpriteRef& starOff) {
    if (Button* b = GetComponent<Button>()) b->interactable = open;
    if (Image* shade = lock.Get()) shade->gameObject().SetActive(!open);
    shownFraction_.reset();
    const SpriteRef& star = cleared ? starOn : starOff;
    if (!star) return;
    for (const Handle<Image>& h : stars)
        if (Image* img = h.Get()) img->sprite = star;
}

void RoomCard::ShowArrival(const PackageProgress& content) {
    Image* shade = lock.Get();
    const double fraction = content.Fraction();
    if (!shade || shownFraction_ == fraction) return;
    shownFraction_ = fraction;
    if (GameObject* icon = lockIcon.Get()) icon->SetActive(content.here);
    shade->gameObject().SetActive(!content.here);
    shade->fillMethod = FillMethod::horizontal;
    shade->fillOrigin = 1;
    shade->fillAmount = static_cast<float>(1.0 - fraction);
}

}  // namespace tidy
