// Clear cues in the real rooms: with the option on the glow has an outline
// that pulses, a tool that has done its work shows a check mark and a refused
// drop shakes before it flies back; with it off none of them shows. And each
// cue reads without colour: in a greyscale picture of the screen it stands
// out from the same place in the same moment of a run without the option.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "fixtures/items/item_play.h"
#include "grey_frame.h"
#include "game/Game.h"
#include "room/Glow.h"
#include "state/PlayOptions.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

// A round part of the screen: the pixels whose centres lie between two
// distances from a centre.
struct Ring {
    Vec2 centre;
    float innerPx = 0, outerPx = 0;
};

// How the cue's pixels compare in grey with the same pixels without it.
struct GreyContrast {
    int pixels = 0;
    float differingShare = 0;  // |luma with - luma without| >= kCueLumaStep
    float darkShare = 0;       // luma with the cue <= kDark
    float brightShare = 0;     // luma with the cue >= kBright
    // Of kRays rays from the centre across the area, the share on which some
    // stretch differs by kCueLumaStep: an outline reads all round where
    // each of its directions shows at least one of its bands.
    float raysReading = 0;
};

constexpr int kRays = 360;

GreyContrast Compare(const GreyFrame& with, const GreyFrame& without, const Ring& area) {
    GreyContrast c;
    int differing = 0, dark = 0, bright = 0;
    for (int y = std::max(0, static_cast<int>(area.centre.y - area.outerPx)); y < std::min(with.height, static_cast<int>(area.centre.y + area.outerPx) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(area.centre.x - area.outerPx)); x < std::min(with.width, static_cast<int>(area.centre.x + area.outerPx) + 1); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - area.centre.x, static_cast<float>(y) + 0.5f - area.centre.y);
            if (d < area.innerPx || d > area.outerPx) continue;
            ++c.pixels;
            const float l = with.At(x, y);
            differing += std::abs(l - without.At(x, y)) >= kCueLumaStep;
            dark += l <= kDark;
            bright += l >= kBright;
        }
    int reading = 0;
    for (int ray = 0; ray < kRays; ++ray) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(ray) / kRays;
        float most = 0;
        for (float d = area.innerPx; d <= area.outerPx; d += 0.5f) {
            const int x = static_cast<int>(area.centre.x + d * std::cos(a));
            const int y = static_cast<int>(area.centre.y + d * std::sin(a));
            if (x < 0 || y < 0 || x >= with.width || y >= with.height) continue;
            most = std::max(most, std::abs(with.At(x, y) - without.At(x, y)));
        }
        reading += most >= kCueLumaStep;
    }
    c.raysReading = static_cast<float>(reading) / kRays;
    if (c.pixels > 0) {
        c.differingShare = static_cast<float>(differing) / static_cast<float>(c.pixels);
        c.darkShare = static_cast<float>(dark) / static_cast<float>(c.pixels);
        c.brightShare = static_cast<float>(bright) / static_cast<float>(c.pixels);
    }
    return c;
}

std::ostream& operator<<(std::ostream& os, const GreyContrast& c) {
    return os << c.pixels << " pixels, " << c.differingShare << " differ, " << c.darkShare << " dark, " << c.brightShare
              << " bright; " << c.raysReading << " of the rays read";
}

struct ClearCues : ItemPlay {
    // Room n with the option as the settings row sets it.
    void PlayCues(int n, bool on) {
        Play(n);
        ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::clearCues, on));
    }
    Glow* TheGlow() { return Find("GLOW")->GetComponent<Glow>(); }
    GameObject* GlowRing() { return Find("GLOW")->Find(Glow::kRingName); }
    GameObject* DoneMark(int slot) { return Find("ToolSlot" + std::to_string(slot))->Find(CleaningTool::kDoneMarkName); }
    bool InactiveShown(int slot) {
        return Find("ToolSlot" + std::to_string(slot))->Find("toolInactive")->GetComponent<Image>()->enabled();
    }
    Vec3 dropPoint;  // where the last refused drop let go of its item

    // A spot of room 1's floor in the open, away from every anchor.
    Vec3 Floor() { return Camera::Main(*engine)->ScreenToWorldPoint({960, 760, 100}); }

    // A spot of room 1's floor where no other item lies over the outline of
    // an item held there (the room's items are drawn above the glow).
    Vec3 OpenFloor() { return Camera::Main(*engine)->ScreenToWorldPoint({700, 640, 100}); }

    // The candle of room 1 held over the floor (a drag not let go) for
    // heldSec.
    GameObject* HoldCandle(double heldSec) { return HoldCandleAt(Floor(), heldSec); }
    GameObject* HoldCandleAt(Vec3 spot, double heldSec) {
        GameObject* candle = Find("Candle");
        Item* c = candle->GetComponent<Item>();
        c->OnBeginDrag(At(candle->position()));
        c->OnDrag(At(spot - c->diffPos));
        engine->RunFor(heldSec);
        return candle;
    }
    // The duster's whole budget (both cobwebs, in one stroke), and home again.
    CleaningTool* SpendDuster() {
        std::vector<GameObject*> webs;
        for (GameObject* o : engine->AllObjects(false))
            if (Item* it = o->GetComponent<Item>(); it && it->enabled() && o->name() == "Cobweb") webs.push_back(o);
        EXPECT_EQ(webs.size(), 2u);
        webs[1]->SetPosition(webs[0]->position() + Vec3{0.3f, 0, 0});
        CleaningTool* duster = Tool(1);
        DragTo(&duster->gameObject(), webs[0]->position() + Vec3{0.15f, 0, 0});
        EXPECT_TRUE(duster->usedUp);
        engine->RunFor(2.5);
        return duster;
    }
    // The same moment of two runs of room 1 with the same seed, one with the
    // option and one without: `stage` brings each run there, `area` says
    // (in the run with the cue) where the cue lies on screen.
    GreyContrast CueAgainstNone(const std::function<void()>& stage, const std::function<Ring()>& area) {
        PlayCues(1, true);
        stage();
        const Ring where = area();
        const GreyFrame with = TakeGreyFrame(*engine);
        PlayCues(1, false);
        stage();
        return Compare(with, TakeGreyFrame(*engine), where);
    }
    // Screen centre and half width of a UI object as drawn now.
    Ring ScreenDisc(GameObject* o, float innerShare, float outerShare) {
        PixelRect r = o->GetComponent<RectTransform>()->ScreenRect();
        const float half = r.w * 0.5f;
        return {{r.x + half, r.y + r.h * 0.5f}, half * innerShare, half * outerShare};
    }
};

// ---------------------------------------------------------------- the glow

TEST_F(ClearCues, TheGlowsOutlinePulsesAroundTheHeldItemUntilItIsLetGo) {
    PlayCues(1, true);
    GameObject* candle = HoldCandle(0);
    engine->StepFixed();
    GameObject* ring = GlowRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());

    // One period, frame by frame: from its smallest to its largest and back,
    // about the held item.
    float smallest = 10, largest = 0;
    const float startScale = ring->localScale().x;
    const int framesPerPeriod = static_cast<int>(std::lround(Glow::kPulsePeriodSec * 60));
    for (int i = 0; i < framesPerPeriod; ++i) {
        engine->StepFixed();
        smallest = std::min(smallest, ring->localScale().x);
        largest = std::max(largest, ring->localScale().x);
        EXPECT_NEAR(Distance2D(ring->GetComponent<RectTransform>()->position(), candle->position()), 0, 1e-3);
    }
    EXPECT_NEAR(smallest, Glow::kPulseMinScale, 0.01f);
    EXPECT_NEAR(largest, Glow::kPulseMaxScale, 0.01f);
    EXPECT_NEAR(ring->localScale().x, startScale, 1e-4f) << "a whole period later it is where it was";

    // Let go on the floor: refused, the glow goes and its outline with it.
    candle->GetComponent<Item>()->OnEndDrag({});
    engine->RunFor(1.0);
    EXPECT_EQ(TheGlow()->activeItem.Get(), nullptr);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FALSE(TheGlow()->pulse().Running()) << "the pulse ends when the outline goes";
    EXPECT_EQ(TheGlow()->RunningCoroutines(), 0);

    // The next item takes it up afresh.
    HoldCandle(0.1);
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(TheGlow()->pulse().Running());
    EXPECT_EQ(TheGlow()->RunningCoroutines(), 1);
}

TEST_F(ClearCues, OffTheGlowHasNoOutline) {
    PlayCues(1, false);
    HoldCandle(0.5);
    EXPECT_TRUE(Find("GLOW")->GetComponent<Image>()->enabled());
    EXPECT_EQ(GlowRing(), nullptr);
    EXPECT_EQ(TheGlow()->RunningCoroutines(), 0);
}

TEST_F(ClearCues, TheGlowsOutlineReadsInGrey) {
    // The candle held for half a period: the outline at its largest.
    const GreyContrast c = CueAgainstNone([&] { HoldCandleAt(OpenFloor(), Glow::kPulsePeriodSec / 2); }, [&] {
        // The outline's bands lie between 99/128 and 125/128 of the
        // picture's half width; a pixel's margin keeps the soft edges out.
        Ring area = ScreenDisc(GlowRing(), 100.0f / 128, 124.0f / 128);
        area.centre = Screen(Find("Candle")->position());
        return area;
    });
    ASSERT_GT(c.pixels, 2000) << c;
    // All round, one of its bands stands out from the coloured glow and the
    // room behind it: the dark ones on the pale floor, the white one on
    // darker things. (Measured: every ray. Only the few directions that the
    // held item itself may cover are spared.)
    EXPECT_GE(c.raysReading, 0.95f) << c;
    EXPECT_GE(c.darkShare, 0.25f) << c;
    EXPECT_GE(c.brightShare, 0.2f) << c;
}

// ---------------------------------------------------------------- a spent tool

TEST_F(ClearCues, ASpentToolShowsItsCheckMarkOnceHomeOverItsSpentPicture) {
    PlayCues(1, true);
    CleaningTool* duster = Tool(1);
    EXPECT_EQ(DoneMark(1), nullptr);
    SpendDuster();
    ASSERT_TRUE(InactiveShown(1)) << "what a spent tool does stays as it was";
    GameObject* mark = DoneMark(1);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeInHierarchy());
    GameObject* holder = Find("ToolSlot1");
    EXPECT_EQ(holder->child(holder->childCount() - 1), mark) << "drawn over the spent picture";
    EXPECT_EQ(DoneMark(2), nullptr) << "the brush still has work";
    EXPECT_EQ(DoneMark(3), nullptr);

    // Still spent: it refuses drags, and the mark stays.
    DragTo(&duster->gameObject(), {0, 0, 0});
    EXPECT_FALSE(duster->dragging);
    EXPECT_TRUE(mark->activeInHierarchy());
}

TEST_F(ClearCues, OffASpentToolShowsOnlyItsSpentPicture) {
    PlayCues(1, false);
    SpendDuster();
    EXPECT_TRUE(InactiveShown(1));
    EXPECT_EQ(DoneMark(1), nullptr);
}

TEST_F(ClearCues, TheSpentToolsMarkFollowsTheOptionSwitchedInTheRoomsSettings) {
    PlayCues(1, false);
    SpendDuster();
    ASSERT_EQ(DoneMark(1), nullptr);
    const std::string rows = "Canvas/PopUps/PopUpSettings/AnimationHolder/Body/ContentHolder/";
    auto switchInSettings = [&] {
        // The options menu may still be out from the last time.
        if (!StateOf<FrontEnd>(*engine).optionsMenuOpen()) TapUI("Canvas/Hud/BtnMenu");
        engine->RunFor(0.5);
        TapUI("Canvas/Hud/MoreOptionsMenu/BtnSettings");
        engine->RunFor(0.5);
        TapUI(rows + "RowClearCues");
        TapUI(rows + "BtnClose");
        engine->RunFor(4.0);  // the room resumes
    };
    switchInSettings();
    ASSERT_TRUE(PlayOptions::Current(*engine).clearCues);
    ASSERT_NE(DoneMark(1), nullptr);
    EXPECT_TRUE(DoneMark(1)->activeInHierarchy());
    switchInSettings();
    ASSERT_FALSE(PlayOptions::Current(*engine).clearCues);
    EXPECT_FALSE(DoneMark(1)->activeInHierarchy());
}

TEST_F(ClearCues, TheCheckMarkReadsInGrey) {
    // The mark's white edge, dark rim, white face and dark tick: within 0.9
    // of its half width.
    const GreyContrast c = CueAgainstNone([&] { SpendDuster(); }, [&] { return ScreenDisc(DoneMark(1), 0, 0.9f); });
    ASSERT_GT(c.pixels, 3000) << c;
    // Against the spent picture (a grey veil with a small coloured tick) the
    // mark stands out over most of its face.
    EXPECT_GE(c.differingShare, 0.6f) << c;
    EXPECT_GE(c.darkShare, 0.15f) << c;
    EXPECT_GE(c.brightShare, 0.4f) << c;
}

TEST(ClearCuesPictures, AnInstalledGameCarriesThem) {
    // No scene names them (the code makes their objects), so the installed
    // asset list must hear of them from the code.
    const std::vector<std::string> files = AssetsToInstall(TIDY_SOURCE_ASSETS);
    for (const std::string picture : {Glow::kRingSprite, CleaningTool::kDoneMarkSprite})
        EXPECT_TRUE(std::ranges::count(files, picture + ".png")) << picture;
}

// ---------------------------------------------------------------- a refused drop

// One way of refusing: sets the room up, then refuses the item's drop (the
// drop call is the last thing it does, so the refusal happens in the frame
// that follows its return).
struct RefusalCase {
    const char* name;
    int room;
    std::function<GameObject*(ClearCues&)> refuse;
};

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

// The refused item's track from the frame of its refusal until it is home.
struct Track {
    Vec3 droppedAt, home;
    std::vector<Vec3> positions;  // one per frame
    int framesHome = -1;          // frames until it rests at home, open again
};

class RefusedDrop : public ClearCues, public ::testing::WithParamInterface<RefusalCase> {
protected:
    Track Refuse(bool cues) {
        PlayCues(GetParam().room, cues);
        GameObject* item = GetParam().refuse(*this);
        Item* it = item->GetComponent<Item>();
        Track t;
        t.droppedAt = dropPoint;
        t.home = it->startPosition;
        for (int frame = 1; frame <= 120; ++frame) {
            engine->StepFixed();
            t.positions.push_back(item->position());
            if (!it->movingBack && item->position() == t.home) {
                t.framesHome = frame;
                break;
            }
        }
        return t;
    }
};

TEST_P(RefusedDrop, ShakesSideToSideThenFliesHomeAsBefore) {
    const Track off = Refuse(false);
    const Track on = Refuse(true);
    ASSERT_GT(off.framesHome, 0);
    ASSERT_GT(on.framesHome, 0);
    ASSERT_EQ(on.droppedAt, off.droppedAt) << "the same drop in both runs";

    // Off: it makes straight for home, closer every frame.
    for (std::size_t i = 1; i < off.positions.size(); ++i)
        EXPECT_LE(Distance(off.positions[i], off.home), Distance(off.positions[i - 1], off.home) + 1e-5f) << i;

    // On: where it was dropped it swings right, left, right..., only
    // sideways, each swing held for the clock's step; then it flies home.
    std::vector<float> swings;
    for (const Vec3& p : on.positions) {
        const Vec3 d = p - on.droppedAt;
        if (std::abs(d.y) > 1e-4f || std::abs(d.z) > 1e-4f || std::abs(d.x) > kShakeAmplitude + 1e-4f) break;  // on its way home
        if (swings.empty() || std::abs(swings.back() - d.x) > 1e-4f) swings.push_back(d.x);
    }
    ASSERT_EQ(swings.size(), static_cast<std::size_t>(kShakeSteps));
    for (int step = 0; step < kShakeSteps; ++step) EXPECT_NEAR(swings[static_cast<std::size_t>(step)], ShakeOffsetX(step), 1e-4f) << step;
    EXPECT_NEAR(std::abs(swings.front()), kShakeAmplitude, 1e-4f);

    // The shake adds its time, to the frame, and the flight home is the same.
    // (A wait resumes at the first frame at least its time later: at 60
    // frames a second each step of the shake is held for 3 frames.)
    const int shakeFrames = kShakeSteps * static_cast<int>(std::ceil(kShakeStepSec * 60));
    EXPECT_EQ(on.framesHome - off.framesHome, shakeFrames) << "on " << on.framesHome << ", off " << off.framesHome;
    ASSERT_GE(on.positions.size(), 10u);
    for (std::size_t k = 1; k <= 10; ++k)
        EXPECT_NEAR(Distance(on.positions[on.positions.size() - k], off.positions[off.positions.size() - k]), 0, 1e-4f)
            << "the last frames of the flight home, " << k;
}

GameObject* DropCandleOnTheFloor(ClearCues& t) {
    GameObject* candle = t.Find("Candle");
    Item* c = candle->GetComponent<Item>();
    c->OnBeginDrag(t.At(candle->position()));
    c->OnDrag(t.At(t.Floor() - c->diffPos));
    t.dropPoint = candle->position();
    c->OnEndDrag({});
    return candle;
}

GameObject* ThrowRubbishBesideTheTrash(ClearCues& t) {
    GameObject* apple = t.Anchor("A7")->Find("AppleBad");
    Item* a = apple->GetComponent<Item>();
    a->OnBeginDrag(t.At(apple->position()));
    a->OnDrag(t.At(Vec3{0, -1, 0} - a->diffPos));
    t.dropPoint = apple->position();
    a->OnEndDrag({});
    return apple;
}

GameObject* PutBreadWhereItsHolderWas(ClearCues& t) {
    t.engine->Destroy(t.Find("BreadBoxLid_A"));
    t.engine->StepFixed();
    GameObject* bread = t.Find("Bread");
    Item* b = bread->GetComponent<Item>();
    b->OnBeginDrag(t.At(bread->position()));
    b->OnDrag(t.At(t.Anchor("E5")->position() - b->diffPos));
    t.dropPoint = bread->position();
    b->OnEndDrag({});
    return bread;
}

GameObject* TapCandleOntoTheFloor(ClearCues& t) {
    PlayOptions::Set(*t.engine, &PlayOptions::tapToPlace, true);
    GameObject* candle = t.Find("Candle");
    t.Tap(candle);
    const Vec2 p = t.Screen(t.Floor());
    t.engine->input().InjectPress(p);
    t.engine->StepFixed();
    t.engine->input().InjectRelease(p);  // the next frame places it there
    const Vec3 place = Camera::Main(*t.engine)->ScreenToWorldPoint({p.x, p.y, 100});
    t.dropPoint = {place.x, place.y, 0};
    return candle;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, RefusedDrop,
    ::testing::Values(RefusalCase{"OffEveryAnchor", 1, DropCandleOnTheFloor},
                      RefusalCase{"RubbishBesideTheTrash", 3, ThrowRubbishBesideTheTrash},
                      RefusalCase{"HolderGone", 3, PutBreadWhereItsHolderWas},
                      RefusalCase{"TapToPlaceElsewhere", 1, TapCandleOntoTheFloor}),
    [](const ::testing::TestParamInfo<RefusalCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace tidy::test
