#include "content/RoomData.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "tidy/codecs.h"
#include "tidy/engine.h"
#include "tidy/log.h"

namespace tidy {

namespace {

using nlohmann::json;

// A check failed: where (already worded for the log line) and what.
struct Fault {
    std::string where;
    std::string problem;
};

constexpr const char* kActionNames[] = {"rotate", "move", "moveAndChangeSprite", "dispose", "clean",
                                        "changeSprite", "eraseSprite", "hide", "none"};
constexpr const char* kToolNames[] = {"mop", "cloth", "glass", "duster", "sponge", "broom", "brush", "none"};

template <class Enum, std::size_t N>
bool EnumByName(const json& j, const char* const (&names)[N], Enum& out) {
    if (!j.is_string()) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (j.get<std::string>() == names[i]) {
            out = static_cast<Enum>(i);
            return true;
        }
    return false;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::vector<std::string> SplitNames(const std::string& s, bool dropEmpty) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t semi = s.find(';', from);
        std::string part = s.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
        if (!dropEmpty || !part.empty()) out.push_back(std::move(part));
        if (semi == std::string::npos) return out;
        from = semi + 1;
    }
}

std::string RecordWhere(std::size_t index, const std::string& key) {
    return "record " + std::to_string(index + 1) + (key.empty() ? std::string() : " " + Quoted(key));
}

// Parses JSON, refusing a member name written twice in one object: the
// library would keep the last one silently and hide the other.
std::optional<Fault> ParseStrict(const std::string& text, json& out) {
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;
        int index = -1;
    };
    std::vector<Level> levels;
    std::optional<Fault> duplicate;
    auto where = [&levels]() {
        std::string path;
        for (std::size_t i = 0; i + 1 < levels.size(); ++i)
            path += levels[i].object ? (path.empty() ? "" : ".") + levels[i].key : "[" + std::to_string(levels[i].index) + "]";
        // A record is named as every other fault names it.
        if (levels.size() == 3 && levels[0].key == "items") return RecordWhere(static_cast<std::size_t>(levels[1].index), "");
        return path.empty() ? std::string("top level") : path;
    };
    auto callback = [&](int, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        if ((event == E::object_start || event == E::array_start || event == E::value) && !levels.empty() && !levels.back().object)
            ++levels.back().index;
        if (event == E::object_start || event == E::array_start) levels.push_back({event == E::object_start, {}, {}, -1});
        if (event == E::object_end || event == E::array_end) levels.pop_back();
        if (event == E::key && !levels.empty()) {
            Level& level = levels.back();
            level.key = parsed.get<std::string>();
            if (!level.keys.insert(level.key).second && !duplicate)
                duplicate = Fault{where(), "member " + Quoted(level.key) + " is written twice"};
        }
        return true;
    };
    try {
        out = json::parse(text, callback);
    } catch (const json::exception& e) {
        // parse_error, and out_of_range for numbers such as 1e400
        return Fault{"top level", std::string("malformed JSON: ") + e.what()};
    }
    return duplicate;
}

std::optional<Fault> ReadVec2(const json& j, const std::string& where, Vec2& out) {
    float f[2];
    if (!detail::FloatsOf(j, 2, f)) return Fault{where, "expected [x, y] with two finite numbers, found " + detail::ShortJson(j)};
    out = {f[0], f[1]};
    return std::nullopt;
}

// One field of a record into the record; a fault names the field.
std::optional<Fault> ReadField(const std::string& name, const json& v, const std::string& where, ItemData& r) {
    auto bad = [&](const char* expected) { return Fault{where, name + " must be " + expected + ", found " + detail::ShortJson(v)}; };
    auto text = [&](std::string& out) -> std::optional<Fault> {
        if (!v.is_string()) return bad("a string");
        out = v.get<std::string>();
        return std::nullopt;
    };
    if (name == "ACTION") {
        if (!EnumByName(v, kActionNames, r.ACTION)) return Fault{where, "unknown ACTION " + detail::ShortJson(v)};
    } else if (name == "TOOL") {
        if (!EnumByName(v, kToolNames, r.TOOL)) return Fault{where, "unknown TOOL " + detail::ShortJson(v)};
    } else if (name == "SCALE") {
        Vec2 s;
        if (auto f = ReadVec2(v, where, s)) return Fault{where, "SCALE: " + f->problem};
        r.SCALE = {s.x, s.y};
    } else if (name == "END_SCALE_FACTOR") {
        if (!detail::NumberAs(v, r.END_SCALE_FACTOR)) return bad("a finite number");
    } else if (name == "END_ROT") {
        if (!detail::NumberAs(v, r.END_ROT)) return bad("a finite number");
    } else if (name == "START_ROT") {
        if (!v.is_number_integer() || !detail::NumberAs(v, r.START_ROT)) return bad("a whole number of degrees");
    } else if (name == "DESTROY_WITH_I_H") {
        if (!v.is_boolean()) return bad("true or false");
        r.DESTROY_WITH_I_H = v.get<bool>();
    } else if (name == "END_POS_ANCHOR") return text(r.END_POS_ANCHOR);
    else if (name == "START_POS_ANCHORS") return text(r.START_POS_ANCHORS);
    else if (name == "ITEM_HOLDER") return text(r.ITEM_HOLDER);
    else if (name == "ITEMS_LIST") return text(r.ITEMS_LIST);
    else if (name == "END_POS_ANCHOR2") return text(r.END_POS_ANCHOR2);
    else if (name == "PREFAB2") return text(r.PREFAB2);
    else return Fault{where, "unknown field " + Quoted(name)};
    return std::nullopt;
}

std::optional<Fault> ReadRecord(const json& j, std::size_t index, ItemTable& table) {
    if (!j.is_object()) return Fault{RecordWhere(index, ""), "expected an object, found " + detail::ShortJson(j)};
    const auto keyIt = j.find("key");
    if (keyIt == j.end() || !keyIt->is_string() || keyIt->get<std::string>().empty() || keyIt->get<std::string>()[0] == '*')
        return Fault{RecordWhere(index, ""), "needs a \"key\": the item's template name"};
    const std::string key = keyIt->get<std::string>();
    const std::string where = RecordWhere(index, key);
    if (table.Find(key)) return Fault{where, "duplicate key " + Quoted(key)};
    ItemData record;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "key")
            if (auto f = ReadField(it.key(), it.value(), where, record)) return f;
    table.Add(key, std::move(record));
    return std::nullopt;
}

// "A" or "E" and a number without leading zeros: A1, E12.
bool IsAnchorName(const std::string& name) {
    if (name.size() < 2 || (name[0] != 'A' && name[0] != 'E') || name[1] == '0') return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

std::optional<Fault> ReadAnchors(const json& j, RoomData& room) {
    if (!j.is_object()) return Fault{"anchors", "expected an object of name: [x, y], found " + detail::ShortJson(j)};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "anchors." + it.key();
        if (!IsAnchorName(it.key())) return Fault{where, "an anchor is named A or E and a number"};
        Vec2 p;
        if (auto f = ReadVec2(it.value(), where, p)) return f;
        if (std::fabs(p.x) > room.sizeUnits.x / 2 || std::fabs(p.y) > room.sizeUnits.y / 2)
            return Fault{where, "lies outside the room (" + Number(room.sizeUnits.x) + " x " + Number(room.sizeUnits.y) + " units)"};
        room.anchors[it.key()] = p;
    }
    return std::nullopt;
}

std::string TemplateName(const std::string& key) { return key.substr(0, key.find('*')); }

std::string FinishedName(std::string name) {
    for (std::size_t p = name.find("_A"); p != std::string::npos; p = name.find("_A", p + 2)) name.replace(p, 2, "_B");
    return name;
}

// The names by which records refer to other items: holders by the object
// name, contents also by their finished ("_B") name.
struct ItemNames {
    std::set<std::string> objects;
    std::set<std::string> contents;
};

// What one record names (anchors, holder, contents) exists in the room.
std::optional<Fault> CheckNames(const RoomData& room, const ItemNames& items, std::size_t index, const std::string& key,
                                const ItemData& r) {
    const std::string where = RecordWhere(index, key);
    auto anchor = [&](const std::string& field, const std::string& name) -> std::optional<Fault> {
        if (name.empty()) return Fault{where, field + " has an empty anchor name"};
        if (!room.anchors.count(name)) return Fault{where, field + " names anchor " + Quoted(name) + ", which is not in the room"};
        return std::nullopt;
    };
    if (r.START_POS_ANCHORS.empty()) return Fault{where, "needs START_POS_ANCHORS"};
    for (const std::string& a : SplitNames(r.START_POS_ANCHORS, false))
        if (auto f = anchor("START_POS_ANCHORS", a)) return f;
    const bool placed = r.ACTION == ItemActionType::move || r.ACTION == ItemActionType::moveAndChangeSprite ||
                        r.ACTION == ItemActionType::changeSprite;
    if (placed && r.END_POS_ANCHOR.empty())
        return Fault{where, std::string("a ") + kActionNames[static_cast<int>(r.ACTION)] + " record needs END_POS_ANCHOR"};
    if (!r.END_POS_ANCHOR.empty())
        if (auto f = anchor("END_POS_ANCHOR", r.END_POS_ANCHOR)) return f;
    for (const std::string& a : SplitNames(r.END_POS_ANCHOR2, true))
        if (auto f = anchor("END_POS_ANCHOR2", a)) return f;
    if (!r.ITEM_HOLDER.empty() && !items.objects.count(r.ITEM_HOLDER))
        return Fault{where, "ITEM_HOLDER " + Quoted(r.ITEM_HOLDER) + " is not an item of the room"};
    for (const std::string& name : SplitNames(r.ITEMS_LIST, true))
        if (!items.contents.count(name)) return Fault{where, "ITEMS_LIST names " + Quoted(name) + ", which is not an item of the room"};
    return std::nullopt;
}

std::optional<Fault> CheckCrossReferences(const RoomData& room) {
    ItemNames items;
    for (const auto& [key, r] : room.items) {
        items.objects.insert(TemplateName(key));
        items.contents.insert(TemplateName(key));
        items.contents.insert(FinishedName(TemplateName(key)));
    }
    std::size_t index = 0;
    for (const auto& [key, r] : room.items)
        if (auto f = CheckNames(room, items, index++, key, r)) return f;
    return std::nullopt;
}

std::optional<Fault> ReadRoom(const json& doc, int roomNumber, RoomData& room) {
    if (!doc.is_object()) return Fault{"top level", "expected an object"};
    static const std::set<std::string> kMembers = {"room", "theme", "about", "size", "bgShiftY", "items", "anchors", "notes"};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!kMembers.count(it.key())) return Fault{"top level", "unknown member " + Quoted(it.key())};
    for (const char* needed : {"room", "size", "bgShiftY", "items", "anchors"})
        if (!doc.contains(needed)) return Fault{"top level", "needs " + Quoted(needed)};
    if (!doc["room"].is_number_integer() || doc["room"].get<std::int64_t>() != roomNumber)
        return Fault{"room", "expected " + std::to_string(roomNumber) + ", found " + detail::ShortJson(doc["room"])};
    room.room = roomNumber;
    if (auto f = ReadVec2(doc["size"], "size", room.sizeUnits)) return f;
    if (!(room.sizeUnits.x > 0 && room.sizeUnits.y > 0)) return Fault{"size", "width and height must be above 0"};
    if (!detail::NumberAs(doc["bgShiftY"], room.shiftY))
        return Fault{"bgShiftY", "expected a finite number, found " + detail::ShortJson(doc["bgShiftY"])};
    if (auto f = ReadAnchors(doc["anchors"], room)) return f;
    const json& items = doc["items"];
    if (!items.is_array() || items.empty()) return Fault{"items", "expected a list of one record per task"};
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto f = ReadRecord(items[i], i, room.items)) return f;
    return CheckCrossReferences(room);
}

}  // namespace

namespace {
// Room n's file, relative to the assets folder.
std::string RoomFileName(int room) { return "roomdata/Room" + std::to_string(room) + ".json"; }
}  // namespace

std::string RoomFilePath(const std::string& assetsDir, int room) {
    return (std::filesystem::path(assetsDir) / RoomFileName(room)).string();
}

PackageProgress RoomContentProgress(const Resources& resources, int room) {
    return resources.packages().ProgressOf(RoomFileName(room));
}

FileResult<RoomData> ParseRoomData(const std::string& text, const std::string& fileName, int room) {
    FileResult<RoomData> result;
    json doc;
    RoomData data;
    std::optional<Fault> fault = ParseStrict(text, doc);
    if (!fault) fault = ReadRoom(doc, room, data);
    if (fault) result.error = fileName + ": " + fault->where + ": " + fault->problem;
    else result.value = std::move(data);
    return result;
}

FileResult<RoomData> ReadRoomFile(const std::string& path, int room) {
    FileResult<std::string> text = ReadTextFile(path);
    if (!text) return {std::nullopt, text.error};
    return ParseRoomData(*text.value, path, room);
}

RoomCatalogue::RoomCatalogue(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

const RoomData* RoomCatalogue::Find(int room) {
    if (room < 1 || room > kRoomCount) return nullptr;
    Entry& entry = entries_[static_cast<std::size_t>(room - 1)];
    if (!entry.read) {
        entry.read = true;
        FileResult<RoomData> file = ReadRoomFile(RoomFilePath(assetsDir_, room), room);
        if (file) entry.data = std::move(file.value);
        else entry.problem = file.error;
    }
    return entry.data ? &*entry.data : nullptr;
}

std::string RoomCatalogue::Problem(int room) const {
    if (room < 1 || room > kRoomCount) return "there is no room " + std::to_string(room) + " (rooms are 1 to " + std::to_string(kRoomCount) + ")";
    return entries_[static_cast<std::size_t>(room - 1)].problem;
}

const RoomData* RoomCatalogue::Open(int room) {
    const RoomData* data = Find(room);
    if (!data) LogError(Problem(room) + "; room " + std::to_string(room) + " does not start");
    return data;
}

RoomCatalogue& RoomCatalogueOf(Engine& engine) { return engine.services().Get<RoomCatalogue>(); }

void AddRoomCatalogue(Engine& engine) {
    engine.services().AddOnce<RoomCatalogue>([&] { return std::make_unique<RoomCatalogue>(engine.resources().assetsDir()); });
}

}  // namespace tidy
