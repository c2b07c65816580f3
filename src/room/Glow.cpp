#include "room/Glow.h"

#include <cmath>
#include <numbers>

#include "state/PlayOptions.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo Glow::Table() {
    return MakeType<Glow>("Glow", Field("imgGlow", &Glow::imgGlow),
                          Field("ActiveItem", &Glow::activeItem), Seq("Pulse", &Glow::Pulse));
}

float Glow::PulseScale(double sinceStartSec) {
    const double phase = std::fmod(sinceStartSec, kPulsePeriodSec) / kPulsePeriodSec;
    const double rise = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);  // 0 -> 1 -> 0
    return static_cast<float>(kPulseMinScale + (kPulseMaxScale - kPulseMinScale) * rise);
}

void Glow::Start() { imgGlow = Handle<Image>(GetComponent<Image>()); }

void Glow::LateUpdate() {
    Image* img = imgGlow.Get();
    if (!img) return;
    GameObject* item = activeItem.Get();
    if (!item || item->destroyed()) {
        img->SetEnabled(false);
        decidedFor_ = {};
        ShowRing(false);
        return;
    }
    img->SetEnabled(true);
    gameObject().SetPosition(item->position());
    if (decidedFor_.Get() != item) {
        decidedFor_ = item->handle();
        ringWanted_ = PlayOptions::Current(engine()).clearCues;
    }
    ShowRing(ringWanted_);
}

GameObject* Glow::Ring() {
    if (GameObject* ring = ring_.Get()) return ring;
    SpriteRef picture = engine().resources().LoadSprite(kRingSprite);
    if (!picture) return nullptr;  // the loader said which file is missing
    GameObject* ring = engine().CreateObject(kRingName);
    ring->SetParent(&gameObject(), false);
    auto* rect = ring->AddComponent<RectTransform>();
    rect->sizeDelta = {kRingSizeUnits, kRingSizeUnits};
    auto* img = ring->AddComponent<Image>();
    img->sprite = picture;
    img->raycastTarget = false;
    ring->SetActive(false);
    ring_ = ring->handle();
    return ring;
}

void Glow::ShowRing(bool on) {
    GameObject* ring = on ? Ring() : ring_.Get();
    if (!ring || ring->activeSelf() == on) return;
    ring->SetActive(on);
    if (on) pulse_ = StartCoroutine(Pulse());
    else pulse_.Stop();
}

Task Glow::Pulse() {
    double sinceStartSec = 0;
    for (;;) {
        if (GameObject* ring = ring_.Get()) {
            const float s = PulseScale(sinceStartSec);
            ring->SetLocalScale({s, s, 1});
        }
        co_await WaitNextFrame();
        sinceStartSec += engine().time().deltaTime;
    }
}

}  // namespace tidy
