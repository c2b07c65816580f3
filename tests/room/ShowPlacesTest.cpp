// Show places in the real rooms: while a thing is held, exactly the places
// its record says take it are outlined (its end anchor and alternatives, its
// holder, the bin for rubbish), each outline drawn around its place; the
// outlines go when it is let go or put back; a taken anchor and a holder
// gone are no places; with the option off no outline is ever made. And the
// outline reads without colour: in grey it stands out from the same moment
// of a run without the option.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "content/RoomData.h"
#include "fixtures/items/item_play.h"
#include "grey_frame.h"
#include "room/PlaceOutlines.h"
#include "state/PlayOptions.h"
#include "tidy/sprite.h"

namespace tidy::test {
namespace {

using Paths = std::set<std::string>;

std::string Join(const Paths& paths) {
    std::ostringstream out;
    for (const std::string& p : paths) out << " " << p;
    return out.str();
}

bool Carried(ItemActionType a) {
    return a == ItemActionType::move || a == ItemActionType::moveAndChangeSprite || a == ItemActionType::dispose;
}

struct ShowPlaces : ItemPlay {
    void PlayPlaces(int n, bool on) {
        Play(n);
        ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::showPlaces, on));
    }
    PlaceOutlines* Outlines() { return Find("PlaceOutlines")->GetComponent<PlaceOutlines>(); }

    // The places outlined now, as paths, after checking that each has an
    // outline drawn around it: four corners, active, that enclose the
    // place's own position.
    Paths Outlined() {
        Paths paths;
        GameObject* root = Find("PlaceOutlines");
        std::vector<GameObject*> shown;
        for (GameObject* o : root->children())
            if (o->activeSelf()) shown.push_back(o);
        EXPECT_EQ(shown.size(), Outlines()->places.size()) << "one outline a place";
        for (std::size_t i = 0; i < Outlines()->places.size(); ++i) {
            GameObject* place = Outlines()->places[i].Get();
            if (!place) {
                ADD_FAILURE() << "a place outlined that is gone";
                continue;
            }
            paths.insert(place->Path());
            if (i >= shown.size()) continue;
            GameObject* outline = shown[i];
            EXPECT_EQ(outline->childCount(), 4u);
            float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
            for (GameObject* corner : outline->children()) {
                EXPECT_TRUE(corner->activeInHierarchy());
                const auto* r = corner->GetComponent<SpriteRenderer>();
                EXPECT_TRUE(r && r->sprite) << place->Path();
                if (!r) continue;
                EXPECT_EQ(r->sortingLayerName, PlaceOutlines::kSortingLayer);
                left = std::min(left, corner->position().x);
                right = std::max(right, corner->position().x);
                low = std::min(low, corner->position().y);
                high = std::max(high, corner->position().y);
            }
            const Vec3 at = place->position();
            EXPECT_TRUE(left < at.x && at.x < right && low < at.y && at.y < high)
                << place->Path() << " lies inside its outline";
        }
        return paths;
    }

    // The places room n's record says take the thing named `name`, as they
    // are at the room's start (every anchor free, every holder there). Alike
    // things ("Cactus*1", "Cactus*2") share a name: each of their records.
    std::vector<Paths> RecordedPlaces(int n, const std::string& name) {
        std::vector<Paths> all;
        const std::string anchors = "BackgroundCanvas/ImageBG/Room" + std::to_string(n) + "/";
        for (const auto& [key, record] : RoomCatalogueOf(*engine).Find(n)->items) {
            if (TemplateName(key) != name || !Carried(record.action)) continue;
            Paths p;
            if (record.action == ItemActionType::dispose) {
                p.insert("BackgroundCanvas/Trash");
            } else {
                p.insert(anchors + record.endAnchor);
                for (const std::string& alt : record.alternativeEndAnchors) p.insert(anchors + alt);
                if (!record.holder.empty()) {
                    GameObject* holder = Find(record.holder);
                    EXPECT_NE(holder, nullptr) << key << ": its holder " << record.holder << " is there at the start";
                    if (holder) p.insert(holder->Path());
                }
            }
            all.push_back(p);
        }
        return all;
    }

    // Takes the thing up by a drag (not let go) and lets a frame pass.
    void Hold(Item* it) {
        it->OnBeginDrag(At(it->gameObject().position()));
        engine->StepFixed();
    }
    // Lets it go far off every place (it is refused and flies back home).
    void LetGoNowhere(Item* it) {
        it->OnDrag(At(Vec3{60, -60, 0} - it->diffPos));
        it->OnEndDrag({});
        engine->StepFixed();
    }
    std::vector<Item*> CarriedThings() {
        std::vector<Item*> things;
        for (Item* it : engine->FindObjectsOfType<Item>())
            if (it->enabled() && Carried(it->itemActionType)) things.push_back(it);
        return things;
    }
};

class EveryRoom : public ShowPlaces, public ::testing::WithParamInterface<int> {};

TEST_P(EveryRoom, EachThingHeldShowsExactlyThePlacesItsRecordNames) {
    const int n = GetParam();
    PlayPlaces(n, true);
    const std::vector<Item*> things = CarriedThings();
    ASSERT_GT(things.size(), 5u);
    int held = 0;
    for (Item* it : things) {
        const std::string name = it->gameObject().name();
        const std::vector<Paths> recorded = RecordedPlaces(n, name);
        ASSERT_FALSE(recorded.empty()) << name;
        Hold(it);
        ASSERT_TRUE(it->Held()) << name;
        const Paths shown = Outlined();
        EXPECT_TRUE(std::find(recorded.begin(), recorded.end(), shown) != recorded.end())
            << "room " << n << ", " << name << " shows" << Join(shown) << "; its record names" << Join(recorded.front());
        LetGoNowhere(it);
        EXPECT_TRUE(Outlines()->places.empty()) << name << ": let go, its outlines go";
        EXPECT_TRUE(Outlined().empty()) << name;
        engine->RunFor(0.6);  // home again
        ++held;
    }
    EXPECT_EQ(held, static_cast<int>(things.size()));
    EXPECT_EQ(tasks->reports(), 0) << "nothing was placed on the way";
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryRoom, ::testing::Range(1, kRoomCount + 1),
                         [](const auto& tested) { return "Room" + std::to_string(tested.param); });

TEST_F(ShowPlaces, OffNoOutlineIsEverMade) {
    PlayPlaces(1, false);
    for (Item* it : CarriedThings()) {
        Hold(it);
        EXPECT_TRUE(Outlines()->places.empty()) << it->gameObject().name();
        LetGoNowhere(it);
        engine->RunFor(0.6);
    }
    EXPECT_EQ(Find("PlaceOutlines")->childCount(), 0u);
}

TEST_F(ShowPlaces, AnAnchorTakenIsNoPlaceAndTheOtherOfAlikeThingsShowsOnlyTheOneLeft) {
    PlayPlaces(3, true);
    std::vector<GameObject*> cacti;
    for (Item* it : CarriedThings())
        if (it->gameObject().name() == "Cactus") cacti.push_back(&it->gameObject());
    ASSERT_EQ(cacti.size(), 2u);
    const std::string e2 = Anchor("E2")->Path(), e3 = Anchor("E3")->Path();
    Item* first = cacti[0]->GetComponent<Item>();
    Hold(first);
    EXPECT_EQ(Outlined(), (Paths{e2, e3}));
    // Put on E3, whichever its own anchor is.
    first->OnDrag(At(Anchor("E3")->position() - first->diffPos));
    first->OnEndDrag({});
    engine->RunFor(1.0);
    ASSERT_EQ(tasks->reports(), 1);
    EXPECT_TRUE(Outlined().empty());

    Hold(cacti[1]->GetComponent<Item>());
    EXPECT_EQ(Outlined(), (Paths{e2}));
}

TEST_F(ShowPlaces, AHolderGoneTakesItsAnchorAwayWithIt) {
    PlayPlaces(3, true);
    Item* bread = ItemOf("Bread");
    ASSERT_NE(bread, nullptr);
    ASSERT_FALSE(bread->itemHolder.empty());
    Hold(bread);
    EXPECT_EQ(Outlined().size(), 2u) << "its anchor and its holder";
    LetGoNowhere(bread);
    engine->RunFor(0.6);

    engine->Destroy(Find(bread->itemHolder));
    engine->StepFixed();
    Hold(bread);
    EXPECT_TRUE(Outlined().empty()) << "a drop on its anchor is refused now";
}

TEST_F(ShowPlaces, AThingPickedUpByATapShowsItsPlacesUntilItIsPutBack) {
    PlayPlaces(1, true);
    ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::tapToPlace, true));
    GameObject* candle = Find("Candle");
    Tap(candle);
    engine->StepFixed();
    EXPECT_EQ(Outlined(), (Paths{Anchor("E8")->Path()}));
    Tap(candle);  // tapped again: back where it was
    engine->StepFixed();
    EXPECT_TRUE(Outlined().empty());
}

TEST_F(ShowPlaces, TheOutlineReadsInGrey) {
    // The sweater of room 1 held over the open floor: its spot in the drawer
    // and the drawer are outlined. The same moment of a run without the
    // option, same seed, is the picture to stand out from.
    auto holdSweater = [&](bool on) {
        PlayPlaces(1, on);
        Item* sweater = ItemOf("Sweater");
        Hold(sweater);
        sweater->OnDrag(At(Camera::Main(*engine)->ScreenToWorldPoint({700, 640, 100}) - sweater->diffPos));
        engine->StepFixed();
    };
    holdSweater(true);
    // Each corner's square on screen.
    std::vector<PixelRect> squares;
    for (GameObject* outline : Find("PlaceOutlines")->children()) {
        if (!outline->activeSelf()) continue;
        for (GameObject* corner : outline->children()) {
            const auto* r = corner->GetComponent<SpriteRenderer>();
            const Vec2 half = r->sprite->Size() * 0.5f;
            const Vec3 scale = corner->lossyScale();
            const Vec2 low = Screen(corner->position() - Vec3{half.x * scale.x, half.y * scale.y, 0});
            const Vec2 high = Screen(corner->position() + Vec3{half.x * scale.x, half.y * scale.y, 0});
            squares.push_back({std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)});
        }
    }
    ASSERT_EQ(squares.size(), 8u) << "two places, four corners each";
    const GreyFrame with = TakeGreyFrame(*engine);
    holdSweater(false);
    const GreyFrame without = TakeGreyFrame(*engine);

    int pixels = 0, differing = 0, dark = 0, bright = 0;
    for (const PixelRect& q : squares)
        for (int y = static_cast<int>(q.y); y < static_cast<int>(q.y + q.h); ++y)
            for (int x = static_cast<int>(q.x); x < static_cast<int>(q.x + q.w); ++x) {
                ++pixels;
                const float l = with.At(x, y);
                if (std::abs(l - without.At(x, y)) < kCueLumaStep) continue;
                ++differing;
                dark += l <= kDark;
                bright += l >= kBright;
            }
    ASSERT_GT(pixels, 2000);
    // The corner's arms cover about two fifths of its square; measured: 0.38
    // differ, 0.31 dark, 0.06 bright. An outline only in a colour as light as
    // the floor would differ by almost nothing.
    const auto share = [&](int n) { return static_cast<float>(n) / static_cast<float>(pixels); };
    EXPECT_GE(share(differing), 0.25f) << differing << " of " << pixels;
    EXPECT_GE(share(dark), 0.15f) << dark << " of " << pixels << ": the dark band";
    EXPECT_GE(share(bright), 0.03f) << bright << " of " << pixels << ": the white band";
}

}  // namespace
}  // namespace tidy::test
