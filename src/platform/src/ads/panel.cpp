// The simulated networks' advert panel, built from UI objects.

#include "tidy/ads/panel.h"

#include <cmath>

#include "tidy/button.h"
#include "tidy/ui.h"

namespace tidy::ads {
namespace {

// A child filling the part [min, max] of its parent (fractions).
GameObject* Box(Engine& engine, GameObject* parent, const std::string& name, Vec2 min, Vec2 max) {
    GameObject* obj = engine.CreateObject(name);
    obj->SetParent(parent, false);
    auto* rect = obj->AddComponent<RectTransform>();
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->sizeDelta = {0, 0};
    return obj;
}

Image* Fill(GameObject* obj, Color color) {
    auto* img = obj->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* Label(GameObject* obj, const std::string& text, float size) {
    auto* t = obj->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::middleCenter;
    return t;
}

// A button whose click calls fn on the networks while they live.
GameObject* PanelButton(Engine& engine, GameObject* parent, const std::string& name, const std::string& caption,
                        Vec2 min, Vec2 max, Handle<AdNetworks> nets, void (AdNetworks::*fn)()) {
    GameObject* obj = Box(engine, parent, name, min, max);
    Fill(obj, {0.2f, 0.2f, 0.2f, 0.9f});
    obj->AddComponent<Button>()->AddListener([nets, fn] {
        if (AdNetworks* n = nets.Get()) (n->*fn)();
    });
    Label(Box(engine, obj, "Text", {0, 0}, {1, 1}), caption, 40);
    return obj;
}

}  // namespace

AdPanel::~AdPanel() { Close(); }

void AdPanel::Open(const AdPanelState& state) {
    Close();
    AdNetworks* nets = networks_.Get();
    if (!nets) return;
    Engine& engine = nets->engine();
    GameObject* root = engine.CreateObject("AdvertPanel");
    root->DontDestroyOnLoad();  // a scene load under an advert must not take it away
    auto* canvas = root->AddComponent<Canvas>();
    const auto& layers = engine.sortingLayers();
    canvas->sortingLayerName = engine.SortingLayerIndex(kSortingLayer) >= 0 ? kSortingLayer : layers.back();
    canvas->sortingOrder = 32000;
    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = true;

    // The backdrop takes every touch that misses the buttons.
    Fill(Box(engine, root, "Backdrop", {0, 0}, {1, 1}), {0.05f, 0.05f, 0.1f, 0.96f});
    Label(Box(engine, root, "Title", {0.2f, 0.8f}, {0.8f, 0.95f}), "Advertisement", 72);
    countdown_ = Label(Box(engine, root, "Countdown", {0.4f, 0.45f}, {0.6f, 0.6f}), "", 96);
    closeButton_ = PanelButton(engine, root, "Close", "X", {0.92f, 0.88f}, {0.98f, 0.98f}, networks_,
                               &AdNetworks::PressClose);
    if (state.rewardedVideo) {
        GameObject* bar = Box(engine, root, "Progress", {0.15f, 0.2f}, {0.85f, 0.24f});
        Fill(bar, {0.3f, 0.3f, 0.3f, 1});
        Image* fill = Fill(Box(engine, bar, "Fill", {0, 0}, {1, 1}), {0.95f, 0.75f, 0.2f, 1});
        fill->fillMethod = FillMethod::horizontal;
        progressFill_ = fill;
        PanelButton(engine, root, "Skip", "Skip", {0.8f, 0.05f}, {0.95f, 0.13f}, networks_, &AdNetworks::PressSkip);
    }
    root_ = root;
    Refresh(state);
}

void AdPanel::Refresh(const AdPanelState& state) {
    // The slack keeps a whole second whole although frame times add up sixtieths.
    if (Text* t = countdown_.Get()) t->text = std::to_string(static_cast<int>(std::ceil(state.remainingSec - 1e-6)));
    if (Image* f = progressFill_.Get()) f->fillAmount = state.progress;
    // A video is closed only once watched; before that the skip button ends it.
    if (GameObject* c = closeButton_.Get()) c->SetActive(!state.rewardedVideo || state.ended);
}

void AdPanel::Close() {
    if (GameObject* root = root_.Get()) root->engine().Destroy(root);
    root_ = {};
    countdown_ = {};
    progressFill_ = {};
    closeButton_ = {};
}

}  // namespace tidy::ads
