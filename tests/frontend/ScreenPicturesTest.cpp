// The game's screens drawn into the software target: pictures are blended
// only where they need it, and turned pictures are drawn from kept turned
// copies, and neither may change a single pixel; the pictures of a screen
// that was left do not stay in memory.

#include <gtest/gtest.h>

#include "frontend/screens_fixture.h"
#include "tidy/sprite.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

struct ScreenPictures : ScreensFixture {
    std::vector<std::uint8_t> Frame() {
        engine->renderer().Render();
        return engine->renderer().ReadPixels();
    }
    // The frame drawn by need, then with every picture blended and every
    // flat colour as a stretched texture; the renderer is left as it was.
    void ExpectSameFrameBlendingEverything(const std::string& what) {
        Renderer& r = engine->renderer();
        ASSERT_TRUE(r.Init());
        std::vector<std::uint8_t> byNeed = Frame();
        r.SetBlendEverything(true);
        std::vector<std::uint8_t> all = Frame();
        r.SetBlendEverything(false);
        ASSERT_EQ(byNeed.size(), all.size());
        std::size_t differ = 0, lit = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            differ += byNeed[i] != all[i];
            lit += all[i] > 16;
        }
        EXPECT_GT(lit, all.size() / 4) << what << ": the frame shows the screen";
        EXPECT_EQ(differ, 0u) << what;
    }
    // The frame turned afresh, then from kept turned copies on the frames
    // that follow (the first of them makes the copies); at least minCopies
    // are kept.
    void ExpectSameFrameFromKeptTurnedCopies(const std::string& what, std::size_t minCopies) {
        Renderer& r = engine->renderer();
        ASSERT_TRUE(r.Init());
        r.SetKeepTurnedCopies(false);
        const std::vector<std::uint8_t> direct = Frame();
        r.SetKeepTurnedCopies(true);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame() == direct) << what << ", frame " << i;
        EXPECT_GE(r.turnedCopyCount(), minCopies) << what;
    }
    void OpenBusiestRoom() {
        StateForTests::SetLastLevel(*engine, 8);
        StateOf<CurrentRoom>(*engine).Choose(8);
        StateOf<FrontEnd>(*engine).GoAfterIntro("Room");
        ASSERT_TRUE(engine->LoadSceneNow("Intro"));
        engine->StepFixed();
        engine->StepFixed();
        ASSERT_EQ(engine->sceneName(), "Room");
    }
};

TEST_F(ScreenPictures, HomeMapAndItsQuestionLookTheSameBlendedByNeed) {
    ReachHome();
    ExpectSameFrameBlendingEverything("home");
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
    engine->StepFixed();
    ExpectSameFrameBlendingEverything("map with its shade and locks");
    Click("Canvas/BtnBack");
    engine->RunFor(0.1);  // the question is fading in over its dim
    ExpectSameFrameBlendingEverything("map with the question fading in");
    engine->RunFor(0.5);
    ExpectSameFrameBlendingEverything("map with the question");
}

TEST_F(ScreenPictures, BusiestRoomLooksTheSameBlendedByNeed) {
    OpenBusiestRoom();
    ExpectSameFrameBlendingEverything("room 8 at its start");
    engine->RunFor(2.5);
    ExpectSameFrameBlendingEverything("room 8 in play");
}

// Ten of its items lie turned at the start: crooked pictures, the
// chandelier, stains, cobwebs, dirt, the shoe, a hair brush.
TEST_F(ScreenPictures, BusiestRoomLooksTheSameFromKeptTurnedCopies) {
    OpenBusiestRoom();
    ExpectSameFrameFromKeptTurnedCopies("room 8 at its start", 5);
    engine->RunFor(2.5);
    ExpectSameFrameFromKeptTurnedCopies("room 8 in play", 5);
}

TEST_F(ScreenPictures, PicturesOfALeftScreenAreFreedAfterTheNextFrame) {
    StateForTests::SetLastLevel(*engine, 8);
    ReachMap();
    Renderer& r = engine->renderer();
    ASSERT_TRUE(r.Init());
    r.Render();
    Image* bg = ImageAt("Canvas/Bg");
    ASSERT_TRUE(bg && bg->sprite);
    SpriteRef mapPicture = bg->sprite;
    ASSERT_NE(mapPicture->texture, nullptr);
    const std::size_t mapBytes = r.textureBytes();

    Click("Canvas/Rooms/ButtonPlayRoom8");
    RunUntilScene("Room", 1.0);
    engine->StepFixed();
    r.Render();
    EXPECT_EQ(mapPicture->texture, nullptr) << "the map's background went with the map";
    const std::size_t roomBytes = r.textureBytes();
    EXPECT_GT(roomBytes, 0u);
    EXPECT_LT(roomBytes, std::size_t{40} << 20) << "one room's pictures";

    // Back on the map, its pictures are read again and drawn as before.
    engine->LoadSceneNow("Map");
    engine->StepFixed();
    r.Render();
    Image* again = ImageAt("Canvas/Bg");
    ASSERT_TRUE(again && again->sprite);
    EXPECT_NE(again->sprite->texture, nullptr);
    EXPECT_LE(r.textureBytes(), mapBytes + (std::size_t{1} << 20));
}

}  // namespace
}  // namespace tidy::test
