#include "sound/SoundSettings.h"

#include <cstdint>

#include "sound/SoundManager.h"
#include "tidy/settings.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/SceneWiring.h"
#include "state/StoreKeys.h"

namespace tidy {

TypeInfo SoundSettings::Table() {
    return MakeType<SoundSettings>(
        "SoundSettings", Field("soundMark", &SoundSettings::soundMark), Field("musicMark", &SoundSettings::musicMark),
        Op("InitialiseSoundSettings", &SoundSettings::InitialiseSoundSettings),
        Op("SoundOnOff", &SoundSettings::SoundOnOff), Op("MusicOnOff", &SoundSettings::MusicOnOff));
}

void SoundSettings::Start() {
    ReportUnwired(*this, soundMark, musicMark);
    InitialiseSoundSettings();
}

void SoundSettings::OnEnable() {
    // The sound buttons of the screens switch the same sound: each time the
    // panel is shown its marks tell the switches as they are now.
    const SoundSwitches& switches = StateOf<SoundSwitches>(engine());
    ShowMark(soundMark, !switches.soundPlays());
    ShowMark(musicMark, !switches.musicPlays());
}

void SoundSettings::OnSettingsChangedOutside() {
    if (!IsActiveAndEnabled()) return;  // shown again, the panel reads them then
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->ApplyStoredSwitches();
    OnEnable();
}

void SoundSettings::ShowMark(const Handle<Image>& mark, bool visible) {
    if (Image* img = mark.Get()) img->SetEnabled(visible);
}

void SoundSettings::InitialiseSoundSettings() {
    const Settings& store = engine().settings();
    SoundSwitches& switches = StateOf<SoundSwitches>(engine());
    if (store.HasKey(store_keys::kSoundOn)) {
        // "MusicOn" is missing until the music was first switched: the
        // music plays then, so its switch stays as it is rather than
        // showing a playing tune as off.
        switches.SetMusic(store.GetInt(store_keys::kMusicOn, switches.musicOn()));
        switches.SetSound(store.GetInt(store_keys::kSoundOn, 0));
    }
    if (switches.soundOn() == 0) ShowMark(soundMark, true);
    if (switches.musicOn() == 0) ShowMark(musicMark, true);
}

void SoundSettings::Store() {
    Settings& store = engine().settings();
    const SoundSwitches& switches = StateOf<SoundSwitches>(engine());
    store.SetInt(store_keys::kSoundOn, switches.soundOn());
    store.SetInt(store_keys::kMusicOn, switches.musicOn());
    store.Save();
}

// One of the panel's two switches: how it is read, set and flipped, and its
// mark.
struct SoundSettings::Switch {
    bool (SoundSwitches::*plays)() const;
    void (SoundSwitches::*set)(std::int32_t on);
    // Through the sound manager, as the screens' sound buttons do, so that
    // the sources a sound button muted are heard again when this row switches
    // the sound on, and the music stops or starts: the row, the buttons and
    // the stored key are one switch.
    void (SoundManager::*flip)(bool on);
    Handle<Image> SoundSettings::*mark;
};

void SoundSettings::Flip(const Switch& row) {
    SoundSwitches& switches = StateOf<SoundSwitches>(engine());
    const bool off = (switches.*row.plays)();
    if (SoundManager* sound = SoundManager::Instance(engine())) (sound->*row.flip)(!off);
    else (switches.*row.set)(off ? 0 : 1);
    ShowMark(this->*row.mark, off);
    Store();
}

void SoundSettings::SoundOnOff() {
    Flip({&SoundSwitches::soundPlays, &SoundSwitches::SetSound, &SoundManager::SetSound, &SoundSettings::soundMark});
}

void SoundSettings::MusicOnOff() {
    Flip({&SoundSwitches::musicPlays, &SoundSwitches::SetMusic, &SoundManager::SwitchMusic, &SoundSettings::musicMark});
}

}  // namespace tidy
