// The help carousel on the real home screen: its dots show the page in
// focus, the "Got it" button keeps clear of them, and each page's line
// breaks evenly (no word left alone on a line) in every language, at both
// text sizes.

#include "frontend/PageDots.h"
#include "screens_fixture.h"
#include "state/Language.h"
#include "state/StoreKeys.h"
#include "tidy/render.h"

namespace tidy::test {
namespace {

const std::string kHelp = "Canvas/PopUps/PopUpHelp/AnimationHolder/Body/ContentHolder/";
constexpr int kPages = 6;

struct HelpPagesTest : ScreensFixture {
    void OpenHelp() {
        ReachHome();
        engine->RunFor(0.7);  // past the daily reward's arrival
        Click("Canvas/BtnHelp");
        engine->RunFor(1.0);
    }
    PageDots* Dots() { return Find(kHelp + "PageDots")->GetComponent<PageDots>(); }
    Color DotColor(int page) { return Find(kHelp + "PageDots/Dot" + std::to_string(page + 1))->GetComponent<Image>()->color; }
    PixelRect ScreenRect(const std::string& path) { return Find(path)->GetComponent<RectTransform>()->ScreenRect(); }
};

TEST_F(HelpPagesTest, TheDotsShowThePageBySwipeOrArrow) {
    OpenHelp();
    for (int page = 0; page < kPages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        EXPECT_EQ(Dots()->shownPage(), page);
        for (int other = 0; other < kPages; ++other)
            EXPECT_EQ(DotColor(other) == Dots()->currentColor, other == page);
        Click(kHelp + "BtnForward");
        engine->RunFor(1.0);
    }
    Click(kHelp + "BtnBackward");
    engine->RunFor(1.0);
    EXPECT_EQ(Dots()->shownPage(), kPages - 2) << "and back again";
}

TEST_F(HelpPagesTest, GotItKeepsClearOfTheDotsAndThePage) {
    OpenHelp();
    const PixelRect button = ScreenRect(kHelp + "BtnCloseHelp");
    for (const std::string& above : {std::string("PageDots"), std::string("Pages")}) {
        const PixelRect r = ScreenRect(kHelp + above);
        EXPECT_LE(r.y + r.h, button.y) << above << " ends above the button";
    }
}

struct LineCase {
    std::string language;
    bool bigger;
    std::string name;
};

class HelpLinesTest : public HelpPagesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HelpLinesTest, EachPagesLineBreaksEvenly) {
    engine->settings().SetString(store_keys::kLanguage, GetParam().language);
    engine->settings().SetInt("OptionBiggerText", GetParam().bigger ? 1 : 0);
    OpenHelp();
    int wrapped = 0;
    for (int page = 1; page <= kPages; ++page) {
        Text* line = Find(kHelp + "Pages/Content/Page" + std::to_string(page) + "/Line")->GetComponent<Text>();
        Text::Layout l;
        ASSERT_TRUE(line->Measure(engine->renderer(), l));
        ASSERT_FALSE(l.lineWidthsPx.empty()) << "the page's line is balanced";
        if (l.lineWidthsPx.size() < 2) continue;
        ++wrapped;
        const int longest = *std::max_element(l.lineWidthsPx.begin(), l.lineWidthsPx.end());
        for (int w : l.lineWidthsPx)
            EXPECT_GE(w, longest / 2) << "page " << page << ": \"" << line->text << "\" has a line of " << w << " px beside "
                                      << longest << " px";
    }
    EXPECT_GT(wrapped, 0) << "some lines wrap, so the check saw something";
}

std::vector<LineCase> LineCases() {
    std::vector<LineCase> cases;
    for (const LanguageInfo& l : kLanguages)
        for (bool bigger : {false, true}) cases.push_back({std::string(l.code), bigger, std::string(l.code) + (bigger ? "_bigger" : "")});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpLinesTest, ::testing::ValuesIn(LineCases()), CaseName{});

}  // namespace
}  // namespace tidy::test
