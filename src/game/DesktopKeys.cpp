#include "game/DesktopKeys.h"

#include "tidy/device.h"
#include "tidy/input.h"
#include "tidy/log.h"

namespace tidy {

TypeInfo DesktopKeys::Table() {
    return MakeType<DesktopKeys>("DesktopKeys", Field("frameRate", &DesktopKeys::frameRate));
}

void DesktopKeys::Awake() { gameObject().DontDestroyOnLoad(); }

void DesktopKeys::Update() {
    Input& input = engine().input();
    if (input.KeyWentDown(keys::kF3)) ShowFrameRate(!frameRateShown());
    if (input.KeyWentDownWithCtrl(keys::kQ) && engine().device().desktop) {
        LogInfo("Ctrl+Q: quitting");
        engine().RequestQuit();
    }
}

void DesktopKeys::ShowFrameRate(bool show) {
    if (GameObject* counter = frameRate.Get()) counter->SetActive(show);
    else LogWarning("DesktopKeys: no frame-rate counter to show");
}

bool DesktopKeys::frameRateShown() const {
    const GameObject* counter = frameRate.Get();
    return counter && counter->activeSelf();
}

}  // namespace tidy
