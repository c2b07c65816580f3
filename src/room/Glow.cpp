#include "room/Glow.h"

#include "tidy/ui.h"

namespace tidy {

const TypeInfo& Glow::StaticType() {
    static const TypeInfo info =
        MakeType<Glow>("Glow", Field("imgGlow", &Glow::imgGlow),
                       Field("ActiveItem", &Glow::ActiveItem));
    return info;
}

void Glow::Start() { imgGlow = Handle<Image>(GetComponent<Image>()); }

void Glow::LateUpdate() {
    Image* img = imgGlow.Get();
    if (!img) return;
    GameObject* item = ActiveItem.Get();
    if (!item || item->destroyed()) {
        img->SetEnabled(false);
        return;
    }
    img->SetEnabled(true);
    gameObject().SetPosition(item->position());
}

}  // namespace tidy
