#include "tidy/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "tidy/engine.h"
#include "tidy/log.h"

#if defined(__unix__)
#include <unistd.h>
#endif

namespace tidy {

namespace {

// Sound libraries below SDL (ALSA's above all) write their own complaints
// straight to stderr while a device is probed: on a machine without sound
// that is a screenful of noise for one fact. While it lives this sends
// stderr to a scratch file; Release() gives stderr back and returns what
// was written, for the log.
class StderrCapture {
public:
    StderrCapture() {
#if defined(__unix__)
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(2) : -1;
        if (saved_ < 0 || ::dup2(fileno(file_), 2) < 0) Restore();
#endif
    }
    ~StderrCapture() { Release(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Release() {
        std::string text;
#if defined(__unix__)
        if (saved_ < 0) return text;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        std::rewind(file_);
        char buf[512];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) text.append(buf, n);
        Restore();
#endif
        return text;
    }

private:
#if defined(__unix__)
    void Restore() {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
#endif
};

constexpr int kRateHz = 44100;
constexpr const char* kDriverHint = "SDL_AUDIODRIVER";

// Clip lengths by file, shared by every engine of the process: lengths never
// change while a process runs, and many headless engines in one test run
// would otherwise decode the same music again and again.
std::map<std::string, double, std::less<>>& LengthCache() {
    static std::map<std::string, double, std::less<>> cache;
    return cache;
}

double ChunkLengthSec(const Mix_Chunk& chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
    int bytesPerSample = static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8;
    return static_cast<double>(chunk.alen) / (static_cast<double>(rate) * channels * bytesPerSample);
}

// Length of a WAV file read by SDL alone, for when no device is open.
double WavLengthSec(const std::string& file) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) return -1;
    SDL_FreeWAV(buf);
    int bytesPerSample = static_cast<int>(SDL_AUDIO_BITSIZE(wav.format)) / 8;
    if (wav.freq <= 0 || wav.channels == 0 || bytesPerSample <= 0) return -1;
    return static_cast<double>(len) / (static_cast<double>(wav.freq) * wav.channels * bytesPerSample);
}

int MixVolume(float volume01) { return static_cast<int>(std::lround(std::clamp(volume01, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// Opens the mixer on the first driver that works. An empty name means the
// environment's or SDL's own choice. Returns the driver in use, or "" with
// every failure listed in error.
std::string OpenMixer(const std::vector<std::string>& drivers, std::string& error) {
    for (const std::string& d : drivers) {
        // An override hint beats SDL_AUDIODRIVER without touching the
        // process environment; it is only read by the init below.
        if (!d.empty()) SDL_SetHintWithPriority(kDriverHint, d.c_str(), SDL_HINT_OVERRIDE);
        bool inited = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!d.empty()) SDL_ResetHint(kDriverHint);
        std::string name = d.empty() ? "default" : d;
        if (!inited) {
            error += (error.empty() ? "" : "; ") + name + ": " + SDL_GetError();
            continue;
        }
        const char* current = SDL_GetCurrentAudioDriver();
        std::string used = current ? current : name;
        // Nothing is mixed on the dummy driver, and closing it waits about
        // two buffer periods: a short buffer keeps engine start-up and
        // shut-down in tests quick.
        int bufferFrames = used == "dummy" ? 256 : 1024;
        if (Mix_OpenAudio(kRateHz, AUDIO_S16SYS, 2, bufferFrames) == 0) return used;
        error += (error.empty() ? "" : "; ") + name + ": " + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return {};
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem(Engine& engine) : EngineSystem(engine) { Open(); }

bool AudioSystem::Open() {
    std::vector<std::string> drivers;
    const char* env = SDL_getenv(kDriverHint);
    bool envNamesDriver = env && *env;
    // Headless runs must not depend on a sound card; a driver named in the
    // environment wins so that a test can record through "disk".
    if (engine_.headless() && !envNamesDriver) drivers = {"dummy"};
    else drivers = {"", "dummy"};
    std::string error;
    StderrCapture noise;
    driver_ = OpenMixer(drivers, error);
    if (std::string said = noise.Release(); !said.empty()) {
        while (!said.empty() && said.back() == '\n') said.pop_back();
        LogInfo("Audio: the sound libraries said:\n" + said);
    }
    deviceOpen_ = !driver_.empty();
    if (!deviceOpen_) {
        LogWarning("Audio: no device could be opened (" + error + "); running silent");
        return false;
    }
    if (!error.empty() && driver_ == "dummy") {
        // One line for the player; what each driver said is in the log.
        LogWarning("Audio: no sound device found; the game plays silently");
        LogInfo("Audio: " + error + "; using the dummy driver");
    } else if (!error.empty()) {
        LogWarning("Audio: " + error + "; using the " + driver_ + " driver");
    }
    mixing_ = driver_ != "dummy";
    Mix_AllocateChannels(kChannels);
    channelInUse_.assign(kChannels, false);
    return true;
}

AudioSystem::~AudioSystem() {
    // Sources normally die first (the engine destroys objects before its
    // services); any left only forget their channel.
    for (auto& h : playing_)
        if (AudioSource* s = h.Get()) {
            s->playing_ = false;
            s->channel_ = -1;
        }
    for (int ch = 0; ch < static_cast<int>(channelInUse_.size()); ++ch)
        if (channelInUse_[static_cast<std::size_t>(ch)]) Mix_HaltChannel(ch);
    StopChannel(kMusicChannel);
    for (const AudioClipRef& clip : decoded_) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk));
        clip->chunk = nullptr;
    }
    if (deviceOpen_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool AudioSystem::Decode(const AudioClipRef& clip) {
    if (clip->chunk) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(clip->file.c_str());
    if (!chunk) {
        LogWarning("Audio clip \"" + clip->path + "\" (" + clip->file + ") could not be decoded: " + Mix_GetError());
        clip->lengthSec = 0;
        LengthCache()[clip->file] = 0;
        return false;
    }
    clip->chunk = chunk;
    clip->lengthSec = ChunkLengthSec(*chunk);
    LengthCache()[clip->file] = clip->lengthSec;
    decoded_.push_back(clip);
    return true;
}

double AudioSystem::ClipLengthSec(const AudioClip& clip) {
    if (clip.lengthSec >= 0) return clip.lengthSec;
    auto& cache = LengthCache();
    if (auto it = cache.find(clip.file); it != cache.end()) return clip.lengthSec = it->second;
    double len = -1;
    if (deviceOpen_) {
        // Opened as a stream, the length comes from the file's headers
        // without decoding it (a minute of music is ~10 MB of samples).
        if (Mix_Music* music = Mix_LoadMUS(clip.file.c_str())) {
            len = Mix_MusicDuration(music);
            Mix_FreeMusic(music);
        }
        if (len < 0)
            if (Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str())) {
                len = ChunkLengthSec(*chunk);
                Mix_FreeChunk(chunk);
            }
    } else {
        len = WavLengthSec(clip.file);
    }
    if (len < 0) {
        LogWarning("Audio clip \"" + clip.path + "\" (" + clip.file + "): length unknown, it plays for 0 s");
        len = 0;
    }
    cache[clip.file] = len;
    return clip.lengthSec = len;
}

int AudioSystem::StartChannel(const AudioClipRef& clip, bool loop, float volume) {
    if (!mixing_ || !clip) return -1;
    if (loop && !music_ && ClipLengthSec(*clip) >= kStreamFromSec) {
        // Long looping clips (music) stream from the file through the
        // mixer's one music stream instead of being decoded whole.
        if (Mix_Music* m = Mix_LoadMUS(clip->file.c_str())) {
            Mix_VolumeMusic(MixVolume(volume));
            if (Mix_PlayMusic(m, -1) == 0) {
                music_ = m;
                if (silenced_) Mix_PauseMusic();
                return kMusicChannel;
            }
            Mix_FreeMusic(m);
        }
        LogWarning("Audio: \"" + clip->path + "\" could not be streamed (" + Mix_GetError() + "); decoding it");
    }
    if (!Decode(clip)) return -1;
    auto freeIt = std::find(channelInUse_.begin(), channelInUse_.end(), false);
    if (freeIt == channelInUse_.end()) {
        LogWarning("Audio: all " + std::to_string(kChannels) + " channels busy; \"" + clip->path + "\" is not heard");
        return -1;
    }
    int ch = static_cast<int>(freeIt - channelInUse_.begin());
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, static_cast<Mix_Chunk*>(clip->chunk), loop ? -1 : 0) < 0) {
        LogWarning("Audio: \"" + clip->path + "\" could not be played: " + Mix_GetError());
        return -1;
    }
    *freeIt = true;
    if (silenced_) Mix_Pause(ch);
    return ch;
}

void AudioSystem::SetSilenced(bool silenced) {
    if (silenced == silenced_) return;
    silenced_ = silenced;
    if (!mixing_) return;
    if (silenced) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void AudioSystem::StopChannel(int channel) {
    if (channel == kMusicChannel) {
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
        }
        music_ = nullptr;
        return;
    }
    if (channel < 0 || channel >= static_cast<int>(channelInUse_.size())) return;
    Mix_HaltChannel(channel);
    channelInUse_[static_cast<std::size_t>(channel)] = false;
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (channel == kMusicChannel && music_) Mix_VolumeMusic(MixVolume(volume));
    else if (channel >= 0 && channel < static_cast<int>(channelInUse_.size())) Mix_Volume(channel, MixVolume(volume));
}

void AudioSystem::Track(AudioSource& source) {
    Handle<AudioSource> h(&source);
    if (std::find(playing_.begin(), playing_.end(), h) == playing_.end()) playing_.push_back(h);
}

void AudioSystem::Update() {
    // Only sources that were played are visited, so a scene full of idle
    // sources costs nothing per frame.
    std::erase_if(playing_, [](const Handle<AudioSource>& h) {
        AudioSource* s = h.Get();
        return !s || !s->Poll();
    });
}

// ---------------------------------------------------------------- source

double AudioSource::Now() const { return engine().time().unscaledTime; }

void AudioSource::Play() {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        LogWarning("AudioSource on \"" + gameObject().Path() + "\": cannot play while inactive or disabled");
        return;
    }
    AudioSystem& sys = engine().audio();
    sys.StopChannel(channel_);
    channel_ = -1;
    waitingForFile_ = engine().resources().packages().Expects(clip->assetFile);
    if (waitingForFile_) {
        playing_ = false;
        sys.Track(*this);  // Poll starts it once the file is there
        return;
    }
    lengthSec_ = sys.ClipLengthSec(*clip);
    startSec_ = Now();
    playing_ = true;
    loopAtPlay_ = loop;
    appliedVolume_ = mute ? 0.0f : volume;
    channel_ = sys.StartChannel(clip, loop, appliedVolume_);
    sys.Track(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    waitingForFile_ = false;
    if (channel_ >= 0) engine().audio().StopChannel(channel_);
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    // Also checked here, not only in OnDisable: the object may have been
    // switched off by an ancestor, and Update then halts the channel.
    if (!playing_ || !IsActiveAndEnabled()) return false;
    return loopAtPlay_ ? lengthSec_ > 0 : Now() - startSec_ < lengthSec_ - 1e-9;
}

double AudioSource::time() const {
    if (!isPlaying()) return 0;
    double t = Now() - startSec_;
    return loopAtPlay_ ? std::fmod(t, lengthSec_) : t;
}

void AudioSource::ApplyVolume() {
    float v = mute ? 0.0f : volume;
    if (v == appliedVolume_) return;
    appliedVolume_ = v;
    if (channel_ >= 0) engine().audio().SetChannelVolume(channel_, v);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool m) {
    mute = m;
    ApplyVolume();
}

bool AudioSource::Poll() {
    if (waitingForFile_) {
        if (!clip || !IsActiveAndEnabled()) {
            waitingForFile_ = false;
            return false;
        }
        if (engine().resources().packages().Expects(clip->assetFile)) return true;
        Play();  // already tracked: Track adds nothing while this is polled
    }
    if (!isPlaying()) {
        Stop();
        return false;
    }
    // Fields written directly (scene data, the class table) reach the
    // channel here, within the frame.
    ApplyVolume();
    return true;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

TypeInfo AudioSource::Table() {
    return MakeType<AudioSource>(
        "AudioSource", Field("clip", &AudioSource::clip), Field("volume", &AudioSource::volume), Field("loop", &AudioSource::loop),
        Field("mute", &AudioSource::mute), Field("playOnAwake", &AudioSource::playOnAwake), Field("pitch", &AudioSource::pitch),
        Op("Play", &AudioSource::Play), Op("Stop", &AudioSource::Stop), Op("SetVolume", &AudioSource::SetVolume),
        Op("SetMute", &AudioSource::SetMute));
}

}  // namespace tidy
