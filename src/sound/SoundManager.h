#pragma once
// The one place that plays sound: one audio source per sound on the
// manager's children, one operation per sound, and the sound and music
// switches. The manager lives in the start-up scene and survives every
// scene load, so a sound asked for just before a load still plays.

#include <cstdint>

#include "tidy/engine.h"

namespace tidy {

class AudioSource;

class SoundManager : public Behaviour<SoundManager> {
public:
    static TypeInfo Table();

    Handle<AudioSource> buttonClick, menuMusic, gameplayMusic, toolClick, taskCompleted, error, timeCountdown, levelCleared,
        levelFailed, popup;

    // Volume taken off per frame by StopGameplayMusic's fade (1.0 -> silent
    // in about 200 frames).
    static constexpr float kMusicFadeStepPerFrame = 0.005f;
    // Delays of the pop-up sound: opening and closing animations.
    static constexpr float kPopUpOpenDelaySec = 0.05f;
    static constexpr float kPopUpCloseDelaySec = 0.4f;

    // The shared instance: the cached manager while it lives, else the first
    // active one in the loaded scenes; null when there is none (a scene run
    // on its own without the start-up scene). Never creates one.
    static SoundManager* Instance(Engine& engine);

    // Keeps the object across loads, applies the stored "SoundOn" (writing 1
    // on a first run), starts the gameplay music, keeps the screen awake.
    void Start() override;

    // Stores "SoundOn" (1 or 0), unmutes or mutes every child, sets soundOn.
    void SetSound(bool enabled);
    // Sets the music switch: music that plays stops (fading) when it goes
    // off, the gameplay music starts when it comes on. Stores nothing.
    void SwitchMusic(bool on);
    // Takes both switches from the store as it reads now ("SoundOn",
    // "MusicOn", each only when stored) and applies them; a switch that is
    // already so is left alone, so calling it again does nothing.
    void ApplyStoredSwitches();
    // Another instance saved: its switches hold here too.
    void OnSettingsChangedOutside() override { ApplyStoredSwitches(); }
    // The audio source of every direct child, music included.
    void MuteAllSounds();
    void UnmuteAllSounds();

    // Effects: play from the start when the source has a clip and soundOn is 1.
    void PlayButtonClick();
    void PlayToolClick();  // not restarted while still playing
    void PlayError();
    void PlayTaskCompleted();
    void PlayTimeCountdown();
    void StopTimeCountdown();  // stops whether or not a clip is set
    // The pop-up sound after delaySec (soundOn tested now, not then).
    void PlayPopUp(float delaySec);

    // Music: act only while musicOn is 1.
    void PlayGameplayMusic();  // does not restart music that plays
    void StopGameplayMusic();  // fades out over frames, then stops
    void PlayMenuMusic();
    void StopMenuMusic();

    // Timed sequences, started by call (two arguments each).
    // Waits delaySec, then plays the source from its start.
    Task PlayClip(Handle<AudioSource> source, float delaySec);
    // Lowers the volume by volumeStepPerFrame each frame; at exactly 0 stops
    // the source and gives it back the volume it had when the fade began.
    Task FadeOut(Handle<AudioSource> source, float volumeStepPerFrame);

private:
    TaskHandle musicFade_;  // the gameplay music's fade, while it runs
    void SetChildrenMute(bool mute);
    // Plays an effect source when it has a clip and the sound switch is on.
    void PlayEffect(const Handle<AudioSource>& source);
};

}  // namespace tidy
