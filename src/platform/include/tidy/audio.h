#pragma once
// Audio: sources with a clip, volume, loop and mute, mixed through
// SDL2_mixer.
//
// Time: a source's playing state follows the engine's unscaled clock, not
// the sound card. A one-shot reads as playing for exactly its clip's length
// of engine time (the virtual clock in headless runs), then the audio
// system halts its mixer channel. The mixer channel is kept in step with
// every change (play, stop, volume, mute) at the moment it is made.
//
// Devices: headless engines use SDL's dummy driver unless SDL_AUDIODRIVER
// already names one (a test may ask for "disk"). When the device cannot be
// opened the system tries the dummy driver, and when that fails too it runs
// silent after one log line; sources still keep time on the clock.
//
// On the dummy driver nothing is heard, so a clip's length is only read from
// its file's headers, once per process (see ClipLengthSec), and no mixer
// channel is used. Music (long looping clips) is streamed, never decoded
// whole.

#include <string>
#include <vector>

#include "tidy/handle.h"
#include "tidy/object.h"
#include "tidy/resources.h"
#include "tidy/system.h"

struct _Mix_Music;

namespace tidy {

class Engine;
class AudioSource;

// Opens the mixer (44100 Hz stereo) on the first driver of the list that
// works; "" stands for the environment's or SDL's own choice. Returns the
// driver in use, or "" with each failure listed in error. Used by
// AudioSystem; open to tests of the fallback.
std::string OpenMixer(const std::vector<std::string>& drivers, std::string& error);

class AudioSystem : public EngineSystem {
public:
    // Opens the device (see above). Never fails: a missing device is one log
    // line and a silent system.
    explicit AudioSystem(Engine& engine);
    // Halts every channel, frees every decoded clip, closes the device.
    ~AudioSystem();

    // Frame hook: ends one-shots whose length has passed on the clock.
    void Update();
    // A device (real, disk or dummy) is open.
    bool deviceOpen() const { return deviceOpen_; }
    // Sounds reach a mixer channel (a device is open and it is not the
    // dummy driver).
    bool mixing() const { return mixing_; }
    // Name of the SDL audio driver in use, "" when silent.
    const std::string& driverName() const { return driver_; }
    // While silenced (the program in the background) every channel and the
    // music stand where they are and sounds started meanwhile start held;
    // all go on when it ends. Sources keep their state: to the game the
    // sound plays on.
    void SetSilenced(bool silenced);
    bool silenced() const { return silenced_; }

    // Length of a clip in seconds, read from the file (decoded only when its
    // headers do not tell) when nothing knows it yet; 0 when it cannot be
    // read (after one log line per clip).
    double ClipLengthSec(const AudioClip& clip);

    // ---- used by AudioSource
    // Starts clip on a free channel at volume 0..1; -1 when nothing mixes
    // (silent, dummy driver, undecodable clip or no free channel).
    int StartChannel(const AudioClipRef& clip, bool loop, float volume);
    // Halts a channel returned by StartChannel and frees it for reuse.
    void StopChannel(int channel);
    // Sets a channel's volume, 0..1.
    void SetChannelVolume(int channel, float volume);
    // Sources whose one-shot must be ended by Update.
    void Track(AudioSource& source);

    // Channels allocated on the mixer.
    static constexpr int kChannels = 32;
    // A looping clip at least this long (music) is streamed from its file on
    // the mixer's music stream, channel number kMusicChannel, when that is
    // free; shorter clips are decoded once and kept.
    static constexpr double kStreamFromSec = 10.0;
    static constexpr int kMusicChannel = kChannels;

private:
    bool Open();
    bool Decode(const AudioClipRef& clip);

    bool deviceOpen_ = false;
    bool mixing_ = false;
    bool silenced_ = false;
    std::string driver_;
    std::vector<bool> channelInUse_;
    ::_Mix_Music* music_ = nullptr;     // the streamed clip, when one plays
    std::vector<AudioClipRef> decoded_;       // clips whose chunk this system owns
    std::vector<Handle<AudioSource>> playing_;  // tracked sources, may hold dead handles
};

// A sound emitter on a scene object. Plays its clip on the engine's clock
// (see AudioSystem). Stops when its object is deactivated or destroyed.
class AudioSource : public Behaviour<AudioSource> {
public:
    static TypeInfo Table();

    AudioClipRef clip;       // null: Play does nothing
    float volume = 1;        // 0..1
    bool loop = false;
    bool mute = false;       // keeps playing at volume 0
    bool playOnAwake = false;  // plays when the object becomes active
    float pitch = 1;         // kept for scene data; not applied

    // Plays the clip from its start; restarts it when it is playing. A clip
    // whose file is still on its way (see packages.h) starts when the file
    // is there, unless Stop comes first; until then isPlaying is false.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Position in the clip in seconds (0 when not playing).
    double time() const;
    // Applies volume and mute to the playing channel; call after changing
    // either field directly. SetVolume/SetMute do it themselves.
    void ApplyVolume();
    void SetVolume(float v);
    void SetMute(bool m);
    // Mixer channel in use (AudioSystem::kMusicChannel when streamed), -1
    // when none (silent or not playing).
    int channel() const { return channel_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    // Ends the play when its length has passed; true while still playing.
    bool Poll();
    double Now() const;

    bool playing_ = false;
    bool waitingForFile_ = false;  // Play came before the clip's file
    bool loopAtPlay_ = false;     // loop is read when Play starts the clip
    float appliedVolume_ = -1;    // last volume given to the channel
    double startSec_ = 0;   // unscaled engine time of the last Play
    double lengthSec_ = 0;  // of the clip being played
    int channel_ = -1;
};

}  // namespace tidy
