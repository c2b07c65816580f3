// The sound manager as the start-up scene builds it: the stored switch, the
// music, effects under the switch, the delayed pop-up sound across a scene
// load, the frame-counted music fade, and the shared instance.

#include "../room/room_fixture.h"

#include "tidy/audio.h"
#include "tidy/device.h"

namespace tidy::test {
namespace {

struct SoundTest : RoomFixture {
    SoundManager* sm = nullptr;
    void Start(int storedSoundOn = -1) {
        MakeGame();
        if (storedSoundOn >= 0) engine->settings().SetInt("SoundOn", storedSoundOn);
        OpenRoom(1);
        sm = SoundManager::Instance(*engine);
        ASSERT_NE(sm, nullptr);
    }
    std::vector<AudioSource*> Sources() {
        std::vector<AudioSource*> out;
        for (GameObject* c : sm->gameObject().children()) out.push_back(c->GetComponent<AudioSource>());
        return out;
    }
};

TEST_F(SoundTest, FirstRunStoresSoundOnAndStartsTheMusicUnmuted) {
    Start();
    EXPECT_EQ(engine->settings().GetInt("SoundOn", -1), 1);
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    ASSERT_EQ(Sources().size(), 10u);
    for (AudioSource* s : Sources()) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->mute);
        EXPECT_TRUE(s->clip);
    }
    EXPECT_TRUE(sm->gameplayMusic->isPlaying());
    EXPECT_TRUE(sm->gameplayMusic->loop);
    EXPECT_TRUE(sm->menuMusic->loop);
    EXPECT_EQ(engine->device().sleepTimeout(), Device::SleepTimeout::never);
    EXPECT_TRUE(sm->gameObject().survivesLoads());
}

TEST_F(SoundTest, StoredOffMutesEverythingButTheMusicStillRunsAndIsHeardWhenSwitchedOn) {
    Start(0);
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 0);
    for (AudioSource* s : Sources()) EXPECT_TRUE(s->mute);
    EXPECT_TRUE(sm->gameplayMusic->isPlaying());
    sm->PlayButtonClick();
    sm->PlayError();
    sm->PlayPopUp(0);
    engine->StepFixed();
    EXPECT_FALSE(sm->buttonClick->isPlaying());
    EXPECT_FALSE(sm->error->isPlaying());
    EXPECT_FALSE(sm->popup->isPlaying());

    sm->SetSound(true);
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    EXPECT_EQ(engine->settings().GetInt("SoundOn"), 1);
    EXPECT_EQ(Settings(data.str()).GetInt("SoundOn", -1), 1) << "the switch is on disk at once";
    EXPECT_FALSE(sm->gameplayMusic->mute);
    EXPECT_TRUE(sm->gameplayMusic->isPlaying());
}

TEST_F(SoundTest, ToolClickIsNotCutOffWhileErrorAndButtonClickRestart) {
    Start();
    sm->PlayToolClick();
    sm->PlayError();
    engine->RunFor(0.05);
    const double toolAt = sm->toolClick->time();
    ASSERT_GT(toolAt, 0.0);
    sm->PlayToolClick();
    sm->PlayError();
    EXPECT_NEAR(sm->toolClick->time(), toolAt, 1e-9);
    EXPECT_NEAR(sm->error->time(), 0.0, 1e-9);
}

TEST_F(SoundTest, PopUpSoundAskedJustBeforeASceneLoadPlaysInTheNewScene) {
    Start();
    sm->PlayPopUp(SoundManager::kPopUpCloseDelaySec);
    engine->LoadScene("Room");
    engine->RunFor(0.2);
    EXPECT_FALSE(sm->popup->isPlaying());
    engine->RunFor(0.25);
    EXPECT_TRUE(sm->popup->isPlaying());
}

TEST_F(SoundTest, MusicFadeIsCountedInFramesAndGivesTheVolumeBack) {
    Start();
    for (float volume : {1.0f, 0.5f}) {
        SCOPED_TRACE(volume);
        sm->gameplayMusic->SetVolume(volume);
        sm->PlayGameplayMusic();
        ASSERT_TRUE(sm->gameplayMusic->isPlaying());
        sm->StopGameplayMusic();
        sm->StopGameplayMusic();  // a second request while fading changes nothing
        int frames = 0;
        while (sm->gameplayMusic->isPlaying() && frames < 1000) {
            engine->StepFixed();
            ++frames;
        }
        EXPECT_NEAR(frames, volume / SoundManager::kMusicFadeStepPerFrame, 2);
        EXPECT_FLOAT_EQ(sm->gameplayMusic->volume, volume);
    }
    StateOf<SoundSwitches>(*engine).SetMusic(0);
    sm->PlayGameplayMusic();
    EXPECT_FALSE(sm->gameplayMusic->isPlaying());
    StateOf<SoundSwitches>(*engine).SetMusic(1);
    sm->PlayGameplayMusic();
    StateOf<SoundSwitches>(*engine).SetMusic(0);
    sm->StopGameplayMusic();
    engine->RunFor(5);
    EXPECT_TRUE(sm->gameplayMusic->isPlaying()) << "music switched off leaves the music alone";
}

TEST_F(SoundTest, InstanceIsTheOneManagerAcrossLoads) {
    Start();
    engine->LoadScene("Room");
    engine->StepFixed();
    EXPECT_EQ(SoundManager::Instance(*engine), sm);
    EXPECT_EQ(engine->FindObjectsOfType<SoundManager>().size(), 1u);
}

}  // namespace
}  // namespace tidy::test
