#include "sound/SoundManager.h"

#include "tidy/audio.h"

namespace tidy {

std::int32_t SoundManager::musicOn = 1;
std::int32_t SoundManager::soundOn = 1;
bool SoundManager::forceTurnOff = false;
Handle<SoundManager> SoundManager::instance;

const TypeInfo& SoundManager::StaticType() {
    static const TypeInfo info = MakeType<SoundManager>(
        "SoundManager", Field("buttonClick", &SoundManager::buttonClick), Field("menuMusic", &SoundManager::menuMusic),
        Field("gameplayMusic", &SoundManager::gameplayMusic), Field("toolClick", &SoundManager::toolClick),
        Field("taskCompleted", &SoundManager::taskCompleted), Field("error", &SoundManager::error),
        Field("timeCountdown", &SoundManager::timeCountdown), Field("levelCleared", &SoundManager::levelCleared),
        Field("levelFailed", &SoundManager::levelFailed), Field("popup", &SoundManager::popup),
        Op("SetSound", &SoundManager::SetSound), Op("MuteAllSounds", &SoundManager::MuteAllSounds),
        Op("UnmuteAllSounds", &SoundManager::UnmuteAllSounds), Op("Play_ButtonClick", &SoundManager::Play_ButtonClick),
        Op("Play_ToolClick", &SoundManager::Play_ToolClick), Op("Play_Error", &SoundManager::Play_Error),
        Op("Play_TaskCompleted", &SoundManager::Play_TaskCompleted),
        Op("Play_TimeCountdown", &SoundManager::Play_TimeCountdown),
        Op("Stop_TimeCountdown", &SoundManager::Stop_TimeCountdown), Op("Play_PopUp", &SoundManager::Play_PopUp),
        Op("Play_GameplayMusic", &SoundManager::Play_GameplayMusic),
        Op("Stop_GameplayMusic", &SoundManager::Stop_GameplayMusic), Op("Play_MenuMusic", &SoundManager::Play_MenuMusic),
        Op("Stop_MenuMusic", &SoundManager::Stop_MenuMusic), Static("musicOn", &musicOn), Static("soundOn", &soundOn),
        Static("forceTurnOff", &forceTurnOff));
    return info;
}

// The operations are filled in with the sound work; until then they are
// silent so callers can already use them.
SoundManager* SoundManager::Instance(Engine& engine) {
    if (!instance) instance = Handle<SoundManager>(engine.FindObjectOfType<SoundManager>());
    return instance.Get();
}
void SoundManager::SetSound(bool) {}
void SoundManager::MuteAllSounds() {}
void SoundManager::UnmuteAllSounds() {}
void SoundManager::Play_ButtonClick() {}
void SoundManager::Play_ToolClick() {}
void SoundManager::Play_Error() {}
void SoundManager::Play_TaskCompleted() {}
void SoundManager::Play_TimeCountdown() {}
void SoundManager::Stop_TimeCountdown() {}
void SoundManager::Play_PopUp(float) {}
void SoundManager::Play_GameplayMusic() {}
void SoundManager::Stop_GameplayMusic() {}
void SoundManager::Play_MenuMusic() {}
void SoundManager::Stop_MenuMusic() {}

}  // namespace tidy
