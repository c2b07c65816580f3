#pragma once
// The one place that plays sound: one audio source per sound on the
// manager's children, one operation per sound, and the sound and music
// switches.

#include <cstdint>

#include "tidy/engine.h"

namespace tidy {

class AudioSource;

class SoundManager : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<AudioSource> buttonClick, menuMusic, gameplayMusic, toolClick, taskCompleted, error, timeCountdown, levelCleared,
        levelFailed, popup;

    static std::int32_t musicOn;  // 1 on, 0 off
    static std::int32_t soundOn;  // 1 on, 0 off
    static bool forceTurnOff;     // carried; nothing reads it

    // The shared instance: the cached manager, or the first active one in
    // the loaded scenes; null when there is none (callers then hear nothing).
    static SoundManager* Instance(Engine& engine);

    void SetSound(bool bEnabled);
    void MuteAllSounds();
    void UnmuteAllSounds();
    void Play_ButtonClick();
    void Play_ToolClick();
    void Play_Error();
    void Play_TaskCompleted();
    void Play_TimeCountdown();
    void Stop_TimeCountdown();
    void Play_PopUp(float time);
    void Play_GameplayMusic();
    void Stop_GameplayMusic();
    void Play_MenuMusic();
    void Stop_MenuMusic();

private:
    static Handle<SoundManager> instance;
};

}  // namespace tidy
