// The balance of music and effects as the player hears it: measured from the
// mixer's real output, which SDL's disk driver writes to a file. The driver
// is told to write its buffers without waiting for the wall clock, so a few
// seconds of sound take a fraction of a second here.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>
#include <vector>

#include "../frontend/screens_fixture.h"
#include "sound/SoundManager.h"

namespace tidy::test {
namespace {

constexpr int kRateHz = 44100;          // the mixer's rate, stereo, signed 16 bit
constexpr std::size_t kFrameBytes = 4;
constexpr double kFullScale = 32768.0;

double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

struct Recording {
    std::vector<std::int16_t> samples;  // interleaved left, right

    // Root mean square, in dBFS, of the 10 ms windows whose own level is above
    // floorDb: what is heard while something sounds, not the gaps between.
    double ActiveRmsDb(double floorDb) const {
        const std::size_t window = kRateHz / 100 * 2;
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t at = 0; at + window <= samples.size(); at += window) {
            double w = 0;
            for (std::size_t i = at; i < at + window; ++i) w += double(samples[i]) * samples[i];
            if (Db(std::sqrt(w / window) / kFullScale) < floorDb) continue;
            sum += w;
            n += window;
        }
        return n ? Db(std::sqrt(sum / double(n)) / kFullScale) : -200.0;
    }
    int Peak() const {
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
};

// A game started on the real start-up scene, its sound mixed into a file.
struct MixLevelsTest : ScreensFixture {
    std::filesystem::path out;
    std::optional<EnvOverride> driver, file, delay;

    void SetUp() override {
        out = data.path() / "mix.raw";
        driver.emplace("SDL_AUDIODRIVER", "disk");
        file.emplace("SDL_DISKAUDIOFILE", out.string());
        delay.emplace("SDL_DISKAUDIODELAY", "1");  // milliseconds between buffers
        ScreensFixture::SetUp();
        ASSERT_TRUE(engine->audio().mixing()) << engine->audio().driverName();
    }
    void TearDown() override {
        engine.reset();
        delay.reset();
        file.reset();
        driver.reset();
    }
    std::uintmax_t Written() {
        std::error_code ec;
        const std::uintmax_t n = std::filesystem::file_size(out, ec);
        return ec ? 0 : n;
    }
    // Lets the mixer write `seconds` more of sound (it runs on its own thread).
    void Mix(double seconds) {
        const std::uintmax_t until = Written() + std::uintmax_t(seconds * kRateHz) * kFrameBytes;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Written() < until && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        ASSERT_GE(Written(), until) << "the mixer stopped writing";
    }
    // Everything mixed so far, read after the engine closed the device.
    Recording Finish() {
        engine.reset();
        Recording r;
        std::ifstream in(out, std::ios::binary);
        const std::uintmax_t bytes = std::filesystem::file_size(out);
        r.samples.resize(bytes / 2);
        in.read(reinterpret_cast<char*>(r.samples.data()), std::streamsize(r.samples.size() * 2));
        return r;
    }
    SoundManager& Sound() { return *SoundManager::Instance(*engine); }
};

constexpr double kActiveFloorDb = -50;

// The effects a player hears most, one after another, with the music off.
Recording Effects(MixLevelsTest& t) {
    t.engine->settings().SetInt("SoundOn", 1);
    t.engine->settings().SetInt("MusicOn", 0);
    t.StartGame();
    for (void (SoundManager::*play)() : {&SoundManager::PlayTaskCompleted, &SoundManager::PlayButtonClick,
                                         &SoundManager::PlayError, &SoundManager::PlayToolClick})
        if (!::testing::Test::HasFatalFailure()) {
            (t.Sound().*play)();
            t.Mix(1.0);
        }
    return t.Finish();
}

TEST_F(MixLevelsTest, MusicIsClearlyHeardUnderTheEffects) {
    StartGame();  // a first start: the gameplay music plays
    Mix(8.0);
    const Recording music = Finish();
    const double musicDb = music.ActiveRmsDb(kActiveFloorDb);

    SetUp();
    const Recording effects = Effects(*this);
    const double effectsDb = effects.ActiveRmsDb(kActiveFloorDb);
    RecordProperty("musicRmsDb", std::to_string(musicDb));
    RecordProperty("effectsRmsDb", std::to_string(effectsDb));
    EXPECT_LE(effectsDb - musicDb, 11.0) << "music " << musicDb << " dBFS, effects " << effectsDb << " dBFS";
    EXPECT_GE(effectsDb - musicDb, 3.0) << "the effects stand out over the music";
}

// The loudest moment of a room: a task counted with its pop-up and a click
// while the music plays. Nothing may reach full scale (a clipped sample).
TEST_F(MixLevelsTest, TheLoudestMomentStaysBelowFullScale) {
    StartGame();
    Mix(0.5);
    Sound().PlayTaskCompleted();
    Sound().PlayButtonClick();
    Sound().PlayPopUp(0.0f);
    engine->StepFixed();
    Mix(1.5);
    const Recording mix = Finish();
    EXPECT_LT(mix.Peak(), 32767 * 0.95) << "peak " << Db(mix.Peak() / kFullScale) << " dBFS";
}

}  // namespace
}  // namespace tidy::test
