// The room files: the committed ones hold exactly the tables the game played
// before they became data, a bad file is refused with one line naming the
// file, the record and the problem, and a refused room is never built.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "content/committed_rooms.h"
#include "content/RoomData.h"
#include "game/Game.h"
#include "room/Item.h"
#include "room/room_fixture.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

// Nine significant digits are enough to tell any two float values apart, so a change in the last
// bit of a field changes the text and with it the fingerprint.
std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// A list as the tables wrote it before the files held arrays.
std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    // The separator goes in front of a name once there is text before it, so {"A1", "A3"} gives
    // "A1;A3" and an empty list gives an empty string.
    for (const std::string& n : names) s += (s.empty() ? "" : ";") + n;
    return s;
}

// Every field of every record, in table order, as one text.
std::string CanonicalText(const ItemTable& t) {
    // The fingerprints in kRoomsBefore were taken from exactly this text. Changing the field
    // order, a separator or the number format breaks all eight, and so does renumbering
    // ItemActionType or ToolType, because both are written as numbers.
    std::string s;
    for (const auto& [key, r] : t)
        s += key + "|" + std::to_string(static_cast<int>(r.action)) + "|" + Num(r.scale.x) + "," + Num(r.scale.y) + "|" +
             Num(r.endScaleFactor) + "|" + r.endAnchor + "|" + Joined(r.startAnchors) + "|" + std::to_string(r.startRotationDeg) + "|" +
             Num(r.endRotationDeg) + "|" + std::to_string(static_cast<int>(r.tool)) + "|" + r.holder + "|" +
             (r.destroyWithHolder ? "1" : "0") + "|" + Joined(r.dependentItems) + "|" + Joined(r.alternativeEndAnchors) + "|" +
             Joined(r.alternativePrefabs) + "\n";
    return s;
}

// The 64-bit FNV-1a hash: each byte is mixed in by xor, then the hash is multiplied by the prime.
// Overflow of the unsigned product wraps modulo 2^64, as the hash requires.
std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        // Where char is signed, a byte from 128 up would be negative and widen to set all the
        // upper bits, giving another hash. The cast keeps it between 0 and 255.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Records a failure that names the file's problem, then returns an empty room, so that callers can
// hold a reference and go on to the next room.
const RoomData& Committed(int room) {
    const RoomData* data = CommittedRooms().Find(room);
    if (!data) ADD_FAILURE() << CommittedRooms().Problem(room);
    static const RoomData empty;
    return data ? *data : empty;
}

// The tables as the game compiled them in before they became files: the
// fingerprint is CanonicalText's, taken from those tables; the shifts are
// the ones the room scene applied.
struct RoomBefore {
    int room;
    // The number of records, which is also the number of tasks, because every record is one.
    std::size_t tasks;
    std::uint64_t fingerprint;
    float shiftY;
    // The key of the last record. Together with the fixed first key it shows that the table keeps
    // the order of the file.
    const char* lastKey;
};
// Also used by EachRoomIsShiftedAsItsFileSays, which compares the shifts with the positions in the
// built scene.
constexpr RoomBefore kRoomsBefore[] = {
    {1, 24, 0xc18d5ff31f1bbf86ull, -50, "PictureFrame"}, {2, 27, 0xd22d82abfbcdc63cull, -20, "ToothPaste_A"},
    {3, 30, 0x4dae34af04e10ee8ull, -30, "TeaTowel_A"},   {4, 35, 0xc4bcd25b23b1e22aull, 58, "BananaBad"},
    {5, 35, 0x486833e0a15c22dbull, 0, "Curtain"},        {6, 39, 0xf4181c1644163171ull, -30, "Book2_A"},
    {7, 38, 0x5f4fc32f66a36e46ull, -40, "Sock4"},        {8, 39, 0xc8ae824b390adfecull, 58, "Tiara"},
};

TEST(RoomFilesTest, CommittedFilesHoldTheTablesAndShiftsTheGamePlayedBefore) {
    for (const RoomBefore& before : kRoomsBefore) {
        const RoomData& room = Committed(before.room);
        EXPECT_EQ(room.items.size(), before.tasks) << "room " << before.room;
        // A fingerprint alone does not tell which record changed, so a mismatch prints the whole
        // canonical text for comparison.
        EXPECT_EQ(Fnv1a(CanonicalText(room.items)), before.fingerprint) << "room " << before.room << ":\n" << CanonicalText(room.items);
        EXPECT_EQ(room.shiftY, before.shiftY) << "room " << before.room;
        EXPECT_EQ(room.sizeUnits, (Vec2{2200, 1240})) << "room " << before.room;
        // begin() and prev(end()) below need at least one record, so an empty table, which
        // Committed returns for a refused file, ends the test here.
        ASSERT_FALSE(room.items.empty());
        EXPECT_EQ(room.items.begin()->first, "Cobweb*1") << "room " << before.room;
        EXPECT_EQ(std::prev(room.items.end())->first, before.lastKey) << "room " << before.room;
    }
}

// A few records with every field, as the compiled tables held them.
struct RecordBefore {
    int room;
    const char* key;
    // Fields that a row does not set keep ItemData's defaults, so these rows check the defaults
    // too.
    ItemData want;
};
using A = ItemActionType;
// Unset fields matter as much as set ones. Book_A in room 6 writes endRotationDeg 0, which differs
// from leaving it out, since the default is -999. Picture1 sets no scale and so expects the
// default one. A changed default in ItemData therefore fails here, even when the room files are
// untouched.
const RecordBefore kRecordsBefore[] = {
    {1, "Cobweb*1", {.action = A::clean, .scale = {40, 40}, .startAnchors = {"A1", "A3"}, .startRotationDeg = -45, .tool = ToolType::duster}},
    {1, "Drawer", {.action = A::eraseSprite, .scale = {37, 35}, .startAnchors = {"A11"}, .startRotationDeg = 90, .endRotationDeg = 90,
                   .dependentItems = {"Benkica", "Sweater", "Sock2", "Sock1", "Shorts"}}},
    {1, "Sweater", {.action = A::move, .scale = {35, 35}, .endScaleFactor = 0.6f, .endAnchor = "E1", .startAnchors = {"A17", "A32"},
                    .holder = "Drawer", .destroyWithHolder = true}},
    {1, "Picture1", {.action = A::rotate, .startAnchors = {"A15"}, .startRotationDeg = -25, .endRotationDeg = 0.01f}},
    {2, "Shorts", {.action = A::move, .scale = {36, 36}, .endScaleFactor = 0.701f, .endAnchor = "E1", .startAnchors = {"A11"},
                   .holder = "DoorWashingMachine_A"}},
    {3, "Cactus*1", {.action = A::move, .scale = {36, 36}, .endAnchor = "E2", .startAnchors = {"A14"}, .alternativeEndAnchors = {"E3"},
                     .alternativePrefabs = {"Cactus"}}},
    {3, "Door_A", {.action = A::changeSprite, .scale = {35, 35}, .endAnchor = "E6", .startAnchors = {"A19"}, .startRotationDeg = 90,
                   .endRotationDeg = 0.01f, .dependentItems = {"Cup", "Cup2_B", "Plate_B"}}},
    {3, "Cup2_A", {.action = A::moveAndChangeSprite, .scale = {35, 35}, .endAnchor = "E8", .startAnchors = {"A21"}, .startRotationDeg = 90,
                   .endRotationDeg = -1, .holder = "Door_A", .destroyWithHolder = true}},
    {4, "Cobweb*1", {.action = A::clean, .startAnchors = {"A1"}, .startRotationDeg = 30, .tool = ToolType::duster}},
    {4, "CoffeeCup*2", {.action = A::move, .endAnchor = "E15", .startAnchors = {"A28", "A36"}, .alternativeEndAnchors = {"E14"},
                        .alternativePrefabs = {"CoffeeCup"}}},
    {5, "GreenBook_A", {.action = A::moveAndChangeSprite, .scale = {55, 55}, .endScaleFactor = 0.7f, .endAnchor = "E13",
                        .startAnchors = {"A39"}, .startRotationDeg = -90, .endRotationDeg = 0.01f}},
    {6, "FlowerPot2", {.action = A::move, .scale = {35, 35}, .endAnchor = "E4", .startAnchors = {"A26", "A27"}, .startRotationDeg = -90,
                       .endRotationDeg = -90, .alternativeEndAnchors = {"E3"}, .alternativePrefabs = {"FlowerPot1"}}},
    {6, "Book_A", {.action = A::moveAndChangeSprite, .scale = {35, 35}, .endAnchor = "E20", .startAnchors = {"A47"}, .endRotationDeg = 0}},
    {7, "Stool_A", {.action = A::changeSprite, .scale = {35, 35}, .endAnchor = "E5", .startAnchors = {"A28"}, .endRotationDeg = -90}},
    {8, "Tiara", {.action = A::move, .scale = {33, 33}, .endScaleFactor = 0.45f, .endAnchor = "E25", .startAnchors = {"A39"},
                  .holder = "Drawer", .destroyWithHolder = true}},
};

// Width and height from a PNG's header.
Vec2 PngSize(const std::string& file) {
    // A PNG starts with an 8-byte signature, then the length and type of the IHDR chunk, 4 bytes
    // each. The width therefore stands at byte 16 and the height at byte 20, and 24 bytes are
    // enough.
    std::ifstream in(file, std::ios::binary);
    // Zeroed, so that a file that cannot be opened gives the size 0 x 0 and fails the comparison
    // with the room's size.
    unsigned char b[24] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 8, 152 give 8 * 256 + 152 =
    // 2200.
    auto be32 = [&](int at) { return static_cast<float>((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]); };
    return {be32(16), be32(20)};
}

// The room scene draws the background at the size the room file gives, one
// canvas unit a pixel.
TEST(RoomFilesTest, EachBackgroundPictureHasTheSizeItsFileGives) {
    for (int room = 1; room <= kRoomCount; ++room)
        EXPECT_EQ(PngSize(std::string(TIDY_SOURCE_ASSETS) + "/sprites/bg/Room" + std::to_string(room) + ".png"), Committed(room).sizeUnits)
            << "room " << room;
}

// Complements the fingerprints: these rows say in plain fields what a record should hold, so a
// failure here points at one record and its two texts.
TEST(RoomFilesTest, TellingRecordsKeepEveryFieldAndDefault) {
    for (const RecordBefore& c : kRecordsBefore) {
        const ItemData* got = Committed(c.room).items.Find(c.key);
        ASSERT_NE(got, nullptr) << "room " << c.room << " " << c.key;
        // Puts each record alone into a table, so that CanonicalText compares every field at once
        // and the fields need not be listed again here.
        ItemTable one, want;
        one.Add(c.key, *got);
        want.Add(c.key, c.want);
        EXPECT_EQ(CanonicalText(one), CanonicalText(want)) << "room " << c.room;
    }
}

// A small room file: one of each kind of reference a record makes.
const std::string kTinyRoom = R"({
  "room": 3,
  "size": [1000, 600],
  "bgShiftY": -12.5,
  "items": [
    {"key": "Box_A", "ACTION": "changeSprite", "END_POS_ANCHOR": "E1", "START_POS_ANCHORS": ["A1"], "ITEMS_LIST": ["Ball", "Cup_B"]},
    {"key": "Ball", "ACTION": "move", "SCALE": [30, 20], "END_SCALE_FACTOR": 0.5, "END_POS_ANCHOR": "E2", "START_POS_ANCHORS": ["A2", "A3"], "ITEM_HOLDER": "Box_A", "DESTROY_WITH_I_H": true},
    {"key": "Cup_A", "ACTION": "moveAndChangeSprite", "END_POS_ANCHOR": "E3", "START_POS_ANCHORS": ["A4"], "START_ROT": 90, "ITEM_HOLDER": "Box_A", "END_POS_ANCHOR2": ["E2"], "PREFAB2": ["Ball"]},
    {"key": "Dust*1", "ACTION": "clean", "START_POS_ANCHORS": ["A5"], "TOOL": "sponge"}
  ],
  "anchors": {"A1": [0, 0], "A2": [-500, 300], "A3": [10, 10], "A4": [20, 20], "A5": [30, 30], "E1": [1, 1], "E2": [2, 2], "E3": [3, 3]}
})";

// Works on a copy, so kTinyRoom stays as it is for the next case. It replaces the first occurrence
// only, so `from` must be long enough to hit the intended record: "ITEM_HOLDER": "Box_A" alone
// would find Ball, and with "START_ROT": 90 in front it finds Cup_A.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // Catches a case whose text is no longer in the template. Without this the file would stay
    // unchanged and the case would test nothing.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(RoomFilesTest, ASmallFileReadsIntoThePlainRecords) {
    FileResult<RoomData> r = ParseRoomData(kTinyRoom, "Tiny.json", 3);
    ASSERT_TRUE(r) << r.error;
    const RoomData& room = *r.value;
    EXPECT_EQ(room.room, 3);
    EXPECT_EQ(room.shiftY, -12.5f);
    EXPECT_EQ(room.sizeUnits, (Vec2{1000, 600}));
    // Anchors are measured from the middle of the room. With a size of 1000 x 600 the edges lie at
    // 500 and 300, and a point exactly on them is accepted.
    EXPECT_EQ(room.anchors.at("A2"), (Vec2{-500, 300})) << "the room's edge is inside it";
    ASSERT_EQ(room.items.size(), 4u);
    const char* order[] = {"Box_A", "Ball", "Cup_A", "Dust*1"};
    std::size_t i = 0;
    // The table iterates in the order of the file and not by sorted key, which would put Ball
    // first.
    for (const auto& [key, record] : room.items) EXPECT_EQ(key, order[i++]) << "file order";
    const ItemData* ball = room.items.Find("Ball");
    EXPECT_EQ(ball->scale.x, 30);
    EXPECT_EQ(ball->scale.y, 20);
    EXPECT_TRUE(ball->destroyWithHolder);
    EXPECT_EQ(ball->startAnchors, (std::vector<std::string>{"A2", "A3"}));
    EXPECT_EQ(room.items.Find("Box_A")->dependentItems, (std::vector<std::string>{"Ball", "Cup_B"}));
    const ItemData* dust = room.items.Find("Dust*1");
    EXPECT_EQ(dust->tool, ToolType::sponge);
    // The Dust record writes no SCALE, END_ROT or END_SCALE_FACTOR, so these three values come
    // from ItemData.
    EXPECT_EQ(dust->scale.x, 45) << "defaults as ItemData has them";
    EXPECT_EQ(dust->endRotationDeg, -999);
    EXPECT_EQ(dust->endScaleFactor, 1);
}

// Room files written before the lists were arrays joined the names with
// ";" in one string; such a file reads into the same records.
TEST(RoomFilesTest, TheOlderJoinedListsReadAsTheArrays) {
    std::string old = kTinyRoom;
    // Each pair turns one array into its joined string. Some strings carry empty entries in the
    // middle, at the end or at the start ("Ball;;Cup_B;" and ";E2"), and these must disappear for
    // the two tables to match.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {R"(["Ball", "Cup_B"])", R"("Ball;;Cup_B;")"}, {R"(["A2", "A3"])", R"("A2;A3")"}, {R"(["E2"])", R"(";E2")"},
             {R"(["Ball"])", R"("Ball")"}, {R"(["A1"])", R"("A1")"}})
        old = Replaced(old, from, to);
    FileResult<RoomData> arrays = ParseRoomData(kTinyRoom, "Tiny.json", 3), joined = ParseRoomData(old, "Old.json", 3);
    ASSERT_TRUE(arrays) << arrays.error;
    ASSERT_TRUE(joined) << joined.error;
    EXPECT_EQ(CanonicalText(joined.value->items), CanonicalText(arrays.value->items)) << "empty entries dropped as before";
    // Start anchors are the exception to dropping empty entries: here "A2;;A3" is refused, just as
    // the array form with an empty name is.
    EXPECT_EQ(ParseRoomData(Replaced(old, R"("A2;A3")", R"("A2;;A3")"), "Old.json", 3).error,
              R"(Old.json: record 2 "Ball": START_POS_ANCHORS has an empty anchor name)")
        << "an empty start anchor was always refused";
}

// One replacement in kTinyRoom and the one line it must produce. Records are counted from 1 in
// file order: Box_A is 1, Ball 2, Cup_A 3 and Dust*1 4.
struct BadFile {
    const char* name;
    const char* from;  // text of kTinyRoom replaced by `to`
    const char* to;
    const char* error;  // the whole line after "Tiny.json: "
};
// Where a change breaks several rules, the expected line shows which check speaks first. In
// HoldersInEachOther, Box_A goes into Cup_A, which is already in Box_A; Cup_A is also of a kind
// that holds nothing, yet the cycle is reported. ShiftBeyondFloat uses 1e39, which a double can
// hold but a float, ending near 3.4e38, cannot. AnchorOutsideTheRoom uses y = 301, one unit past
// the edge at 300. Moving a check in the parser can change these lines.
const BadFile kBadFiles[] = {
    // each field
    {"UnknownAction", R"("ACTION": "move")", R"("ACTION": "carry")", R"(record 2 "Ball": unknown ACTION "carry")"},
    {"UnknownTool", R"("TOOL": "sponge")", R"("TOOL": "mop2")", R"(record 4 "Dust*1": unknown TOOL "mop2")"},
    {"UnknownField", R"("SCALE": [30, 20])", R"("SCALES": [30, 20])", R"(record 2 "Ball": unknown field "SCALES")"},
    {"DuplicateKey", R"("key": "Cup_A")", R"("key": "Ball")", R"(record 3 "Ball": duplicate key "Ball")"},
    {"FieldWrittenTwice", R"("SCALE": [30, 20])", R"("SCALE": [30, 20], "SCALE": [3, 2])", R"(record 2: member "SCALE" is written twice)"},
    {"ListNotOfNames", R"(["Ball", "Cup_B"])", R"(["Ball", 7])", R"(record 1 "Box_A": ITEMS_LIST must be a list of names, found ["Ball",7])"},
    {"ShiftNotANumber", R"("bgShiftY": -12.5)", R"("bgShiftY": "low")", R"(bgShiftY: expected a finite number, found "low")"},
    {"ShiftBeyondFloat", R"("bgShiftY": -12.5)", R"("bgShiftY": 1e39)", R"(bgShiftY: expected a finite number, found 1e+39)"},
    {"ScaleNotAPair", R"([30, 20])", R"([30])", R"(record 2 "Ball": SCALE: expected [x, y] with two finite numbers, found [30])"},
    {"ScaleZero", R"([30, 20])", R"([0, 20])", R"(record 2 "Ball": SCALE must not be 0: the item could not be touched)"},
    {"FractionalStartRotation", R"("START_ROT": 90)", R"("START_ROT": 90.5)", R"(record 3 "Cup_A": START_ROT must be a whole number of degrees, found 90.5)"},
    {"OtherRoomsFile", R"("room": 3)", R"("room": 4)", R"(room: expected 3, found 4)"},
    {"UnknownTopLevelMember", R"("items": [)", R"("items": [], "old": [)", R"(top level: unknown member "old")"},
    {"AnchorOutsideTheRoom", R"("A3": [10, 10])", R"("A3": [10, 301])", R"(anchors.A3: lies outside the room (1000 x 600 units))"},
    // names that would leave the room's template folder
    {"TemplateNameIsAPath", R"("key": "Ball")", R"("key": "../../x/Ball")",
     R"(record 2 "../../x/Ball": the template name "../../x/Ball" must be a plain name (no path separators or control characters))"},
    {"TemplateNameIsDotDot", R"("key": "Dust*1")", R"("key": "..*1")", R"(record 4 "..*1": the template name ".." is not a name)"},
    {"AlternativeTemplateIsAPath", R"("PREFAB2": ["Ball"])", R"("PREFAB2": ["..\\Room1\\Candle"])",
     R"(record 3 "Cup_A": PREFAB2 entry "..\\Room1\\Candle" must be a plain name (no path separators or control characters))"},
    // anchors
    {"StartAnchorNotInRoom", R"(["A2", "A3"])", R"(["A2", "A9"])", R"(record 2 "Ball": START_POS_ANCHORS names anchor "A9", which is not in the room)"},
    {"EmptyStartAnchorEntry", R"(["A2", "A3"])", R"(["A2", ""])", R"(record 2 "Ball": START_POS_ANCHORS has an empty anchor name)"},
    {"NoStartAnchor", R"("START_POS_ANCHORS": ["A5"], )", "", R"(record 4 "Dust*1": needs START_POS_ANCHORS)"},
    {"NoEndAnchorForAMove", R"("END_POS_ANCHOR": "E2", )", "", R"(record 2 "Ball": a move record needs END_POS_ANCHOR)"},
    {"AlternativeNotInRoom", R"("END_POS_ANCHOR2": ["E2"])", R"("END_POS_ANCHOR2": ["E7"])",
     R"(record 3 "Cup_A": END_POS_ANCHOR2 names anchor "E7", which is not in the room)"},
    {"TwoStartOnOneAnchor", R"(["A5"])", R"(["A4"])", R"(record 4 "Dust*1": START_POS_ANCHORS names anchor "A4", where record 3 starts too)"},
    {"TwoEndOnOneAnchor", R"("END_POS_ANCHOR": "E1")", R"("END_POS_ANCHOR": "E3")", R"(record 3 "Cup_A": END_POS_ANCHOR "E3" is also the end of record 1)"},
    {"EndsWhereAnotherStarts", R"("END_POS_ANCHOR": "E1")", R"("END_POS_ANCHOR": "A5")", R"(record 1 "Box_A": ends on anchor "A5", where record 4 starts)"},
    {"OneAlternativeTemplateTooMany", R"("PREFAB2": ["Ball"])", R"("PREFAB2": ["Ball", "Box_B"])",
     R"(record 3 "Cup_A": PREFAB2 names 2 templates for 1 END_POS_ANCHOR2 anchors; one each)"},
    // tasks that could never be done
    {"ActionNeverDone", R"("ACTION": "clean")", R"("ACTION": "hide")", R"(record 4 "Dust*1": ACTION hide can never be done, and every record is a task)"},
    {"ToolNotOffered", R"("TOOL": "sponge")", R"("TOOL": "broom")", R"(record 4 "Dust*1": TOOL broom is not one of the room's tools (duster, brush, sponge))"},
    {"CleanWithoutTool", R"(, "TOOL": "sponge")", "", R"(record 4 "Dust*1": TOOL none is not one of the room's tools (duster, brush, sponge))"},
    // holders
    {"HolderNotInTable", R"("START_ROT": 90, "ITEM_HOLDER": "Box_A")", R"("START_ROT": 90, "ITEM_HOLDER": "Box_B")",
     R"(record 3 "Cup_A": ITEM_HOLDER "Box_B" is not an item of the room)"},
    {"ListNamesNoItem", R"(["Ball", "Cup_B"])", R"(["Ball", "Mug_B"])", R"(record 1 "Box_A": ITEMS_LIST names "Mug_B", which is not an item of the room)"},
    {"HoldsItself", R"("ITEM_HOLDER": "Box_A", "DESTROY)", R"("ITEM_HOLDER": "Ball", "DESTROY)", R"(record 2 "Ball": ITEM_HOLDER names the item itself)"},
    {"ListsItself", R"(["Ball", "Cup_B"])", R"(["Ball", "Cup_B", "Box_B"])", R"(record 1 "Box_A": ITEMS_LIST names the item itself)"},
    {"HoldersInEachOther", R"(["Ball", "Cup_B"]})", R"(["Ball", "Cup_B"], "ITEM_HOLDER": "Cup_A"})",
     R"(record 1 "Box_A": holders form a cycle: Box_A in Cup_A in Box_A)"},
    {"HolderTakesNothing", R"("ITEM_HOLDER": "Box_A", "DESTROY)", R"("ITEM_HOLDER": "Dust", "DESTROY)",
     R"(record 2 "Ball": ITEM_HOLDER "Dust" is a clean item, which holds nothing (a holder is changeSprite or eraseSprite))"},
    {"HolderOnATask", R"("TOOL": "sponge")", R"("TOOL": "sponge", "ITEM_HOLDER": "Box_A")",
     R"(record 4 "Dust*1": a clean record is never put anywhere, so it cannot have an ITEM_HOLDER)"},
    {"ListOnATask", R"("TOOL": "sponge")", R"("TOOL": "sponge", "ITEMS_LIST": ["Ball"])",
     R"(record 4 "Dust*1": a clean record never waits for contents, so it cannot have an ITEMS_LIST)"},
    {"HolderDoesNotListIt", R"(["Ball", "Cup_B"])", R"(["Cup_B"])",
     R"(record 2 "Ball": its holder "Box_A" does not list "Ball" in ITEMS_LIST, so it could be closed before this item is in)"},
    {"ListedButNeverPutIn", R"("START_ROT": 90, "ITEM_HOLDER": "Box_A", )", R"("START_ROT": 90, )",
     R"(record 1 "Box_A": ITEMS_LIST names "Cup_B", but no record puts "Cup_B" into it (its ITEM_HOLDER), so it could never be closed)"},
    {"ErasedHolderWithLooseContents", R"("ACTION": "changeSprite", "END_POS_ANCHOR": "E1", )", R"("ACTION": "eraseSprite", )",
     R"(record 3 "Cup_A": goes into "Box_A", which is cleared away with its contents: it needs DESTROY_WITH_I_H)"},
};

// Gives the cases a suite name of their own; the parameter is one row of kBadFiles.
class BadRoomFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadRoomFileTest, IsRefusedWithOneLineNamingFileRecordAndProblem) {
    const BadFile& c = GetParam();
    // The file name is passed in just for the messages, since the text does not come from disk.
    // The 3 is the room number that the file's own "room" member must match.
    FileResult<RoomData> r = ParseRoomData(Replaced(kTinyRoom, c.from, c.to), "Tiny.json", 3);
    EXPECT_FALSE(r);
    // Compares the whole text instead of searching in it, so a second problem added to the line
    // would fail too.
    EXPECT_EQ(r.error, std::string("Tiny.json: ") + c.error);
}

// GoogleTest finds this function through the type's namespace, so it has to stay beside the
// struct. Without it a parameter would be printed as raw bytes, which hold pointer values and
// differ between runs.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// The name becomes part of the test's name, so it must be unique among the cases and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BadRoomFileTest, ::testing::ValuesIn(kBadFiles), [](const auto& tested) { return std::string(tested.param.name); });

// Every template the room makes is there before it starts: the item's own,
// its finished form where it is replaced or shown as a hint, and its
// alternatives. (Ball goes into its holder for good, so it shows no hint.)
TEST(RoomFilesTest, ARoomWithAMissingTemplateIsRefusedBeforeItStarts) {
    // What kTinyRoom needs: the four items' own templates, with "Dust*1" reduced to "Dust", and
    // the finished forms Box_B and Cup_B. The alternative of Cup_A is Ball, which is in the set
    // already.
    const std::set<std::string> all = {"Items/Room3/Box_A", "Items/Room3/Box_B", "Items/Room3/Ball", "Items/Room3/Cup_A",
                                       "Items/Room3/Cup_B", "Items/Room3/Dust"};
    std::vector<std::string> asked;
    // The callback stands in for the asset folder: it notes each path and says whether the
    // template exists.
    FileResult<RoomData> whole = ParseRoomData(kTinyRoom, "Tiny.json", 3, [&](const std::string& path) {
        asked.push_back(path);
        return all.count(path) > 0;
    });
    ASSERT_TRUE(whole) << whole.error;
    // Compared as sets, since a path may be asked for more than once: Ball is both an item and an
    // alternative. Equality works both ways, so it catches a template that was not checked as well
    // as one asked for without need.
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), all);
    const std::pair<const char*, const char*> kMissing[] = {
        {"Items/Room3/Box_B", R"(record 1 "Box_A": template "Items/Room3/Box_B" is missing)"},
        {"Items/Room3/Cup_B", R"(record 3 "Cup_A": template "Items/Room3/Cup_B" is missing)"},
        {"Items/Room3/Dust", R"(record 4 "Dust*1": template "Items/Room3/Dust" is missing)"},
    };
    for (const auto& [missing, line] : kMissing) {
        // Hides one template at a time. The line must name the record that needs it, and not just
        // the path.
        FileResult<RoomData> r = ParseRoomData(kTinyRoom, "Tiny.json", 3, [&](const std::string& path) { return all.count(path) && path != missing; });
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, std::string("Tiny.json: ") + line);
    }
    // ["Ball"] with its closing bracket occurs only in PREFAB2, so this changes the alternative
    // and leaves ITEMS_LIST alone. Plate is not in the set, and the record that names it is
    // blamed.
    FileResult<RoomData> alternative = ParseRoomData(Replaced(kTinyRoom, R"(["Ball"])", R"(["Plate"])"), "Tiny.json", 3,
                                                     [&](const std::string& path) { return all.count(path) > 0; });
    EXPECT_EQ(alternative.error, R"(Tiny.json: record 3 "Cup_A": template "Items/Room3/Plate" is missing)");
}

// 150,000 arrays deep in about 300 KB: refused at the 64th level with one
// short line, whether in a record's field or in a member of the file.
TEST(RoomFilesTest, AValueNestedVeryDeeplyIsRefusedWithAShortLine) {
    const std::string deep = std::string(150000, '[') + std::string(150000, ']');
    // Three places for the deep value: a field of a record, a member the format does not know, and
    // a member it does. The unknown "notes" is refused for its depth and not for its name, so the
    // depth check comes first.
    const std::pair<std::string, std::string> kCases[] = {
        {Replaced(kTinyRoom, "[30, 20]", deep), R"(Tiny.json: record 2: arrays and objects nested more than 64 deep)"},
        {Replaced(kTinyRoom, R"("bgShiftY": -12.5)", R"("bgShiftY": -12.5, "notes": )" + deep), "Tiny.json: notes: arrays and objects nested more than 64 deep"},
        {Replaced(kTinyRoom, R"("room": 3)", R"("room": )" + deep), "Tiny.json: room: arrays and objects nested more than 64 deep"},
    };
    for (const auto& [text, line] : kCases) {
        FileResult<RoomData> r = ParseRoomData(text, "Tiny.json", 3);
        EXPECT_FALSE(r);
        // Exact equality also proves that the 300,000 characters of the value are not copied into
        // the message.
        EXPECT_EQ(r.error, line);
    }
    // Deep, but within the limit: the field's own check quotes its start.
    const std::string fine = std::string(40, '[') + std::string(40, ']');
    // 40 levels stay under the limit of 64, so the value reaches the SCALE check. Its 80
    // characters are short enough to be quoted whole.
    EXPECT_EQ(ParseRoomData(Replaced(kTinyRoom, "[30, 20]", fine), "Tiny.json", 3).error,
              R"(Tiny.json: record 2 "Ball": SCALE: expected [x, y] with two finite numbers, found )" + fine);
}

TEST(RoomFilesTest, UnreadableOrMalformedFilesSayWhy) {
    TempDir dir;
    FileResult<RoomData> missing = ReadRoomFile((dir.path() / "Room1.json").string(), 1);
    EXPECT_FALSE(missing);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of
    // the line is left open and is printed if the check fails.
    EXPECT_EQ(missing.error.rfind("cannot open " + (dir.path() / "Room1.json").string(), 0), 0u) << missing.error;
    // The first 80 characters end long before the closing brace. The reader's own words after the
    // prefix are not checked.
    FileResult<RoomData> cut = ParseRoomData(kTinyRoom.substr(0, 80), "Tiny.json", 3);
    EXPECT_EQ(cut.error.rfind("Tiny.json: top level: malformed JSON: ", 0), 0u) << cut.error;
}

// A file cut short anywhere (a copy that stopped, a disk that filled up) is
// refused with a line, never half read.
TEST(RoomFilesTest, AFileCutShortAnywhereIsRefused) {
    auto text = ReadTextFile(RoomFilePath(TIDY_SOURCE_ASSETS, 8));
    ASSERT_TRUE(text) << text.error;
    const std::string& whole = *text.value;
    // The cuts stay before the last closing brace. A cut after it would drop nothing but trailing
    // text and leave a complete document.
    const std::size_t closing = whole.find_last_of('}');
    // Samples a cut every 37 bytes, which lands at varying places inside keys, numbers and lists
    // without reading the file once for each byte.
    for (std::size_t cut = 0; cut < closing; cut += 37) {
        FileResult<RoomData> r = ParseRoomData(whole.substr(0, cut), "Room8.json", 8);
        EXPECT_FALSE(r) << "cut at " << cut;
        EXPECT_EQ(r.error.rfind("Room8.json: ", 0), 0u) << r.error;
    }
    // The uncut text is accepted, so the refusals above come from the cutting and not from the
    // file itself.
    EXPECT_TRUE(ParseRoomData(whole, "Room8.json", 8));
}

// Replaces an existing file, which the catalogue test relies on. Binary mode writes the bytes as
// given, with no translation of line ends.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(RoomFilesTest, CatalogueReadsEachRoomOnceAndKeepsABadOneToItself) {
    TempDir dir;
    fs::create_directories(dir.path() / "roomdata");
    std::string three = kTinyRoom;
    WriteFile(dir.path() / "roomdata/Room3.json", three);
    std::string four = kTinyRoom;
    // 9 is the length of the text "room": 3 with its quotes. The number has to match the one in
    // the file name, or the file would be refused for that and not for its tool.
    four.replace(four.find(R"("room": 3)"), 9, R"("room": 4)");
    // 16 is the length of the text "TOOL": "sponge" with its quotes.
    four.replace(four.find("\"TOOL\": \"sponge\""), 16, "\"TOOL\": \"sponges\"");
    WriteFile(dir.path() / "roomdata/Room4.json", four);

    // The temporary folder has no templates, so the check for them is answered with yes and the
    // outcome depends on the room files alone.
    RoomCatalogue rooms(dir.str(), [](const std::string&) { return true; });
    const RoomData* first = rooms.Find(3);
    ASSERT_NE(first, nullptr) << rooms.Problem(3);
    // Spoils the file after its first read. If the catalogue opened it again, the next Find would
    // give null instead of the same pointer.
    WriteFile(dir.path() / "roomdata/Room3.json", "not json");
    EXPECT_EQ(rooms.Find(3), first) << "read once, then kept";
    // A room that was read without trouble has an empty problem text, even though its file on disk
    // is now broken.
    EXPECT_EQ(rooms.Problem(3), "");
    EXPECT_EQ(rooms.Find(4), nullptr);
    EXPECT_EQ(rooms.Problem(4), RoomFilePath(dir.str(), 4) + R"(: record 4 "Dust*1": unknown TOOL "sponges")");
    EXPECT_EQ(rooms.Find(5), nullptr);
    // No file was written for room 5. Its problem is kept apart from room 4's, and room 3 stays
    // usable beside both.
    EXPECT_EQ(rooms.Problem(5).rfind("cannot open " + RoomFilePath(dir.str(), 5), 0), 0u) << rooms.Problem(5);
}

TEST(RoomFilesTest, TheInstalledGameCarriesEveryRoomFile) {
    // The paths in this list are relative to the assets folder, so the names checked below start
    // with "roomdata/".
    const std::vector<std::string> files = AssetsToInstall(TIDY_SOURCE_ASSETS);
    const std::set<std::string> installed(files.begin(), files.end());
    for (int room = 1; room <= kRoomCount; ++room)
        EXPECT_EQ(installed.count("roomdata/Room" + std::to_string(room) + ".json"), 1u) << room;
}

// A change to one committed room file: in the record with `key`, the first
// `from` after it becomes `to`.
struct RecordEdit {
    // Must be the full key as the file writes it, with a "*1" where there is one.
    const char* key;
    // Searched from the start of the key's own text, so it may be the key itself, as in the Candle
    // cases. The search does not stop at the end of the record, so the text has to occur in the
    // record meant.
    const char* from;
    const char* to;
};
struct BrokenRoom {
    const char* name;
    int room;
    // Applied in order, each to the text the one before it left.
    std::vector<RecordEdit> edits;
    const char* problem;  // the line after the file's name, before "; room N does not start"
};
// Record numbers are positions in the committed files, so adding or moving a record before one of
// these changes the expected line. In HoldersInEachOther both socks leave the Drawer and name each
// other, and the cycle is reported once, at Sock1, the first record on it. In MissingTemplate the
// misspelt key is itself a valid name, so the refusal comes from the template lookup.
const BrokenRoom kBrokenRooms[] = {
    {"HolderThatIsNoItem", 2, {{"HairCurlers", R"("ITEM_HOLDER": "Door")", R"("ITEM_HOLDER": "Dor")"}},
     R"(record 8 "HairCurlers": ITEM_HOLDER "Dor" is not an item of the room)"},
    // Each sock would be put into the other: a parent loop once both are placed.
    {"HoldersInEachOther", 1,
     {{"Sock1", R"("ITEM_HOLDER": "Drawer")", R"("ITEM_HOLDER": "Sock2")"}, {"Sock2", R"("ITEM_HOLDER": "Drawer")", R"("ITEM_HOLDER": "Sock1")"}},
     R"(record 16 "Sock1": holders form a cycle: Sock1 in Sock2 in Sock1)"},
    {"MissingTemplate", 1, {{"Candle", R"("key": "Candle")", R"("key": "Candel")"}},
     R"(record 12 "Candel": template "Items/Room1/Candel" is missing)"},
    {"TemplateOutsideTheAssets", 1, {{"Candle", R"("key": "Candle")", R"("key": "../../x/Candle")"}},
     R"(record 12 "../../x/Candle": the template name "../../x/Candle" must be a plain name (no path separators or control characters))"},
    {"ToolTheRoomLacks", 1, {{"Stain*1", R"("TOOL": "sponge")", R"("TOOL": "mop")"}},
     R"(record 3 "Stain*1": TOOL mop is not one of the room's tools (duster, brush, sponge))"},
};

// The game's assets, but one room's file broken as the case says.
struct BrokenRoomTest : RoomFixture, ::testing::WithParamInterface<BrokenRoom> {
    // A private assets folder inside the test's temporary one, with its own roomdata and links to
    // the rest.
    fs::path assets;

    // Replaces RoomFixture's own SetUp without calling it, because the engine has to be made on
    // the folder built here.
    void SetUp() override {
        assets = data.path() / "assets";
        fs::create_directories(assets / "roomdata");
        // Everything except roomdata is linked to the real assets, so scenes and templates are the
        // game's own. roomdata must be a real folder: through a link, the writes below would
        // change the source files.
        for (const auto& entry : fs::directory_iterator(TIDY_SOURCE_ASSETS))
            if (entry.path().filename() != "roomdata") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        for (int room = 1; room <= kRoomCount; ++room) {
            auto text = ReadTextFile(RoomFilePath(TIDY_SOURCE_ASSETS, room));
            ASSERT_TRUE(text) << text.error;
            std::string body = *text.value;
            // The other seven files are copied unchanged, so that a good room can be opened in the
            // same run.
            if (room == GetParam().room)
                for (const RecordEdit& e : GetParam().edits) {
                    // The closing quote is part of the search, so a key does not match a longer
                    // one that starts with it. The file must write one space after the colon for
                    // this to be found.
                    const std::size_t record = body.find("\"key\": \"" + std::string(e.key) + "\"");
                    ASSERT_NE(record, std::string::npos) << e.key;
                    const std::size_t at = body.find(e.from, record);
                    // Ends the setup when the text to change is not in the file. An unbroken room
                    // would otherwise open and the test would fail with a misleading reason.
                    ASSERT_NE(at, std::string::npos) << e.from;
                    body.replace(at, std::string(e.from).size(), e.to);
                }
            WriteFile(RoomFilePath(assets.string(), room), body);
        }
        engine = MakeEngine(assets.string(), data.str(), 7);
        // The game's types must be known to the engine before OpenRoom loads scenes that name
        // them.
        GameHooks().registerTypes(*engine);
        engine->settings().SetInt("TUTORIAL", 1);
    }
    int Items() {
        int n = 0;
        // Destroyed objects can still be in this list, so they are left out. Objects whose name
        // starts with "HLP_" are left out as well, so that the count equals the number of records
        // in the room's table.
        for (GameObject* o : engine->AllObjects(true))
            n += !o->destroyed() && o->GetComponent<Item>() && o->name().rfind("HLP_", 0) != 0 ? 1 : 0;
        return n;
    }
};

TEST_P(BrokenRoomTest, TheRoomIsNotBuiltAndThePlayerIsBackOnTheMapWithOneLine) {
    const BrokenRoom& c = GetParam();
    // A room whose file this case leaves intact: room 2 when room 1 is broken, otherwise room 1.
    const int good = c.room == 1 ? 2 : 1;
    LogCapture log;
    // Read before the attempt, because the checks below compare with these values and not with
    // fixed ones: a refused room must leave the counters alone.
    const std::int32_t totalBefore = StateOf<RoomTasks>(*engine).total();
    const std::int32_t timeBefore = StateOf<Countdown>(*engine).timeLeftSec();
    // The default of -1 lets an absent key count as unchanged too: it reads -1 before and after.
    const int lastLevel = engine->settings().GetInt("LastLevel", -1);
    OpenRoom(c.room);
    EXPECT_EQ(engine->sceneName(), "Map");
    EXPECT_EQ(Items(), 0) << "no half-built room";
    EXPECT_EQ(StateOf<RoomTasks>(*engine).total(), totalBefore) << "the room's counters are left as they were";
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), timeBefore);
    EXPECT_EQ(engine->settings().GetInt("LastLevel", -1), lastLevel) << "nothing of the store changes";
    const std::string line = RoomFilePath(assets.string(), c.room) + ": " + c.problem + "; room " + std::to_string(c.room) + " does not start";
    // The full line with the path of the private assets folder, so it also proves that the engine
    // read the broken copy.
    EXPECT_EQ(log.Count(line), 1) << ::testing::PrintToString(log.Lines());
    // Counts errors and warnings together. The refusal is one of them, so a follow-up complaint
    // from a half-started room would make it 2.
    EXPECT_EQ(log.Count("error: ") + log.Count("warning: "), 1) << "one line and no other: " << ::testing::PrintToString(log.Lines());

    engine->RunFor(1.0);
    EXPECT_EQ(engine->sceneName(), "Map") << "the map plays on";
    // The same engine then opens a good room, which shows that the refusal left nothing behind
    // that blocks the next start.
    OpenRoom(good);
    EXPECT_EQ(engine->sceneName(), "Room") << "a good room still opens";
    // 24 and 27 are the table sizes of rooms 1 and 2, so the good room is built in full.
    EXPECT_EQ(Items(), good == 1 ? 24 : 27);
    OpenRoom(c.room);
    EXPECT_EQ(engine->sceneName(), "Map");
    // The log was not cleared in between, so 2 means one line for each of the two refused starts.
    EXPECT_EQ(log.Count(line), 2) << "every refused start says why";
}

// Prints the case by name for the same reason as the BadFile overload above.
void PrintTo(const BrokenRoom& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, BrokenRoomTest, ::testing::ValuesIn(kBrokenRooms), [](const auto& tested) { return std::string(tested.param.name); });

// The room picture and its hint twin sit where the room's file shifts them.
TEST_F(RoomFixture, EachRoomIsShiftedAsItsFileSays) {
    // One engine opens the eight rooms in turn, so a shift left over from the room before would
    // show up as a wrong value in the next.
    for (const RoomBefore& before : kRoomsBefore) {
        OpenRoom(before.room);
        const float level = Find("BackgroundCanvas/ImageBG/BG")->GetComponent<RectTransform>()->anchoredPosition.y;
        EXPECT_EQ(level, before.shiftY) << "room " << before.room;
        // The hint picture is switched on before its position is read. It must carry the same
        // shift as the room picture, or the hints would not line up with the room.
        engine->Find("Main Camera")->GetComponent<RoomScene>()->hintBackground->gameObject().SetActive(true);
        const float hint = Find("HintCanvas/HelpImageBG/BG")->GetComponent<RectTransform>()->anchoredPosition.y;
        EXPECT_EQ(hint, before.shiftY) << "room " << before.room;
    }
}

}  // namespace
}  // namespace tidy::test
