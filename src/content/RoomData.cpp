#include "content/RoomData.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <variant>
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

// A list of names: a JSON array of strings, or the older form of one string
// with the names joined by ";", whose empty entries are dropped except among
// the start anchors (where the check then refuses them, as it refuses an
// empty name in an array).
bool NamesOf(const json& v, bool dropEmpty, std::vector<std::string>& out) {
    out.clear();
    if (v.is_string()) {
        out = SplitNames(v.get<std::string>(), dropEmpty);
        return true;
    }
    if (!v.is_array()) return false;
    for (const json& name : v) {
        if (!name.is_string()) return false;
        out.push_back(name.get<std::string>());
    }
    return true;
}

// The record's fields under their names in the room files: the file keeps
// the table names, the struct the code's own.
using FieldMember = std::variant<ItemActionType ItemData::*, ToolType ItemData::*, ScaleXY ItemData::*, float ItemData::*,
                                 std::int32_t ItemData::*, bool ItemData::*, std::string ItemData::*,
                                 std::vector<std::string> ItemData::*>;
struct FieldName {
    const char* name;
    FieldMember member;
};
const FieldName kFields[] = {
    {"ACTION", &ItemData::action},
    {"SCALE", &ItemData::scale},
    {"END_SCALE_FACTOR", &ItemData::endScaleFactor},
    {"END_POS_ANCHOR", &ItemData::endAnchor},
    {"START_POS_ANCHORS", &ItemData::startAnchors},
    {"START_ROT", &ItemData::startRotationDeg},
    {"END_ROT", &ItemData::endRotationDeg},
    {"TOOL", &ItemData::tool},
    {"ITEM_HOLDER", &ItemData::holder},
    {"DESTROY_WITH_I_H", &ItemData::destroyWithHolder},
    {"ITEMS_LIST", &ItemData::dependentItems},
    {"END_POS_ANCHOR2", &ItemData::alternativeEndAnchors},
    {"PREFAB2", &ItemData::alternativePrefabs},
};

// One field of a record into the record; a fault names the field.
std::optional<Fault> ReadField(const std::string& name, const json& v, const std::string& where, ItemData& r) {
    const FieldName* field = nullptr;
    for (const FieldName& f : kFields)
        if (name == f.name) field = &f;
    if (!field) return Fault{where, "unknown field " + Quoted(name)};
    auto bad = [&](const char* expected) {
        return std::optional<Fault>(Fault{where, name + " must be " + expected + ", found " + detail::ShortJson(v)});
    };
    return std::visit(
        [&](auto member) -> std::optional<Fault> {
            auto& out = r.*member;
            using T = std::decay_t<decltype(out)>;
            if constexpr (std::is_same_v<T, ItemActionType>) {
                if (!EnumByName(v, kActionNames, out)) return Fault{where, "unknown ACTION " + detail::ShortJson(v)};
            } else if constexpr (std::is_same_v<T, ToolType>) {
                if (!EnumByName(v, kToolNames, out)) return Fault{where, "unknown TOOL " + detail::ShortJson(v)};
            } else if constexpr (std::is_same_v<T, ScaleXY>) {
                Vec2 s;
                if (auto f = ReadVec2(v, where, s)) return Fault{where, name + ": " + f->problem};
                out = {s.x, s.y};
            } else if constexpr (std::is_same_v<T, float>) {
                if (!detail::NumberAs(v, out)) return bad("a finite number");
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                if (!v.is_number_integer() || !detail::NumberAs(v, out)) return bad("a whole number of degrees");
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!v.is_boolean()) return bad("true or false");
                out = v.get<bool>();
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!v.is_string()) return bad("a string");
                out = v.get<std::string>();
            } else {
                if (!NamesOf(v, &out != &r.startAnchors, out)) return bad("a list of names");
            }
            return std::nullopt;
        },
        field->member);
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
    if (r.startAnchors.empty()) return Fault{where, "needs START_POS_ANCHORS"};
    for (const std::string& a : r.startAnchors)
        if (auto f = anchor("START_POS_ANCHORS", a)) return f;
    const bool placed = r.action == ItemActionType::move || r.action == ItemActionType::moveAndChangeSprite ||
                        r.action == ItemActionType::changeSprite;
    if (placed && r.endAnchor.empty())
        return Fault{where, std::string("a ") + kActionNames[static_cast<int>(r.action)] + " record needs END_POS_ANCHOR"};
    if (!r.endAnchor.empty())
        if (auto f = anchor("END_POS_ANCHOR", r.endAnchor)) return f;
    for (const std::string& a : r.alternativeEndAnchors)
        if (auto f = anchor("END_POS_ANCHOR2", a)) return f;
    if (!r.holder.empty() && !items.objects.count(r.holder))
        return Fault{where, "ITEM_HOLDER " + Quoted(r.holder) + " is not an item of the room"};
    for (const std::string& name : r.dependentItems)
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

std::string RoomFilePath(const std::string& assetsDir, int room) {
    return (std::filesystem::path(assetsDir) / "roomdata" / ("Room" + std::to_string(room) + ".json")).string();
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
