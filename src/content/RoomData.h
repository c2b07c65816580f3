#pragma once
// A room as data: its item table, how far its picture is shifted, its size
// and its anchors, read from assets/roomdata/Room<n>.json and checked before
// any of it is used. The file is the one place these live; the scene
// generator, the checkers and the preview read the same file.
//
// The file's form:
//   {"room": 3, "theme": "...", "about": "...",      (theme, about: for people)
//    "size": [2200, 1240], "bgShiftY": -30,
//    "items": [{"key": "Cup", "ACTION": "move", "END_POS_ANCHOR": "E1", ...}, ...],
//    "anchors": {"A1": [-625, 355], ...}, "notes": {"A1": "...", ...}}
// A record names its key and only the ItemData fields that differ from the
// defaults, under the table names (ACTION, START_POS_ANCHORS, ...; the
// reader's table in RoomData.cpp pairs them with the fields); ACTION and
// TOOL by enumerator name; the lists (START_POS_ANCHORS, ITEMS_LIST,
// END_POS_ANCHOR2, PREFAB2) as arrays of names, or in the older form of one
// string with the names joined by ";".

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "content/ItemsData.h"
#include "tidy/math.h"
#include "tidy/resources.h"

namespace tidy {

class Engine;

// Rooms are numbered 1 to kRoomCount.
inline constexpr int kRoomCount = 8;

// Limits of a room file, past which it is refused.
inline constexpr std::size_t kMaxRecordsPerRoom = 5000;
inline constexpr std::size_t kMaxNamesPerList = 64;  // in START_POS_ANCHORS, ITEMS_LIST, END_POS_ANCHOR2

struct RoomData {
    int room = 0;
    float shiftY = 0;     // vertical shift of the room picture, canvas units, up positive
    Vec2 sizeUnits{};     // width and height of the room picture, canvas units
    std::map<std::string, Vec2> anchors;  // "A1".."E25" -> position in the room, canvas units from its centre
    ItemTable items;      // one record per task, in file order
};

// assets/roomdata/Room<n>.json under assetsDir.
std::string RoomFilePath(const std::string& assetsDir, int room);
// How far room n's files are (a host may fetch them after the start, see
// tidy/packages.h): the package that brings its room file brings the rest.
PackageProgress RoomContentProgress(const Resources& resources, int room);

// Whether the template at a resource path ("Items/Room3/Cup") exists.
using TemplateExists = std::function<bool(const std::string& resourcePath)>;

// Checks the text of room `room`'s file as a whole before anything of the
// room is built: every field, every name a record gives (template names are
// plain names, anchors exist, an anchor takes one item), every record a task
// that can be done in the room (its action counts, its tool is the room's,
// its holder takes it and is not inside it), and, given templateExists,
// every template the room will make. On any fault the result holds no value
// and its error is one line "<fileName>: <where>: <problem>", where names the
// record by number and key when a record is at fault.
FileResult<RoomData> ParseRoomData(const std::string& text, const std::string& fileName, int room,
                                   const TemplateExists& templateExists = {});

// Reads and checks a room file (errors as ParseRoomData, or why the file
// could not be read).
FileResult<RoomData> ReadRoomFile(const std::string& path, int room, const TemplateExists& templateExists = {});

// The rooms of one assets folder, each read the first time it is asked
// for and then kept: a run pays only for the rooms it plays, and one bad
// file costs only its own room.
class RoomCatalogue {
public:
    // Templates are looked for with templateExists, by default as files
    // <assetsDir>/<path>.json.
    explicit RoomCatalogue(std::string assetsDir, TemplateExists templateExists = {});

    // Room n's data, or nullptr when n is not 1..kRoomCount or its file is
    // missing or bad (Problem says why). Reads the file at most once.
    const RoomData* Find(int room);
    // Why Find(room) returned nullptr; "" for a room that loaded or was not
    // asked for yet.
    std::string Problem(int room) const;

    // Find, and when the room cannot start, one error line: the problem and
    // "; room <n> does not start".
    const RoomData* Open(int room);

private:
    struct Entry {
        bool read = false;
        std::optional<RoomData> data;
        std::string problem;
    };
    std::string assetsDir_;
    TemplateExists templateExists_;
    std::array<Entry, kRoomCount> entries_{};
};

// The rooms of the engine's assets folder, kept by the engine for the run
// (added with the game's types).
RoomCatalogue& RoomCatalogueOf(Engine& engine);
void AddRoomCatalogue(Engine& engine);

}  // namespace tidy
