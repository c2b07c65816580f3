// Audio sources on the headless virtual clock, the device fallback, and the
// mixer channel kept in step (through SDL's disk driver, which mixes for
// real without a sound card).

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "internal/json.h"
#include "test_support.h"
#include "tidy/audio.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

// Drives audio sources against the engine's virtual clock and checks what they report and, with
// the disk driver, what SDL_mixer's channels are doing. AudioTest holds the data folder and the
// engine; a test calls Start() and then builds sources through Source(). AudioMixingTest sets
// SDL's environment first and calls Start() itself, because the driver is chosen while the engine
// is being made. Time passes through RunFor() and StepFixed(), so a test can say on which side of
// a clip's end it stands.
constexpr double kBeepSec = 0.25;  // tests/fixtures/audio/beep.wav

// A quiet stereo 16-bit WAV of the given length, written at path.
AudioClipRef WriteLongClip(const std::filesystem::path& path, double seconds) {
    // A frame takes four bytes: two channels of 16 bits. For 12.5 seconds that makes 275625 frames
    // and 1102500 bytes.
    const std::uint32_t rate = 22050, frames = static_cast<std::uint32_t>(seconds * rate), bytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The comma operators keep the header fields in file order. The RIFF size is 36 + bytes
    // because it leaves out the first 8 of the 44 header bytes. Numbers go out in the machine's
    // own byte order, which is WAV's order on a little-endian host.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(2), u32(rate), u32(rate * 4),
        u16(4), u16(16), out.write("data", 4), u32(bytes);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    // i / 2 is the frame index, so left and right get the same value. The wave is a sawtooth of
    // 100 frames: frame 99 gives 1980 and frame 100 starts again at 0.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i / 2) % 100 * 20);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(bytes));
    // The clip is put together by hand instead of through LoadClip(), so its file can lie in the
    // test's own data folder.
    auto clip = std::make_shared<AudioClip>();
    clip->path = "long";
    clip->file = path.string();
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { SetLogToStderr(false); }
    void TearDown() override { SetLogToStderr(true); }
    // Kept apart from SetUp() so that a test can change the environment or start a log capture
    // before the engine exists.
    void Start() { engine = MakeEngine(Fixture(""), data.str()); }

    AudioSource* Source(const std::string& clip, bool loop = false) {
        GameObject* o = engine->CreateObject("Sound");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = engine->resources().LoadClip(clip);
        s->loop = loop;
        return s;
    }

    // Declared before the engine, so it is destroyed after it: the folder must outlast the engine
    // that was given its path.
    TempDir data;
    std::unique_ptr<Engine> engine;
};

TEST_F(AudioTest, ClipLengthComesFromTheDecodedFile) {
    Start();
    struct Case {
        const char* clip;
        double lengthSec;
    };
    for (Case c : {Case{"audio/beep", kBeepSec}, Case{"audio/tone", 0.5}}) {
        AudioClipRef clip = engine->resources().LoadClip(c.clip);
        ASSERT_TRUE(clip) << c.clip;
        EXPECT_NEAR(engine->audio().ClipLengthSec(*clip), c.lengthSec, 0.005) << c.clip;
    }
}

TEST_F(AudioTest, LengthOfMusicIsReadWithoutDecodingIt) {
    Start();
    AudioClipRef wav = WriteLongClip(data.path() / "long.wav", 12.5);
    // The length must not leave a decoded chunk behind on the clip, which the next check looks at.
    EXPECT_NEAR(engine->audio().ClipLengthSec(*wav), 12.5, 0.01);
    EXPECT_EQ(wav->chunk, nullptr) << "nothing kept decoded";
    auto music = std::make_shared<AudioClip>();
    music->path = "sounds/GameplayMusic";
    music->file = std::string(TIDY_SOURCE_ASSETS) + "/sounds/GameplayMusic.ogg";
    EXPECT_GT(engine->audio().ClipLengthSec(*music), 30.0);
    EXPECT_EQ(music->chunk, nullptr);
}

TEST_F(AudioTest, OneShotStopsAfterItsLengthOnTheVirtualClock) {
    Start();
    AudioSource* s = Source("audio/beep");
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    engine->RunFor(0.2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2, 1e-6);
    // 0.2 + 0.1 = 0.3 seconds is past the 0.25 of the beep, and time() goes back to 0 once the
    // source has stopped.
    engine->RunFor(0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, LoopKeepsPlayingAndWraps) {
    Start();
    AudioSource* s = Source("audio/beep", true);
    s->Play();
    engine->RunFor(1.1);
    EXPECT_TRUE(s->isPlaying());
    // 1.1 seconds is four whole beeps and about 0.1 more. The decoded length is used rather than
    // kBeepSec because a small difference in length would count four times here.
    EXPECT_NEAR(s->time(), std::fmod(1.1, engine->audio().ClipLengthSec(*s->clip)), 1e-3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayRestartsAPlayingClip) {
    Start();
    AudioSource* s = Source("audio/beep");
    s->Play();
    engine->RunFor(0.2);
    s->Play();
    EXPECT_EQ(s->time(), 0);
    engine->RunFor(0.2);
    EXPECT_TRUE(s->isPlaying()) << "0.4 s after the first play, 0.2 s after the second";
    engine->RunFor(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MutedSourceKeepsPlaying) {
    Start();
    // Looped, so that the clip's end cannot be what stops it during the muted second.
    AudioSource* s = Source("audio/beep", true);
    s->Play();
    s->SetMute(true);
    engine->RunFor(1.0);
    EXPECT_TRUE(s->isPlaying());
    s->SetMute(false);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, NoClipInactiveOrDestroyedSourcesDoNotPlay) {
    Start();
    AudioSource* none = Source("audio/none-such");  // one log line from the resources
    none->Play();
    EXPECT_FALSE(none->isPlaying());

    AudioSource* s = Source("audio/beep", true);
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "switching the object off stops it";
    {
        // The capture covers just this Play(), which must log exactly one line for a source on an
        // inactive object.
        LogCapture log;
        s->Play();
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    s->gameObject().SetActive(true);
    s->Play();
    engine->Destroy(&s->gameObject());
    // From here on s points to a destroyed component and must not be used; the remaining check is
    // that the clock runs on without it.
    engine->StepFixed();  // the source goes at the end of the frame
    engine->RunFor(0.5);  // and the audio system forgets it
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheSceneIsBuilt) {
    Start();
    auto doc = nlohmann::json::parse(R"({"name": "Music", "components": [
        {"type": "AudioSource", "clip": "audio/tone", "loop": true, "playOnAwake": true, "volume": 0.5}]})");
    auto built = BuildObjects(*engine, doc, "test scene");
    ASSERT_EQ(built.size(), 1u);
    auto* s = built[0]->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    // No frame has been stepped yet, so playOnAwake must take effect within BuildObjects() itself.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    // Through the class table, as a scene binding would.
    built[0]->SendMessage("Stop");
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, BadDriverFallsBackToDummyWithOneConsoleLine) {
    // Both the override and the capture must stand before Start(): the driver is tried, and the
    // failure logged, while the engine is made.
    EnvOverride driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    Start();
    int shown = 0;  // lines the console shows by default
    // rfind with position 0 tests for a prefix, so a line that merely contains "error: " further
    // on is not counted.
    for (const std::string& l : log.Lines()) shown += l.rfind("warning: ", 0) == 0 || l.rfind("error: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(log.Count("no sound device"), 1);
    EXPECT_EQ(log.Count("no-such-driver"), 1) << "the details stay in the log";
    EXPECT_TRUE(engine->audio().deviceOpen());
    EXPECT_EQ(engine->audio().driverName(), "dummy");
    AudioSource* s = Source("audio/beep");
    s->Play();
    engine->RunFor(0.3);
    EXPECT_FALSE(s->isPlaying()) << "the game runs on";
}

TEST_F(AudioTest, OpenMixerListsEveryDriverThatFailed) {
    std::string error;
    // The empty return value means that no driver opened; the error text must then name both that
    // were tried, not just the last.
    EXPECT_EQ(OpenMixer({"no-such-a", "no-such-b"}, error), "");
    EXPECT_NE(error.find("no-such-a"), std::string::npos) << error;
    EXPECT_NE(error.find("no-such-b"), std::string::npos) << error;
}

// The disk driver mixes for real, so the channels can be checked.
class AudioMixingTest : public AudioTest {
protected:
    // The variables are set before Start() so that the engine opens the disk driver, whose output
    // goes into the temporary folder. Without real mixing the channel checks would mean nothing,
    // so the assertion ends the test here.
    void SetUp() override {
        AudioTest::SetUp();
        driver.emplace("SDL_AUDIODRIVER", "disk");
        file.emplace("SDL_DISKAUDIOFILE", (data.path() / "out.raw").string());
        Start();
        ASSERT_TRUE(engine->audio().mixing()) << engine->audio().driverName();
    }
    // The engine goes first, while its output folder and the SDL variables are still in place.
    // Left to the destructors, the overrides would go before the engine, since members of the
    // derived class are destroyed before those of the base.
    void TearDown() override {
        engine.reset();
        file.reset();
        driver.reset();
        AudioTest::TearDown();
    }
    // Optional, so that SetUp() can create the overrides late and TearDown() can drop them at a
    // chosen moment.
    std::optional<EnvOverride> driver, file;
};

TEST_F(AudioMixingTest, ChannelFollowsVolumeMuteAndTheClock) {
    AudioSource* s = Source("audio/beep", true);
    s->volume = 0.5f;
    s->Play();
    int ch = s->channel();
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Mix_Playing(ch), 1);
    // A volume of -1 asks SDL_mixer for the current value without changing it. Half of
    // MIX_MAX_VOLUME, 128, is 64.
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
    s->SetMute(true);
    EXPECT_EQ(Mix_Volume(ch, -1), 0) << "muting is volume 0 at once";
    EXPECT_EQ(Mix_Playing(ch), 1);
    s->SetMute(false);
    s->volume = 1;  // written directly: applied within the frame
    engine->StepFixed();
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);

    // A one-shot's channel is halted when its length has passed on the clock
    // and is free for the next sound.
    s->Stop();
    EXPECT_EQ(Mix_Playing(ch), 0);
    AudioSource* shot = Source("audio/beep");
    shot->Play();
    EXPECT_EQ(shot->channel(), ch);
    engine->RunFor(kBeepSec + 0.05);
    EXPECT_EQ(shot->channel(), -1);
    EXPECT_EQ(Mix_Playing(ch), 0);
}

TEST_F(AudioMixingTest, LongLoopsStreamOnTheMusicStreamWhileItIsFree) {
    AudioClipRef longClip = WriteLongClip(data.path() / "music.wav", AudioSystem::kStreamFromSec + 1);
    // Source() needs a clip name it can load, so the beep stands in until the long clip replaces
    // it before Play().
    AudioSource* music = Source("audio/beep", true);
    music->clip = longClip;
    music->volume = 0.5f;
    music->Play();
    EXPECT_EQ(music->channel(), AudioSystem::kMusicChannel);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(longClip->chunk, nullptr) << "streamed, not decoded";
    music->SetMute(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    // A second long loop while the stream is taken is decoded onto a channel.
    AudioSource* second = Source("audio/beep", true);
    second->clip = longClip;
    // The first loop is muted but still holds the stream, so muting must not free it for others.
    second->Play();
    EXPECT_GE(second->channel(), 0);
    EXPECT_LT(second->channel(), AudioSystem::kChannels);

    engine->RunFor(1.0);
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(music->channel(), -1);
    // A long one-shot is decoded like any other clip.
    AudioSource* once = Source("audio/beep");
    once->clip = longClip;
    // The stream is free again by now, so it is the missing loop flag, not a busy stream, that
    // sends this clip to a channel.
    once->Play();
    EXPECT_GE(once->channel(), 0);
    EXPECT_LT(once->channel(), AudioSystem::kChannels);
}

TEST_F(AudioMixingTest, DestroyedSourceStopsItsChannel) {
    AudioSource* s = Source("audio/tone", true);
    s->Play();
    // The channel number is kept in a local because the source can no longer be asked after it is
    // destroyed.
    int ch = s->channel();
    ASSERT_GE(ch, 0);
    engine->Destroy(&s->gameObject());
    engine->StepFixed();
    EXPECT_EQ(Mix_Playing(ch), 0);
}

TEST_F(AudioMixingTest, ChannelsAreSharedOutAndRunOutGracefully) {
    std::vector<AudioSource*> sources;
    // Looped sources never free their channel, so the loop fills channels 0 to kChannels - 1 in
    // order and leaves none for the next source.
    for (int i = 0; i < AudioSystem::kChannels; ++i) {
        sources.push_back(Source("audio/beep", true));
        sources.back()->Play();
        EXPECT_EQ(sources.back()->channel(), i);
    }
    LogCapture log;
    AudioSource* extra = Source("audio/beep", true);
    extra->Play();
    EXPECT_EQ(extra->channel(), -1);
    EXPECT_TRUE(extra->isPlaying()) << "not heard, but it keeps time like any source";
    EXPECT_EQ(log.Count("channels busy"), 1);
}

}  // namespace
}  // namespace tidy::test
