// The settings pop-up through the real scenes: reached from the home screen
// and from the room's options menu, its sound and music switches, the
// credits list filled from assets/CREDITS.md, and quitting on a desktop.

#include "frontend/DynamicContentSize.h"
#include "frontend/HomeScene.h"
#include "frontend/SettingsMenu.h"
#include "screens_fixture.h"
#include "tidy/device.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

const std::string kSettings = "Canvas/PopUps/PopUpSettings";
const std::string kRows = kSettings + "/AnimationHolder/Body/ContentHolder/";
const std::string kCredits = "Canvas/PopUps/PopUpCredits";
const std::string kQuit = "Canvas/PopUps/PopUpQuit";

struct SettingsPopUpTest : ScreensFixture {
    void OpenFromHome() {
        ReachHome();
        Click("Canvas/BtnSettings");
        engine->RunFor(0.5);  // the opening animation
        ASSERT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpSettings");
    }
    bool Shown(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    bool MarkShown(const std::string& row, const std::string& mark) {
        return ImageAt(kRows + row + "/Icon/" + mark)->enabled();
    }
    int SavedInt(const char* key) {
        engine->settings().Reload();
        return engine->settings().GetInt(key, -1);
    }
};

TEST_F(SettingsPopUpTest, OpensFromTheHomeScreenAndTheBackKeyClosesIt) {
    OpenFromHome();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpSettings"}));
    engine->RunFor(2.0);
    Back();
    engine->RunFor(0.5);
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

TEST_F(SettingsPopUpTest, MusicSwitchStopsTheMusicAndStoresBothKeys) {
    OpenFromHome();
    ASSERT_TRUE(Sound("GameplayMusic")->isPlaying());
    EXPECT_FALSE(MarkShown("RowMusic", "MusicOnOff")) << "a first run's music is on";
    Click(kRows + "RowMusic");
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).musicOn(), 0);
    EXPECT_TRUE(MarkShown("RowMusic", "MusicOnOff"));
    EXPECT_EQ(SavedInt("MusicOn"), 0);
    EXPECT_EQ(SavedInt("SoundOn"), 1);
    engine->RunFor(5.0);  // the fade
    EXPECT_FALSE(Sound("GameplayMusic")->isPlaying());
    Click(kRows + "RowMusic");
    EXPECT_EQ(SavedInt("MusicOn"), 1);
    EXPECT_TRUE(Sound("GameplayMusic")->isPlaying());
}

TEST_F(SettingsPopUpTest, SoundSwitchShowsItsMarkAndTheHomeIconFollowsOnClose) {
    OpenFromHome();
    Click(kRows + "RowSound");
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 0);
    EXPECT_TRUE(MarkShown("RowSound", "SoundOnOff"));
    EXPECT_EQ(SavedInt("SoundOn"), 0);
    Click(kSettings + "/AnimationHolder/Body/ContentHolder/BtnClose");
    EXPECT_EQ(ImageAt("Canvas/BtnSound/Icon")->sprite, Controller<HomeScene>()->soundOffIcon);
}

TEST_F(SettingsPopUpTest, CreditsListEveryEntryOfTheCreditsFileSizedToHoldThem) {
    OpenFromHome();
    Click(kRows + "RowCredits");
    engine->RunFor(0.5);
    ASSERT_TRUE(Shown(kCredits));
    auto text = ReadTextFile(engine->resources().FilePath("CREDITS.md"));
    ASSERT_TRUE(text) << text.error;
    const auto entries = SettingsMenu::CreditEntries(*text.value);
    GameObject* content = Find(kCredits + "/AnimationHolder/Body/ContentHolder/List/Content");
    ASSERT_EQ(content->childCount(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(content->child(i)->GetComponent<Text>()->text, entries[i].text);
    auto* list = content->GetComponent<DynamicContentSize>();
    const float n = static_cast<float>(entries.size());
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->rect().height, list->itemSize * n + list->itemSpacing * (n + 1));
    for (const char* credited : {"Twemoji", "CC BY 4.0", "Quicksand", "SIL Open Font License", "DejaVu", "sox"}) {
        bool found = false;
        for (const auto& e : entries) found = found || e.text.find(credited) != std::string::npos;
        EXPECT_TRUE(found) << credited;
    }
    // The list starts at its top: the first entry is inside the view.
    GameObject* view = content->parent();
    PixelRect shown = view->GetComponent<RectTransform>()->ScreenRect();
    PixelRect first = content->child(0)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(first.y, shown.y - 1);
    EXPECT_LE(first.y + first.h, shown.y + shown.h + 1);

    Back();  // closes the credits only
    engine->RunFor(0.5);
    EXPECT_FALSE(Shown(kCredits));
    EXPECT_TRUE(Shown(kSettings));
}

TEST_F(SettingsPopUpTest, QuitAsksFirstAndStayKeepsTheGameRunning) {
    OpenFromHome();
    Click(kRows + "RowQuit");
    engine->RunFor(0.5);
    ASSERT_TRUE(Shown(kQuit));
    Click(kQuit + "/AnimationHolder/Body/ContentHolder/BtnQuitNo");
    engine->RunFor(0.5);
    EXPECT_FALSE(Shown(kQuit));
    EXPECT_FALSE(engine->quitRequested());
    Click(kRows + "RowQuit");
    engine->RunFor(0.5);
    Click(kQuit + "/AnimationHolder/Body/ContentHolder/BtnQuitYes");
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SettingsPopUpTest, OnAPhoneThereIsNoQuit) {
    engine->device().desktop = false;
    OpenFromHome();
    EXPECT_FALSE(Shown(kRows + "RowQuit"));
    EXPECT_TRUE(Shown(kRows + "RowCredits"));
}

TEST_F(SettingsPopUpTest, TheRoomsOptionsMenuOpensItPausedAndTheBackKeyResumes) {
    ReachMap();
    EnterRoomFromMap(1);
    ASSERT_FALSE(StateOf<RoomPlay>(*engine).paused());
    OpenRoomSettings();
    EXPECT_TRUE(Shown(kSettings));
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"btnPauseClick", "btnCloseSettingsClick"}));
    Click(kRows + "RowCredits");
    engine->RunFor(2.5);
    Back();  // the credits first
    engine->RunFor(0.5);
    EXPECT_FALSE(Shown(kCredits));
    EXPECT_TRUE(Shown(kSettings));
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    engine->RunFor(2.0);
    Back();  // then the settings, and play goes on
    engine->RunFor(1.5);
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnPauseClick"});
}

TEST(CreditEntriesTest, HeadingsSentencesAndListItemsWithoutMarks) {
    const std::string md =
        "# Title\n\n## Art\n\nPictures from `pack` 1.0, licensed. Changed by us.\nStill the same paragraph.\n\n"
        "## Fonts\n\n- **Sans**, Copyright 2003 Bitstream, Inc. and others.\n- Serif.\n";
    using E = SettingsMenu::CreditEntry;
    const std::vector<E> expected = {{"Art", true},
                                     {"Pictures from pack 1.0, licensed."},
                                     {"Changed by us."},
                                     {"Still the same paragraph."},
                                     {"Fonts", true},
                                     {"Sans, Copyright 2003 Bitstream, Inc. and others."},
                                     {"Serif."}};
    const auto got = SettingsMenu::CreditEntries(md);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, expected[i].text) << i;
        EXPECT_EQ(got[i].heading, expected[i].heading) << i;
    }
}

}  // namespace
}  // namespace tidy::test
