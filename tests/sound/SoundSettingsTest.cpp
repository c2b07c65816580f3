// The sound settings panel: the switches loaded from the store, the "off"
// marks, both keys written and saved by either toggle, and the music that
// follows its switch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../room/room_fixture.h"
#include "sound/SoundSettings.h"
#include "frontend/FrontendTypes.h"
#include "tidy/audio.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct SoundSettingsTest : ::testing::Test {
    TempDir assets, data;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        std::filesystem::create_directories(assets.path() / "scenes");
        std::filesystem::create_directories(assets.path() / "sounds");
        std::filesystem::copy_file(std::string(TIDY_SOURCE_ASSETS) + "/sounds/GameplayMusic.ogg",
                                   assets.path() / "sounds/GameplayMusic.ogg");
        // A sound manager with its music, and the panel with both marks hidden.
        std::ofstream(assets.path() / "scenes/Panel.json") << R"({"objects": [
          {"name": "SoundManager", "components": [{"type": "SoundManager", "gameplayMusic": "SoundManager/GameplayMusic"}],
           "children": [{"name": "GameplayMusic", "components": [{"type": "AudioSource", "clip": "sounds/GameplayMusic", "loop": true}]}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Settings", "components": [{"type": "RectTransform"}, {"type": "SoundSettings",
              "soundMark": "Canvas/Settings/SoundOnOff", "musicMark": "Canvas/Settings/MusicOnOff"}], "children": [
              {"name": "SoundOnOff", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
              {"name": "MusicOnOff", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]}]}]}]})";
        engine = NewInstance();
    }
    // A game over the fixture's assets and data folder; two of them are two
    // tabs (or processes) sharing one store.
    std::unique_ptr<Engine> NewInstance() {
        auto e = MakeEngine(assets.str(), data.str());
        GameHooks().registerTypes(*e);
        RegisterFrontendTypes(*e);
        return e;
    }
    // Builds the panel; its first frame runs the start-ups (the sound
    // manager writes "SoundOn" on a first run, so the panel reads it then).
    void Open() { Open(*engine); }
    static void Open(Engine& e) {
        ASSERT_TRUE(e.LoadSceneNow("Panel"));
        e.StepFixed();
    }
    SoundSettings* Panel() { return Panel(*engine); }
    static SoundSettings* Panel(Engine& e) { return e.Find("Settings")->GetComponent<SoundSettings>(); }
    bool Mark(const char* name) { return Mark(*engine, name); }
    static bool Mark(Engine& e, const char* name) { return e.Find(name)->GetComponent<Image>()->enabled(); }
    AudioSource* Music() { return Music(*engine); }
    static AudioSource* Music(Engine& e) { return e.Find("SoundManager/GameplayMusic")->GetComponent<AudioSource>(); }
    // Keys as saved on disk, unsaved changes dropped.
    std::pair<int, int> Saved() {
        engine->settings().Reload();
        return {engine->settings().GetInt("SoundOn", -1), engine->settings().GetInt("MusicOn", -1)};
    }
};

// After a first start only "SoundOn" is stored and the music plays: the
// panel must not show it as off (nor switch it off for the next screens).
TEST_F(SoundSettingsTest, AfterAFirstStartMusicStaysOnWithoutItsMark) {
    engine->settings().SetInt("SoundOn", 1);
    Open();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).musicOn(), 1);
    EXPECT_FALSE(Mark("SoundOnOff"));
    EXPECT_FALSE(Mark("MusicOnOff"));
}

TEST_F(SoundSettingsTest, StoredSwitchesAreLoadedAndOffOnesMarked) {
    engine->settings().SetInt("SoundOn", 0);
    engine->settings().SetInt("MusicOn", 1);
    Open();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 0);
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).musicOn(), 1);
    EXPECT_TRUE(Mark("SoundOnOff"));
    EXPECT_FALSE(Mark("MusicOnOff"));
}

TEST_F(SoundSettingsTest, WithoutSoundOnStoredTheSwitchesKeepTheirValuesAndNothingIsWritten) {
    StateOf<SoundSwitches>(*engine).SetMusic(0);
    ASSERT_TRUE(engine->LoadSceneNow("Panel"));
    engine->Find("SoundManager")->SetActive(false);  // its first-run write would hide what the panel does
    engine->StepFixed();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).musicOn(), 0);
    EXPECT_FALSE(Mark("SoundOnOff"));
    EXPECT_TRUE(Mark("MusicOnOff"));
    EXPECT_FALSE(engine->settings().HasKey("SoundOn"));
    EXPECT_FALSE(engine->settings().HasKey("MusicOn"));
}

TEST_F(SoundSettingsTest, SoundTogglesTwiceBackToOnWithBothKeysSaved) {
    engine->settings().SetInt("MusicOn", 1);
    Open();
    Panel()->SoundOnOff();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 0);
    EXPECT_TRUE(Mark("SoundOnOff"));
    EXPECT_EQ(Saved(), std::make_pair(0, 1));
    Panel()->SoundOnOff();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    EXPECT_FALSE(Mark("SoundOnOff"));
    EXPECT_EQ(Saved(), std::make_pair(1, 1));
}

TEST_F(SoundSettingsTest, ASwitchHoldingNeitherZeroNorOneTurnsOn) {
    Open();
    StateOf<SoundSwitches>(*engine).SetSound(5);
    Panel()->SoundOnOff();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    EXPECT_FALSE(Mark("SoundOnOff"));
}

TEST_F(SoundSettingsTest, MusicSwitchStopsThePlayingMusicAndStartsItAgain) {
    engine->settings().SetInt("SoundOn", 1);
    engine->settings().SetInt("MusicOn", 1);
    Open();
    ASSERT_TRUE(Music()->isPlaying());
    Panel()->MusicOnOff();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).musicOn(), 0);
    EXPECT_TRUE(Mark("MusicOnOff"));
    EXPECT_EQ(Saved(), std::make_pair(1, 0));
    engine->RunFor(5.0);  // the music fades out over frames
    EXPECT_FALSE(Music()->isPlaying());
    Panel()->MusicOnOff();
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).musicOn(), 1);
    EXPECT_FALSE(Mark("MusicOnOff"));
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Saved(), std::make_pair(1, 1));
}

// Two tabs of the game: a switches sound off, b (open since before) then
// switches music off. Neither undoes the other, whether or not b heard of
// a's save before its own.
struct TwoInstancesCase {
    const char* name;
    bool bHearsOfTheSave;  // the page's refresh after another tab's save
};

class SoundSettingsTwoInstancesTest : public SoundSettingsTest, public ::testing::WithParamInterface<TwoInstancesCase> {};

TEST_P(SoundSettingsTwoInstancesTest, EachSwitchHoldsInTheStoreAndInBoth) {
    engine->settings().SetInt("SoundOn", 1);
    engine->settings().SetInt("MusicOn", 1);
    ASSERT_TRUE(engine->settings().Save());
    Open();
    auto b = NewInstance();
    Open(*b);

    Panel()->SoundOnOff();
    if (GetParam().bHearsOfTheSave) {
        EXPECT_TRUE(b->settings().Refresh());
        b->StepFixed();
        EXPECT_EQ(StateOf<SoundSwitches>(*b).soundOn(), 0) << "b shows a's switch before it saves anything";
        EXPECT_TRUE(Mark(*b, "SoundOnOff"));
        EXPECT_TRUE(Music(*b)->mute);
    }
    Panel(*b)->MusicOnOff();
    b->StepFixed();  // a save that brought in a's switch is heard at the next frame

    Settings stored(data.str());
    EXPECT_EQ(stored.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(stored.GetInt("MusicOn", -1), 0);
    EXPECT_EQ(StateOf<SoundSwitches>(*b).soundOn(), 0);
    EXPECT_TRUE(Mark(*b, "SoundOnOff"));
    EXPECT_TRUE(Music(*b)->mute);

    // a hears of b's save: its music goes quiet and its mark shows.
    EXPECT_TRUE(engine->settings().Refresh());
    engine->RunFor(4);  // the music fades out over about 200 frames
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).musicOn(), 0);
    EXPECT_TRUE(Mark("MusicOnOff"));
    EXPECT_FALSE(Music()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundSettingsTwoInstancesTest,
                         ::testing::Values(TwoInstancesCase{"BHearsOfASave", true}, TwoInstancesCase{"BDoesNotHear", false}),
                         CaseName{});

}  // namespace
}  // namespace tidy::test
