#pragma once
// A settings panel with a sound and a music switch. Each switch shows an
// "off" mark while it is off (an image the scene lays out hidden and wires
// into soundMark / musicMark), flips the sound manager's switch when its
// button is pressed, and both switches are saved together.

#include "tidy/engine.h"
#include "tidy/ui.h"

namespace tidy {

class SoundSettings : public Behaviour<SoundSettings> {
public:
    static TypeInfo Table();

    Handle<Image> soundMark;  // the sound row's "off" mark, wired by the scene
    Handle<Image> musicMark;  // the music row's

    // Reports a mark the scene left unwired, then runs InitialiseSoundSettings.
    void Start() override;
    // Shows or hides both marks after the switches as they are (a screen's
    // sound button may have switched the sound since the panel was last up).
    void OnEnable() override;
    // Another instance saved: the marks of an open panel follow its switches.
    void OnSettingsChangedOutside() override;

    // With "SoundOn" stored, loads both switches ("MusicOn" defaults to 0);
    // without it both keep their values. Shows the mark of each switch
    // that is off; marks of switches that are on are left as they are.
    void InitialiseSoundSettings();
    // Flips the sound switch through the sound manager (anything but 1 counts
    // as off, so it becomes 1; the manager mutes or unmutes every source),
    // shows or hides its mark, stores both switches and saves.
    void SoundOnOff();
    // The same for SoundSwitches::musicOn() and its mark; music that plays is
    // also stopped when the switch goes off and started when it comes on.
    void MusicOnOff();

private:
    struct Switch;
    // SoundOnOff or MusicOnOff, after the switch's row in the .cpp.
    void Flip(const Switch& row);
    // Shows or hides a mark (nothing when the scene wired none: said at Start).
    static void ShowMark(const Handle<Image>& mark, bool visible);
    void Store();
};

}  // namespace tidy
