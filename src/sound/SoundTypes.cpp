#include "sound/SoundTypes.h"

#include "sound/SoundManager.h"
#include "sound/SoundSettings.h"
#include "tidy/engine.h"

namespace tidy {

void RegisterSoundTypes(Engine& engine) {
    engine.RegisterTypes<SoundManager, SoundSettings>();
}

}  // namespace tidy
