// The eight room tables against their anchors and templates.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "internal/json.h"
#include "content/committed_rooms.h"
#include "content/ItemsData.h"
#include "content/RoomData.h"
#include "room/CleaningTool.h"
#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy {
namespace {

std::string Asset(const std::string& rel) { return std::string(TIDY_SOURCE_ASSETS) + "/" + rel; }

// The committed room file of a room, read once per run as the game reads it.
const RoomData& Room(int room) {
    const RoomData* data = CommittedRooms().Find(room);
    EXPECT_NE(data, nullptr) << CommittedRooms().Problem(room);
    // Returned when the file was refused, so that the caller gets a valid reference. The failure
    // is already recorded above, and the checks that follow run on an empty table.
    static const RoomData empty;
    return data ? *data : empty;
}

// Number of records in rooms 1 to 8, indexed by room - 1: room 3 has kSizes[2] = 30.
constexpr int kSizes[8] = {24, 27, 30, 35, 35, 39, 38, 39};

class RoomTableTest : public ::testing::TestWithParam<int> {};

TEST_P(RoomTableTest, SizeAndAnchorsAgreeWithTheLayout) {
    const int room = GetParam();
    const RoomData& lay = Room(room);
    const ItemTable& t = lay.items;
    EXPECT_EQ(static_cast<int>(t.size()), kSizes[room - 1]);
    // Anchors claimed so far in this room. insert().second turns false when a record claims one a
    // second time, which would put two items on the same spot.
    std::set<std::string> starts, ends;
    for (const auto& [key, r] : t) {
        auto names = r.startAnchors;
        EXPECT_FALSE(names.empty()) << key;
        for (const auto& a : names) {
            EXPECT_TRUE(lay.anchors.count(a)) << key << ": start anchor " << a << " missing from the layout";
            EXPECT_TRUE(starts.insert(a).second) << key << ": start anchor " << a << " shared";
        }
        // These three actions leave the item at an end position, so they need an end anchor, and
        // the other actions must not have one.
        bool placed = r.action == ItemActionType::move || r.action == ItemActionType::moveAndChangeSprite ||
                      r.action == ItemActionType::changeSprite;
        EXPECT_EQ(placed, !r.endAnchor.empty()) << key;
        if (placed) {
            EXPECT_TRUE(lay.anchors.count(r.endAnchor)) << key << ": end anchor " << r.endAnchor;
            EXPECT_TRUE(ends.insert(r.endAnchor).second) << key << ": end anchor shared";
        }
        for (const auto& a : r.alternativeEndAnchors) EXPECT_TRUE(lay.anchors.count(a)) << key << ": alternative " << a;
        // The two lists are paired by index: one template for each alternative anchor.
        EXPECT_EQ(r.alternativeEndAnchors.size(), r.alternativePrefabs.size()) << key;
        EXPECT_EQ(r.action == ItemActionType::clean, r.tool != ToolType::none) << key;
        // Compares the enum's number, so it relies on hide and none standing after the value 6 in
        // ItemActionType. Reordering the enum changes what this accepts.
        EXPECT_LE(static_cast<int>(r.action), 6) << key << ": hide/none would keep the room from being cleared";
    }
}

TEST_P(RoomTableTest, EveryTemplateAndTwinExistsWithSpriteColliderAndItem) {
    const int room = GetParam();
    const std::string dir = "Items/Room" + std::to_string(room) + "/";
    // A set, because numbered copies share one template: "Dust*1" and "Dust*2" would both give
    // "Dust". A name with "_A" also needs its finished twin, as "Cup_A" needs "Cup_B".
    std::set<std::string> names;
    for (const auto& [key, r] : Room(room).items) {
        names.insert(TemplateName(key));
        if (TemplateName(key).find("_A") != std::string::npos) names.insert(FinishedName(TemplateName(key)));
        for (const auto& p : r.alternativePrefabs) names.insert(p);
    }
    for (const auto& name : names) {
        auto doc = ReadJsonFile(Asset(dir + name + ".json"));
        // Stops the test here, since the lines below dereference the parsed document.
        ASSERT_TRUE(doc) << doc.error;
        std::set<std::string> types;
        for (const auto& c : (*doc.value)["components"]) types.insert(c["type"].get<std::string>());
        EXPECT_TRUE(types.count("SpriteRenderer") && types.count("BoxCollider2D") && types.count("Item")) << name;
        for (const auto& c : (*doc.value)["components"])
            if (c["type"] == "SpriteRenderer") {
                // The sprite is written as a path from the assets folder without its extension.
                std::string sprite = c["sprite"].get<std::string>();
                EXPECT_TRUE(ReadTextFile(Asset(sprite + ".png"))) << name << ": " << sprite;
            }
    }
}

// Checks the link between a holder and its contents from the contents' side: the items that name a
// holder must be the same set as the holder's own list, whatever the order.
TEST_P(RoomTableTest, HoldersAndTheirListsAgree) {
    const ItemTable& t = Room(GetParam()).items;
    std::map<std::string, std::set<std::string>> named;  // holder -> items naming it
    std::map<std::string, const ItemData*> byName;
    // The pointers refer to records inside the table, which the catalogue keeps for the run.
    // Copies that share a template name overwrite each other, and the last one stays.
    for (const auto& [key, r] : t) byName[TemplateName(key)] = &r;
    for (const auto& [key, r] : t) {
        if (r.holder.empty()) continue;
        ASSERT_TRUE(byName.count(r.holder)) << key << ": holder " << r.holder << " is not an item of the room";
        // A holder lists its contents by the name they have once placed, so "Cup2_A" is looked for
        // as "Cup2_B".
        std::string placedName = FinishedName(TemplateName(key));
        named[r.holder].insert(placedName);
    }
    for (const auto& [holder, items] : named) {
        auto list = byName[holder]->dependentItems;
        EXPECT_EQ(std::set<std::string>(list.begin(), list.end()), items) << holder;
    }
}

// Every item is fully on screen at 4:3, 16:9 and 2:1, with the room scaled
// as the screen fitting scales it and item sizes taken from their sprites.
TEST_P(RoomTableTest, EveryStartAnchorIsInsideTheVisibleAreaFromFourThreeToTwoOne) {
    const int room = GetParam();
    const RoomData& lay = Room(room);
    for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 2.0f}) {
        // 1 at 16:9, about 0.969 at 4:3 (0.444 * -0.07 = -0.031) and about 1.016 at 2:1. Anchors
        // and items are scaled alike.
        float d = 1.0f + (1.7777778f - aspect) * -0.07f;
        // The visible height is fixed at 1080 units and the width follows the aspect: half of it
        // is 720 at 4:3, 960 at 16:9 and 1080 at 2:1.
        float halfW = 540.0f * aspect, halfH = 540.0f;
        for (const auto& [key, r] : lay.items) {
            // Uses the longer side in both directions, so an item turned by 90 degrees still fits.
            // A scale of 40 at 16:9 gives 60 units.
            float halfItem = 1.5f * std::max(r.scale.x, r.scale.y) * d;  // the sprite's longer side is 3 * SCALE
            for (const auto& a : r.startAnchors) {
                Vec2 p = lay.anchors.at(a) * d;
                EXPECT_LE(std::fabs(p.x) + halfItem, halfW) << "room " << room << " " << key << " at " << a << ", aspect " << aspect;
                EXPECT_LE(std::fabs(p.y) + halfItem, halfH) << "room " << room << " " << key << " at " << a << ", aspect " << aspect;
            }
        }
    }
}

// The end of Range is exclusive, so this runs rooms 1 to 8.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomTableTest, ::testing::Range(1, 9),
                         test::NumberedName{"Room"});

TEST(ItemsDataTest, TheCatalogueReadsEachRoomOnceAndRefusesOtherNumbers) {
    RoomCatalogue rooms(TIDY_SOURCE_ASSETS);
    const RoomData* three = rooms.Open(3);
    ASSERT_NE(three, nullptr);
    ASSERT_NE(rooms.Open(5), nullptr);
    // Read through the pointer from before room 5 was opened: opening another room must not move
    // or drop the records of this one.
    EXPECT_EQ(three->items.size(), 30u) << "room 3 keeps its records";
    const RoomData* five = rooms.Find(5);
    EXPECT_EQ(rooms.Open(5), five) << "a second open reads nothing again";
    EXPECT_EQ(five->items.size(), 35u);
    LogCapture log;
    EXPECT_EQ(rooms.Open(0), nullptr);
    EXPECT_EQ(rooms.Open(9), nullptr);
    // The refusal of room 0 has a line of its own, so the line for room 9 is counted once.
    EXPECT_EQ(log.Count("there is no room 9 (rooms are 1 to 8); room 9 does not start"), 1) << "one line per refusal";
}

TEST(ItemsDataTest, ReturnRoomToolsIsTheSameForEveryRoomAndNoneOutside) {
    for (int room = 1; room <= 8; ++room)
        EXPECT_EQ(CleaningTool::ReturnRoomTools(room), (std::array<ToolType, 3>{ToolType::duster, ToolType::brush, ToolType::sponge}));
    for (int room : {0, 9, -1})
        EXPECT_EQ(CleaningTool::ReturnRoomTools(room), (std::array<ToolType, 3>{ToolType::none, ToolType::none, ToolType::none}));
}

}  // namespace
}  // namespace tidy
