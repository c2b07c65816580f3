// The sound and music switches as the player meets them on the real screens:
// the stored choice holds from a launch's first frame, and the screens' sound
// buttons and the settings' Sound row are one switch.

#include <gtest/gtest.h>

#include "../frontend/screens_fixture.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

const std::string kSettings = "Canvas/PopUps/PopUpSettings";
const std::string kRows = kSettings + "/AnimationHolder/Body/ContentHolder/";

struct SoundSwitchesTest : ScreensFixture {
    AudioSource* Source(const std::string& name) {
        return Find("SoundManager/" + name)->GetComponent<AudioSource>();
    }
    bool Mark(const std::string& name) {
        return Find(kRows + name)->GetComponent<Image>()->enabled();
    }
    const SoundSwitches& Switches() { return StateOf<SoundSwitches>(*engine); }
    void OpenSettings() {
        Click("Canvas/BtnSettings");
        engine->RunFor(0.6);
    }
    void CloseSettings() {
        Back();
        engine->RunFor(2.1);
    }
    Settings Stored() { return Settings(data.str()); }
};

// Music switched off in an earlier run stays off on every screen, from the
// first frame on, before the settings were ever opened.
TEST_F(SoundSwitchesTest, MusicSwitchedOffStaysSilentFromTheFirstFrameOfALaunch) {
    engine->settings().SetInt("SoundOn", 1);
    engine->settings().SetInt("MusicOn", 0);
    StartGame();
    EXPECT_EQ(Switches().musicOn(), 0);
    EXPECT_FALSE(Source("GameplayMusic")->isPlaying()) << "splash";
    ReachMap();
    EXPECT_FALSE(Source("GameplayMusic")->isPlaying()) << "map";
    EnterRoomFromMap(1);
    EXPECT_FALSE(Source("GameplayMusic")->isPlaying()) << "room";
    EXPECT_EQ(Switches().musicOn(), 0);
}

TEST_F(SoundSwitchesTest, MusicNeverSwitchedPlaysAtTheFirstStart) {
    StartGame();
    EXPECT_EQ(Switches().musicOn(), 1);
    EXPECT_TRUE(Source("GameplayMusic")->isPlaying());
}

// Whichever of the two the player uses last is what is heard, shown and stored.
TEST_F(SoundSwitchesTest, TheHomeSoundButtonAndTheSettingsRowAreOneSwitch) {
    ReachHome();
    Click("Canvas/BtnSound");  // off by the button
    ASSERT_EQ(Switches().soundOn(), 0);
    ASSERT_TRUE(Source("ButtonClick")->mute);

    OpenSettings();
    EXPECT_TRUE(Mark("RowSound/Icon/SoundOnOff")) << "the row shows what the button did";
    Click(kRows + "RowSound");  // on by the row
    EXPECT_EQ(Switches().soundOn(), 1);
    EXPECT_FALSE(Mark("RowSound/Icon/SoundOnOff"));
    for (const char* name : {"ButtonClick", "GameplayMusic", "Error", "TaskCompleted"})
        EXPECT_FALSE(Source(name)->mute) << name << " is heard again";
    EXPECT_EQ(Stored().GetInt("SoundOn", -1), 1);
    CloseSettings();

    Click("Canvas/BtnSound");  // off by the button again
    OpenSettings();
    EXPECT_TRUE(Mark("RowSound/Icon/SoundOnOff")) << "the row follows a change made while it was closed";
    EXPECT_EQ(Stored().GetInt("SoundOn", -1), 0);
}

}  // namespace
}  // namespace tidy::test
