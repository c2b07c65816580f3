#include "sound/SoundManager.h"

namespace tidy {

std::int32_t SoundManager::musicOn = 1;
std::int32_t SoundManager::soundOn = 1;
bool SoundManager::forceTurnOff = false;

const TypeInfo& SoundManager::StaticType() {
    static const TypeInfo info = MakeType<SoundManager>("SoundManager", Static("musicOn", &musicOn), Static("soundOn", &soundOn),
                                                        Static("forceTurnOff", &forceTurnOff));
    return info;
}

}  // namespace tidy
