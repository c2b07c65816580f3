#include "game/AnchorLabels.h"

#include "tidy/ui.h"

namespace tidy {

TypeInfo AnchorLabels::Table() {
    return MakeType<AnchorLabels>("AnchorLabels", Field("room", &AnchorLabels::room));
}

void AnchorLabels::Start() {
    GameObject* container = engine().Find("ImageBG/Room" + std::to_string(room));
    if (!container) return;
    GameObject* canvasObj = engine().CreateObject("AnchorLabelCanvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 100;
    for (GameObject* anchor : container->children()) {
        if (anchor->tag() != "ANCHOR") continue;
        GameObject* label = engine().CreateObject("Label_" + anchor->name());
        label->SetParent(canvasObj, false);
        auto* rt = label->AddComponent<RectTransform>();
        rt->sizeDelta = {90, 40};
        auto* t = label->AddComponent<Text>();
        t->text = anchor->name();
        t->fontSize = 30;
        t->alignment = TextAnchor::middleCenter;
        // Start anchors in white, end anchors in yellow.
        t->color = anchor->name()[0] == 'E' ? Color{1, 0.9f, 0.2f, 1} : Color{1, 1, 1, 1};
        labels_.push_back({Handle<GameObject>(anchor), Handle<GameObject>(label)});
    }
    LateUpdate();
}

void AnchorLabels::LateUpdate() {
    for (auto& l : labels_)
        if (GameObject* a = l.anchor.Get())
            if (GameObject* t = l.label.Get()) t->SetPosition(a->position());
}

}  // namespace tidy
