// The snapping carousel on a tiny scene (a row or a column of three cells
// 200 x 300 with spacing 20), and the home screen's how-to-play pages that
// use it.

#include <filesystem>
#include <fstream>

#include "frontend/FrontendTypes.h"
#include "frontend/ScrollRectSnapController.h"
#include "screens_fixture.h"
#include "tidy/button.h"
#include "tidy/scroll.h"

namespace tidy::test {
namespace {

// Builds the scene as JSON text. The flag goes only into horizontalList; cells, spacing and arrows
// stay the same, so row and column tests differ in that one setting.
std::string ListScene(bool row) {
    std::string cells;
    // The comma goes before each cell but the first, since JSON allows none after the last:
    // E0,E1,E2.
    for (int i = 0; i < 3; ++i)
        cells += std::string(i ? "," : "") + R"({"name": "E)" + std::to_string(i) +
                 R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
    // Both arrows share this text. Image and Button are both needed, because Alpha reads the one
    // and Usable the other.
    const std::string arrow = R"("components": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}, {"type": "Button"}])";
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "ScrollRect", "content": "Canvas/View/Content", "movementType": 1}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform"},
            {"type": "GridLayoutGroup", "cellSize": [200, 300], "spacing": [20, 20]},
            {"type": "ScrollRectSnapController", "horizontalList": )" + std::string(row ? "true" : "false") + R"(,
             "lerpingSpeed": 0.5, "focusedElementScale": 1, "unfocusedElementsScale": 0.5,
             "backwardButton": "Canvas/Back", "forwardButton": "Canvas/Forward"}],
           "children": [)" + cells + R"(]}]},
        {"name": "Back", )" + arrow + R"(},
        {"name": "Forward", )" + arrow + R"(}]}]})";
}

struct SnapListTest : ::testing::Test {
    TempDir assets, data;
    std::unique_ptr<Engine> engine;
    // Set by Open and null until then. The objects belong to the engine's scene, so these pointers
    // must not outlive it.
    ScrollRectSnapController* list = nullptr;
    ScrollRect* view = nullptr;

    // The scene file has to be written and the front-end types registered before the load, which
    // looks both up by name. One fixed step then lets the list start and take its opening
    // position.
    void Open(bool row) {
        std::filesystem::create_directories(assets.path() / "scenes");
        std::ofstream(assets.path() / "scenes/List.json") << ListScene(row);
        engine = MakeEngine(assets.str(), data.str());
        RegisterFrontendTypes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("List"));
        engine->StepFixed();
        list = engine->Find("Canvas/View/Content")->GetComponent<ScrollRectSnapController>();
        view = engine->Find("Canvas/View")->GetComponent<ScrollRect>();
        ASSERT_TRUE(list && view);
    }
    // The content moves while the view stays put: a row changes x, a column changes y.
    Vec3 At() { return engine->Find("Canvas/View/Content")->localPosition(); }
    float Scale(int i) { return engine->Find("Canvas/View/Content/E" + std::to_string(i))->localScale().x; }
    float Alpha(const char* arrow) { return engine->Find(std::string("Canvas/") + arrow)->GetComponent<Image>()->color.a; }
    bool Usable(const char* arrow) { return engine->Find(std::string("Canvas/") + arrow)->GetComponent<Button>()->interactable; }
    // Longer than the 0.4 s in which a second arrow press is ignored, so a press after Settle
    // counts again.
    void Settle() { engine->RunFor(0.5); }
};

TEST_F(SnapListTest, ARowOfThreeHasItsSnapPositionsAndOpensOnTheFirst) {
    Open(true);
    // Slots lie one cell plus one gap apart, 200 + 20 = 220, and half of that is 110.
    EXPECT_FLOAT_EQ(list->currentCharCheckTemp, 110);
    // One position for each element, in order. The middle cell is centred at 0; the content has to
    // move 220 to the right to bring the first one under the view.
    EXPECT_EQ(list->snapPositions, (std::vector<float>{220, 0, -220}));
    EXPECT_EQ(view->viewportSize, (Vec2{200, 300})) << "the view shows one cell";
    // Three cells and the two gaps between them: 3 * 200 + 2 * 20 = 640.
    EXPECT_EQ(view->contentSize, (Vec2{640, 300}));
    EXPECT_FALSE(view->vertical);
    EXPECT_FLOAT_EQ(At().x, 220);
    EXPECT_EQ(list->currentCharacter, 0);
    EXPECT_FLOAT_EQ(Scale(0), 1);
    EXPECT_FLOAT_EQ(Scale(1), 0.5f);
    // An arrow with nowhere to go is both faded and not interactable; the two must change
    // together.
    EXPECT_FLOAT_EQ(Alpha("Back"), 0.3f);
    EXPECT_FALSE(Usable("Back"));
    EXPECT_FLOAT_EQ(Alpha("Forward"), 1);
    EXPECT_TRUE(Usable("Forward"));
}

TEST_F(SnapListTest, ArrowsStepOneAtATimeAndGreyOutAtTheEnds) {
    Open(true);
    list->BackwardButtonPressed();  // at the first element: nothing
    EXPECT_FALSE(list->lerping);
    list->ForwardButtonPressed();
    // Were this press taken too, the list would end on element 2 at -220 and not on element 1 at
    // 0.
    list->ForwardButtonPressed();  // within 0.4 s: ignored
    Settle();
    EXPECT_EQ(list->currentCharacter, 1);
    EXPECT_FLOAT_EQ(At().x, 0);
    EXPECT_FLOAT_EQ(Scale(1), 1);
    EXPECT_FLOAT_EQ(Scale(0), 0.5f);
    EXPECT_TRUE(Usable("Back"));
    list->ForwardButtonPressed();
    Settle();
    EXPECT_EQ(list->currentCharacter, 2);
    EXPECT_FLOAT_EQ(At().x, -220);
    EXPECT_FLOAT_EQ(Alpha("Forward"), 0.3f);
    EXPECT_FALSE(Usable("Forward"));
    // The last element is an end: another step neither moves on nor wraps round to the first.
    list->ForwardButtonPressed();
    Settle();
    EXPECT_EQ(list->currentCharacter, 2);
}

struct ReleaseCase {
    const char* name;
    float releasedAt;  // content x when the list comes to rest
    float glidesTo;
    int element;
};
// Lets gtest print a case by its name in place of its raw bytes.
inline std::ostream& operator<<(std::ostream& os, const ReleaseCase& c) { return os << c.name; }

class SnapReleaseTest : public SnapListTest, public ::testing::WithParamInterface<ReleaseCase> {};

// A list let go between two slots glides to the slot under it; on the one
// unit where two slots overlap the first one wins.
TEST_P(SnapReleaseTest, GlidesToTheSlotUnderTheContent) {
    Open(true);
    // The position is set directly and no velocity is given, so the controller finds a list at
    // rest away from its slots, with no arrow pressed.
    engine->Find("Canvas/View/Content")->SetLocalPosition({GetParam().releasedAt, 0, 0});
    Settle();
    EXPECT_FLOAT_EQ(At().x, GetParam().glidesTo);
    EXPECT_EQ(list->currentCharacter, GetParam().element);
    EXPECT_FALSE(list->lerping);
}

// The slots are 220, 0 and -220. 150 is 70 from the first and 150 from the second, so it goes
// back. -110.5 is a little nearer to -220 (109.5 against 110.5), yet glides to 0, because the
// earlier slot wins in the overlap; -111.5 is past it and goes on to the third.
INSTANTIATE_TEST_SUITE_P(Releases, SnapReleaseTest,
                         ::testing::Values(ReleaseCase{"NearTheSecond", -80, 0, 1}, ReleaseCase{"OnTheOverlap", -110.5f, 0, 1},
                                           ReleaseCase{"JustPastIt", -111.5f, -220, 2}, ReleaseCase{"BackToTheFirst", 150, 220, 0}),
                         CaseName{});

TEST_F(SnapListTest, AFastListCoastsBeforeItSnaps) {
    Open(true);
    // Negative x carries the content left, from the first element towards the later ones.
    view->velocity = {-600, 0};
    engine->StepFixed();
    EXPECT_FALSE(list->lerping) << "too fast to snap";
    EXPECT_LT(At().x, 220);
    engine->RunFor(2.0);
    EXPECT_FALSE(list->lerping);
    const float x = At().x;
    // Where the coasting ends is left open, so each slot is accepted. The comparison is exact
    // because a finished glide must rest on its slot, not near it.
    EXPECT_TRUE(x == 220 || x == 0 || x == -220) << x;
}

TEST_F(SnapListTest, AColumnStartsAtTheLowestSlotAndEachStepRaisesIt) {
    Open(false);
    // A column uses the cell's height: 300 + 20 = 320 between slots, and half is 160.
    EXPECT_FLOAT_EQ(list->currentCharCheckTemp, 160);
    EXPECT_EQ(list->snapPositions, (std::vector<float>{320, 0, -320}));
    // The positions still run from high to low, but element 0 rests at the last of them. Element
    // number and list index therefore run in opposite directions in a column, and a step forward
    // adds 320 to y.
    EXPECT_FLOAT_EQ(At().y, -320);
    EXPECT_EQ(list->currentCharacter, 0);
    list->ForwardButtonPressed();
    Settle();
    EXPECT_FLOAT_EQ(At().y, 0);
    EXPECT_EQ(list->currentCharacter, 1);
    EXPECT_TRUE(Usable("Back"));
}

// ---- the home screen's how-to-play pages

const std::string kHelp = "Canvas/PopUps/PopUpHelp/AnimationHolder/Body/ContentHolder/";

struct HelpCarouselTest : ScreensFixture {
    ScrollRectSnapController* pages = nullptr;
    void SetUp() override {
        // The base SetUp makes the engine that the steps below use, so it has to come first.
        ScreensFixture::SetUp();
        ReachHome();
        Click("Canvas/BtnHelp");
        engine->RunFor(0.5);
        pages = Find(kHelp + "Pages/Content")->GetComponent<ScrollRectSnapController>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use pages
        // without checking it.
        ASSERT_NE(pages, nullptr);
    }
};

TEST_F(HelpCarouselTest, EveryPageIsAPictureAndALine) {
    const auto& list = pages->listOfCharacters;
    ASSERT_GE(list.size(), 6u);
    for (const auto& h : list) {
        GameObject* page = h.Get();
        ASSERT_NE(page->Find("Picture"), nullptr);
        // The picture is put together from child objects, so an empty holder would mean a blank
        // page.
        EXPECT_GE(page->Find("Picture")->childCount(), 1u) << page->name();
        EXPECT_FALSE(page->Find("Line")->GetComponent<Text>()->text.empty()) << page->name();
    }
    EXPECT_EQ(pages->currentCharacter, 0);
}

TEST_F(HelpCarouselTest, TheArrowAndASwipeTurnThePageAndTheBackKeyCloses) {
    Click(kHelp + "BtnForward");
    engine->RunFor(1.0);
    EXPECT_EQ(pages->currentCharacter, 1);
    // An unhurried swipe to the left over half the page, in one second.
    PixelRect r = Find(kHelp + "Pages")->GetComponent<RectTransform>()->ScreenRect();
    const float y = r.y + r.h * 0.5f;
    engine->input().InjectPress({r.x + r.w * 0.75f, y});
    engine->StepFixed();
    // The finger goes from 0.75 to 0.25 of the width in 60 equal moves, and is at 0.5 when i is
    // 30. Each move gets its own step, so the list is dragged along gradually before the release.
    for (int i = 1; i <= 60; ++i) {
        engine->input().InjectMove({r.x + r.w * (0.75f - 0.5f * static_cast<float>(i) / 60), y});
        engine->StepFixed();
    }
    engine->input().InjectRelease({r.x + r.w * 0.25f, y});
    engine->RunFor(2.0);
    EXPECT_EQ(pages->currentCharacter, 2);
    // The page must lie exactly on its slot; the right page number alone would also pass with the
    // content stopped part of the way.
    EXPECT_FLOAT_EQ(Find(kHelp + "Pages/Content")->localPosition().x, pages->snapPositions[2]);
    Back();
    engine->RunFor(0.5);
    EXPECT_FALSE(Find("Canvas/PopUps/PopUpHelp"));
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

}  // namespace
}  // namespace tidy::test
