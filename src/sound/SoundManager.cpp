#include "sound/SoundManager.h"

#include <algorithm>

#include "tidy/audio.h"
#include "tidy/device.h"
#include "tidy/settings.h"
#include "state/GameState.h"
#include "state/StoreKeys.h"

namespace tidy {


TypeInfo SoundManager::Table() {
    return MakeType<SoundManager>(
        "SoundManager", Field("buttonClick", &SoundManager::buttonClick), Field("menuMusic", &SoundManager::menuMusic),
        Field("gameplayMusic", &SoundManager::gameplayMusic), Field("toolClick", &SoundManager::toolClick),
        Field("taskCompleted", &SoundManager::taskCompleted), Field("error", &SoundManager::error),
        Field("timeCountdown", &SoundManager::timeCountdown), Field("levelCleared", &SoundManager::levelCleared),
        Field("levelFailed", &SoundManager::levelFailed), Field("popup", &SoundManager::popup),
        Op("SetSound", &SoundManager::SetSound), Op("MuteAllSounds", &SoundManager::MuteAllSounds),
        Op("UnmuteAllSounds", &SoundManager::UnmuteAllSounds), Op("Play_ButtonClick", &SoundManager::PlayButtonClick),
        Op("Play_ToolClick", &SoundManager::PlayToolClick), Op("Play_Error", &SoundManager::PlayError),
        Op("Play_TaskCompleted", &SoundManager::PlayTaskCompleted),
        Op("Play_TimeCountdown", &SoundManager::PlayTimeCountdown),
        Op("Stop_TimeCountdown", &SoundManager::StopTimeCountdown), Op("Play_PopUp", &SoundManager::PlayPopUp),
        Op("Play_GameplayMusic", &SoundManager::PlayGameplayMusic),
        Op("Stop_GameplayMusic", &SoundManager::StopGameplayMusic), Op("Play_MenuMusic", &SoundManager::PlayMenuMusic),
        Op("Stop_MenuMusic", &SoundManager::StopMenuMusic), Static("musicOn", &SoundSwitches::musicOn),
        Static("soundOn", &SoundSwitches::soundOn),
        Static("forceTurnOff", &SoundSwitches::forceTurnOff));
}

SoundManager* SoundManager::Instance(Engine& engine) {
    Handle<SoundManager>& cached = StateOf<RunInstance<SoundManager>>(engine).instance;
    if (!cached) cached = engine.FindObjectOfType<SoundManager>();
    return cached.Get();
}

void SoundManager::Start() {
    gameObject().DontDestroyOnLoad();
    Settings& store = engine().settings();
    if (store.HasKey(store_keys::kSoundOn)) {
        StateOf<SoundSwitches>(engine()).SetSound(store.GetInt(store_keys::kSoundOn, 0));
        SetChildrenMute(StateOf<SoundSwitches>(engine()).soundOn() == 0);
    } else {
        SetSound(true);  // first run
    }
    // The music switch the player chose holds from the first frame of every
    // launch: the settings panel would otherwise read it only when it is
    // first opened, after the music had started. Without "MusicOn" (never
    // switched) the music stays on.
    if (store.HasKey(store_keys::kMusicOn)) StateOf<SoundSwitches>(engine()).SetMusic(store.GetInt(store_keys::kMusicOn, 1));
    // The music starts whatever the sound switch says; muted, it is heard the
    // moment sound is switched on again.
    PlayGameplayMusic();
    engine().device().SetSleepTimeout(Device::SleepTimeout::never);
}

void SoundManager::SetSound(bool enabled) {
    Settings& store = engine().settings();
    store.SetInt(store_keys::kSoundOn, enabled ? 1 : 0);
    store.Save();  // a switch the player flipped survives a crash
    SetChildrenMute(!enabled);
    StateOf<SoundSwitches>(engine()).SetSound(store.GetInt(store_keys::kSoundOn, 0));
}

void SoundManager::SwitchMusic(bool on) {
    // The music operations act only while the switch is on: stop before
    // switching off, start after switching on. A player switching music
    // off expects silence, not just no new tune.
    if (!on) {
        StopGameplayMusic();
        StopMenuMusic();
    }
    StateOf<SoundSwitches>(engine()).SetMusic(on ? 1 : 0);
    if (on) PlayGameplayMusic();
}

void SoundManager::ApplyStoredSwitches() {
    const Settings& store = engine().settings();
    SoundSwitches& switches = StateOf<SoundSwitches>(engine());
    if (store.HasKey(store_keys::kSoundOn)) {
        switches.SetSound(store.GetInt(store_keys::kSoundOn, 0));
        SetChildrenMute(switches.soundOn() == 0);
    }
    if (store.HasKey(store_keys::kMusicOn)) {
        const bool on = store.GetInt(store_keys::kMusicOn, 1) == 1;
        if (on != switches.musicPlays()) SwitchMusic(on);
    }
}

void SoundManager::MuteAllSounds() { SetChildrenMute(true); }
void SoundManager::UnmuteAllSounds() { SetChildrenMute(false); }

void SoundManager::SetChildrenMute(bool mute) {
    // By children, not by fields: whatever source the scene hangs under the
    // manager follows the switch.
    for (GameObject* child : gameObject().children())
        if (AudioSource* s = child->GetComponent<AudioSource>()) s->SetMute(mute);
}

void SoundManager::PlayEffect(const Handle<AudioSource>& source) {
    AudioSource* s = source.Get();
    if (s && s->clip && StateOf<SoundSwitches>(engine()).soundPlays()) s->Play();
}

void SoundManager::PlayButtonClick() { PlayEffect(buttonClick); }
void SoundManager::PlayError() { PlayEffect(error); }
void SoundManager::PlayTaskCompleted() { PlayEffect(taskCompleted); }
void SoundManager::PlayTimeCountdown() { PlayEffect(timeCountdown); }

void SoundManager::PlayToolClick() {
    // Drags and taps come fast; a click still sounding is not cut off.
    AudioSource* s = toolClick.Get();
    if (s && !s->isPlaying()) PlayEffect(toolClick);
}

void SoundManager::StopTimeCountdown() {
    if (AudioSource* s = timeCountdown.Get()) s->Stop();
}

void SoundManager::PlayPopUp(float delaySec) {
    AudioSource* s = popup.Get();
    if (s && s->clip && StateOf<SoundSwitches>(engine()).soundPlays()) StartCoroutine(PlayClip(popup, delaySec));
}

void SoundManager::PlayGameplayMusic() {
    AudioSource* s = gameplayMusic.Get();
    if (s && s->clip && StateOf<SoundSwitches>(engine()).musicPlays() && !s->isPlaying()) s->Play();
}

void SoundManager::StopGameplayMusic() {
    AudioSource* s = gameplayMusic.Get();
    if (!s || !s->clip || !StateOf<SoundSwitches>(engine()).musicPlays()) return;
    // A second fade would take the half-faded volume as the one to restore
    // and leave the music quieter for good; the running fade will do.
    if (musicFade_.Running()) return;
    musicFade_ = StartCoroutine(FadeOut(gameplayMusic, kMusicFadeStepPerFrame));
}

void SoundManager::PlayMenuMusic() {
    AudioSource* s = menuMusic.Get();
    if (s && s->clip && StateOf<SoundSwitches>(engine()).musicPlays()) s->Play();
}

void SoundManager::StopMenuMusic() {
    AudioSource* s = menuMusic.Get();
    if (s && s->clip && StateOf<SoundSwitches>(engine()).musicPlays()) s->Stop();
}

Task SoundManager::PlayClip(Handle<AudioSource> source, float delaySec) {
    co_await WaitSeconds(delaySec, Clock::real);
    if (AudioSource* s = source.Get()) s->Play();
}

Task SoundManager::FadeOut(Handle<AudioSource> source, float volumeStepPerFrame) {
    AudioSource* s = source.Get();
    if (!s) co_return;
    const float originalVolume = s->volume;
    for (;;) {
        s = source.Get();
        if (!s) co_return;
        if (s->volume == 0.0f) {
            s->Stop();
            s->SetVolume(originalVolume);
            co_return;
        }
        s->SetVolume(std::max(0.0f, s->volume - volumeStepPerFrame));
        co_await WaitNextFrame();
    }
}

}  // namespace tidy
