#include "content/RoomData.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "tidy/codecs.h"
#include "tidy/data.h"
#include "tidy/engine.h"
#include "tidy/log.h"

namespace tidy {

namespace {

// A check failed: where (already worded for the log line) and what.
struct Fault {
    std::string where;
    std::string problem;
};

template <class Enum, std::size_t N>
bool EnumByName(DataView v, const char* const (&names)[N], Enum& out) {
    if (!v.IsString()) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (v.String() == names[i]) {
            out = static_cast<Enum>(i);
            return true;
        }
    return false;
}

// A name from the file in quotes, escaped as JSON writes it: a quote, a
// backslash or a line break in it cannot split or forge a log line.
std::string Quoted(const std::string& s) { return QuotedText(s); }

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

// Whether a path into the file leads into record `index` of "items".
bool InRecord(const std::vector<DataStep>& path, std::size_t& index) {
    if (path.size() < 2 || path[0].inList || path[0].name != "items" || !path[1].inList) return false;
    index = path[1].index;
    return true;
}

// Parses the file, refusing a member name written twice in one object (it
// would hide the other) and nesting deeper than any room needs (deep
// enough to exhaust the stack of whatever copies or prints it).
std::optional<Fault> ParseStrict(const std::string& text, std::optional<DataDocument>& out) {
    DataParseResult parsed = ParseData(text, kMaxValueDepth);
    if (parsed) {
        out = std::move(parsed.document);
        return std::nullopt;
    }
    const DataParseError& e = parsed.error;
    std::size_t record = 0;
    std::string where = "top level";
    if (e.kind == DataParseError::Kind::RepeatedName) {
        // The object that repeats the name: a record as every other fault
        // names it, anything else by its path ("anchors", "items[3].SCALE").
        if (e.path.size() == 2 && InRecord(e.path, record)) return Fault{RecordWhere(record, ""), e.reason};
        std::string path;
        for (const DataStep& step : e.path)
            path += step.inList ? "[" + std::to_string(step.index) + "]" : (path.empty() ? "" : ".") + step.name;
        if (!path.empty()) where = path;
    } else if (e.kind == DataParseError::Kind::TooDeep) {
        // Named by the record, or else by the member of the file, it is in.
        if (InRecord(e.path, record)) where = RecordWhere(record, "");
        else if (!e.path.empty() && !e.path[0].inList) where = e.path[0].name;
    }
    return Fault{where, e.reason};
}

std::optional<Fault> ReadVec2(DataView v, const std::string& where, Vec2& out) {
    float f[2];
    if (!FloatsOf(v, 2, f)) return Fault{where, "expected [x, y] with two finite numbers, found " + v.Short()};
    out = {f[0], f[1]};
    return std::nullopt;
}

// A list of names: a JSON array of strings, or the older form of one string
// with the names joined by ";", whose empty entries are dropped except among
// the start anchors (where the check then refuses them, as it refuses an
// empty name in an array).
bool NamesOf(DataView v, bool dropEmpty, std::vector<std::string>& out) {
    out.clear();
    if (v.IsString()) {
        out = SplitNames(v.String(), dropEmpty);
        return true;
    }
    if (!v.IsList()) return false;
    for (std::size_t i = 0; i < v.Size(); ++i) {
        if (!v[i].IsString()) return false;
        out.push_back(v[i].String());
    }
    return true;
}

// The record's fields under their names in the room files (the file keeps
// the table names, the struct the code's own), a line for each form the
// file writes them in.
using FieldMember = std::variant<ItemActionType ItemData::*, ToolType ItemData::*, ScaleXY ItemData::*, float ItemData::*,
                                 std::int32_t ItemData::*, bool ItemData::*, std::string ItemData::*,
                                 std::vector<std::string> ItemData::*>;
struct FieldName {
    const char* name;
    FieldMember member;
};
const FieldName kFields[] = {
    {"ACTION", &ItemData::action}, {"TOOL", &ItemData::tool},                                          // enumerator names
    {"SCALE", &ItemData::scale},                                                                       // [x, y]
    {"END_SCALE_FACTOR", &ItemData::endScaleFactor}, {"END_ROT", &ItemData::endRotationDeg},           // numbers
    {"START_ROT", &ItemData::startRotationDeg},                                                        // whole degrees
    {"DESTROY_WITH_I_H", &ItemData::destroyWithHolder},                                                // true or false
    {"END_POS_ANCHOR", &ItemData::endAnchor}, {"ITEM_HOLDER", &ItemData::holder},                      // names
    {"START_POS_ANCHORS", &ItemData::startAnchors}, {"ITEMS_LIST", &ItemData::dependentItems},         // lists of names
    {"END_POS_ANCHOR2", &ItemData::alternativeEndAnchors}, {"PREFAB2", &ItemData::alternativePrefabs},
};

// One field of a record into the record; a fault names the field.
std::optional<Fault> ReadField(const std::string& name, DataView v, const std::string& where, ItemData& r) {
    const FieldName* field = nullptr;
    for (const FieldName& f : kFields)
        if (name == f.name) field = &f;
    if (!field) return Fault{where, "unknown field " + Quoted(name)};
    auto bad = [&](const char* expected) {
        return std::optional<Fault>(Fault{where, name + " must be " + expected + ", found " + v.Short()});
    };
    return std::visit(
        [&](auto member) -> std::optional<Fault> {
            auto& out = r.*member;
            using T = std::decay_t<decltype(out)>;
            if constexpr (std::is_same_v<T, ItemActionType>) {
                if (!EnumByName(v, kActionNames, out)) return Fault{where, "unknown ACTION " + v.Short()};
            } else if constexpr (std::is_same_v<T, ToolType>) {
                if (!EnumByName(v, kToolNames, out)) return Fault{where, "unknown TOOL " + v.Short()};
            } else if constexpr (std::is_same_v<T, ScaleXY>) {
                Vec2 s;
                if (auto f = ReadVec2(v, where, s)) return Fault{where, name + ": " + f->problem};
                out = {s.x, s.y};
            } else if constexpr (std::is_same_v<T, float>) {
                if (!NumberAs(v, out)) return bad("a finite number");
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                if (!v.IsInteger() || !NumberAs(v, out)) return bad("a whole number of degrees");
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!v.IsBool()) return bad("true or false");
                out = v.Bool();
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!v.IsString()) return bad("a string");
                out = v.String();
            } else {
                if (!NamesOf(v, &out != &r.startAnchors, out)) return bad("a list of names");
            }
            return std::nullopt;
        },
        field->member);
}

std::optional<Fault> ReadRecord(DataView v, std::size_t index, ItemTable& table) {
    if (!v.IsRecord()) return Fault{RecordWhere(index, ""), "expected an object, found " + v.Short()};
    const DataView keyValue = v.Member("key");
    if (!keyValue.IsString() || keyValue.String().empty() || keyValue.String()[0] == '*')
        return Fault{RecordWhere(index, ""), "needs a \"key\": the item's template name"};
    const std::string key = keyValue.String();
    const std::string where = RecordWhere(index, key);
    if (table.Find(key)) return Fault{where, "duplicate key " + Quoted(key)};
    ItemData record;
    for (const DataMember& m : v.Members())
        if (m.name != "key")
            if (auto f = ReadField(m.name, m.value, where, record)) return f;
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

std::optional<Fault> ReadAnchors(DataView v, RoomData& room) {
    if (!v.IsRecord()) return Fault{"anchors", "expected an object of name: [x, y], found " + v.Short()};
    for (const auto& [name, at] : v.Members()) {
        const std::string where = "anchors." + name;
        if (!IsAnchorName(name)) return Fault{where, "an anchor is named A or E and a number"};
        Vec2 p;
        if (auto f = ReadVec2(at, where, p)) return f;
        if (std::fabs(p.x) > room.sizeUnits.x / 2 || std::fabs(p.y) > room.sizeUnits.y / 2)
            return Fault{where, "lies outside the room (" + Number(room.sizeUnits.x) + " x " + Number(room.sizeUnits.y) + " units)"};
        room.anchors[name] = p;
    }
    return std::nullopt;
}

bool IsCarried(ItemActionType a) { return a == ItemActionType::move || a == ItemActionType::moveAndChangeSprite; }

// Items that end at an anchor of their own (carried there, or closed there).
bool HasEndAnchor(ItemActionType a) { return IsCarried(a) || a == ItemActionType::changeSprite; }

// Holders: what others are put into, opened only once they are all in.
bool IsHolderAction(ItemActionType a) { return a == ItemActionType::changeSprite || a == ItemActionType::eraseSprite; }

std::string ActionName(ItemActionType a) { return kActionNames[static_cast<int>(a)]; }

// A name that the game turns into a resource path ("Items/Room3/" + name):
// one plain file name, so that no record reaches outside its room's folder.
std::optional<std::string> NameProblem(const std::string& name) {
    if (name.empty()) return "is empty";
    if (name == "." || name == "..") return "is not a name";
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return "must be a plain name (no path separators or control characters)";
    return std::nullopt;
}

// What one record names in itself: its template names, its anchors, counts
// in their limits, an action that counts and a tool that the room offers.
std::optional<Fault> CheckRecord(const RoomData& room, std::size_t index, const std::string& key, const ItemData& r) {
    const std::string where = RecordWhere(index, key);
    if (auto p = NameProblem(TemplateName(key))) return Fault{where, "the template name " + Quoted(TemplateName(key)) + " " + *p};
    for (const std::string& prefab : r.alternativePrefabs)
        if (auto p = NameProblem(prefab)) return Fault{where, "PREFAB2 entry " + Quoted(prefab) + " " + *p};
    if (r.action == ItemActionType::hide || r.action == ItemActionType::none)
        return Fault{where, "ACTION " + ActionName(r.action) + " can never be done, and every record is a task"};
    if (r.action == ItemActionType::clean) {
        const auto tools = RoomTools(room.room);
        if (std::find(tools.begin(), tools.end(), r.tool) == tools.end())
            return Fault{where, "TOOL " + std::string(kToolNames[static_cast<int>(r.tool)]) + " is not one of the room's tools (duster, brush, sponge)"};
    }
    if (r.scale.x == 0 || r.scale.y == 0) return Fault{where, "SCALE must not be 0: the item could not be touched"};
    auto anchor = [&](const std::string& field, const std::string& name) -> std::optional<Fault> {
        if (name.empty()) return Fault{where, field + " has an empty anchor name"};
        if (!room.anchors.count(name)) return Fault{where, field + " names anchor " + Quoted(name) + ", which is not in the room"};
        return std::nullopt;
    };
    if (r.startAnchors.empty()) return Fault{where, "needs START_POS_ANCHORS"};
    for (const auto* list : {&r.startAnchors, &r.dependentItems, &r.alternativeEndAnchors})
        if (list->size() > kMaxNamesPerList)
            return Fault{where, "a list holds " + std::to_string(list->size()) + " names, more than " + std::to_string(kMaxNamesPerList)};
    for (const std::string& a : r.startAnchors)
        if (auto f = anchor("START_POS_ANCHORS", a)) return f;
    if (HasEndAnchor(r.action) && r.endAnchor.empty()) return Fault{where, "a " + ActionName(r.action) + " record needs END_POS_ANCHOR"};
    if (!r.endAnchor.empty())
        if (auto f = anchor("END_POS_ANCHOR", r.endAnchor)) return f;
    for (const std::string& a : r.alternativeEndAnchors) {
        if (auto f = anchor("END_POS_ANCHOR2", a)) return f;
        if (a == r.endAnchor) return Fault{where, "END_POS_ANCHOR2 repeats its own END_POS_ANCHOR " + Quoted(a)};
    }
    if (!r.alternativePrefabs.empty() && r.alternativePrefabs.size() != r.alternativeEndAnchors.size())
        return Fault{where, "PREFAB2 names " + std::to_string(r.alternativePrefabs.size()) + " templates for " +
                                std::to_string(r.alternativeEndAnchors.size()) + " END_POS_ANCHOR2 anchors; one each"};
    return std::nullopt;
}

// An anchor takes one item: two records must not start on one, nor end on
// one, and an item must not start where another has to go (it would sit
// there, taken, until moved away, and some items never move).
std::optional<Fault> CheckAnchorsDistinct(const RoomData& room) {
    std::map<std::string, std::size_t> starts, ends;  // anchor -> first record (index) using it
    std::size_t index = 0;
    for (const auto& [key, r] : room.items) {
        const std::string where = RecordWhere(index, key);
        for (const std::string& a : r.startAnchors)
            if (auto [it, fresh] = starts.emplace(a, index); !fresh && it->second != index)
                return Fault{where, "START_POS_ANCHORS names anchor " + Quoted(a) + ", where record " + std::to_string(it->second + 1) + " starts too"};
        if (!r.endAnchor.empty())
            if (auto [it, fresh] = ends.emplace(r.endAnchor, index); !fresh)
                return Fault{where, "END_POS_ANCHOR " + Quoted(r.endAnchor) + " is also the end of record " + std::to_string(it->second + 1)};
        ++index;
    }
    index = 0;
    for (const auto& [key, r] : room.items) {
        std::vector<std::string> goals = r.alternativeEndAnchors;
        if (!r.endAnchor.empty()) goals.push_back(r.endAnchor);
        for (const std::string& a : goals)
            if (auto it = starts.find(a); it != starts.end())
                return Fault{RecordWhere(index, key), "ends on anchor " + Quoted(a) + ", where record " + std::to_string(it->second + 1) + " starts"};
        ++index;
    }
    return std::nullopt;
}

// The holders as a whole: nothing is inside itself, directly or through
// others; each holder is an item that waits for its contents, named by one
// record only; and a holder's ITEMS_LIST and the records that name it as
// their ITEM_HOLDER agree, so that it can be closed or cleared once they
// are in, and none of them arrives after it has gone.
std::optional<Fault> CheckHolders(const RoomData& room) {
    struct Node {
        std::size_t index;
        const std::string* key;
        const ItemData* record;
    };
    std::map<std::string, std::vector<Node>> byObject;   // object name -> records
    std::map<std::string, std::vector<Node>> byContent;  // name a holder's list uses -> records
    std::size_t index = 0;
    for (const auto& [key, r] : room.items) {
        const std::string name = TemplateName(key);
        byObject[name].push_back({index, &key, &r});
        // A list names an item by the name it has once placed.
        byContent[FinishedName(name)].push_back({index, &key, &r});
        if (FinishedName(name) != name) byContent[name].push_back({index, &key, &r});
        ++index;
    }
    // Everything a record is directly inside: its holder, and every item
    // whose list names it.
    std::map<std::string, std::set<std::string>> inside;  // object name -> object names of its containers
    index = 0;
    for (const auto& [key, r] : room.items) {
        const std::string name = TemplateName(key);
        const std::string where = RecordWhere(index++, key);
        if (!r.holder.empty()) {
            if (r.holder == name) return Fault{where, "ITEM_HOLDER names the item itself"};
            if (!byObject.count(r.holder)) return Fault{where, "ITEM_HOLDER " + Quoted(r.holder) + " is not an item of the room"};
            inside[name].insert(r.holder);
        }
        for (const std::string& content : r.dependentItems) {
            const auto it = byContent.find(content);
            if (it == byContent.end()) return Fault{where, "ITEMS_LIST names " + Quoted(content) + ", which is not an item of the room"};
            for (const Node& n : it->second) {
                if (n.record == &r) return Fault{where, "ITEMS_LIST names the item itself"};
                inside[TemplateName(*n.key)].insert(name);
            }
        }
    }
    // A cycle: walk "is inside" from every item without recursing (a long
    // chain must not exhaust the stack); colour 1 = on the current path.
    std::map<std::string, int> colour;
    for (const auto& [start, containers] : inside) {
        if (colour[start] != 0) continue;
        std::vector<std::pair<std::string, std::set<std::string>::const_iterator>> path{{start, containers.begin()}};
        colour[start] = 1;
        while (!path.empty()) {
            auto& [name, next] = path.back();
            const std::set<std::string>& out = inside[name];
            if (next == out.end()) {
                colour[name] = 2;
                path.pop_back();
                continue;
            }
            const std::string to = *next++;
            if (colour[to] == 1) {
                // The path from `to` on, each inside the next, closes on `to`.
                std::string loop;
                bool on = false;
                for (const auto& step : path) {
                    on = on || step.first == to;
                    if (on) loop += step.first + " in ";
                }
                const Node& n = byObject[to].front();
                return Fault{RecordWhere(n.index, *n.key), "holders form a cycle: " + loop + to};
            }
            if (colour[to] == 0) {
                colour[to] = 1;
                path.emplace_back(to, inside[to].begin());
            }
        }
    }
    index = 0;
    for (const auto& [key, r] : room.items) {
        const std::string where = RecordWhere(index++, key);
        if (!r.holder.empty() && !IsCarried(r.action))
            return Fault{where, "a " + ActionName(r.action) + " record is never put anywhere, so it cannot have an ITEM_HOLDER"};
        if (!r.dependentItems.empty() && !IsHolderAction(r.action))
            return Fault{where, "a " + ActionName(r.action) + " record never waits for contents, so it cannot have an ITEMS_LIST"};
    }
    index = 0;
    for (const auto& [key, r] : room.items) {
        const std::string where = RecordWhere(index++, key);
        if (r.holder.empty()) continue;
        const std::vector<Node>& holders = byObject[r.holder];
        if (holders.size() > 1)
            return Fault{where, "ITEM_HOLDER " + Quoted(r.holder) + " names " + std::to_string(holders.size()) + " records; a holder is one item"};
        const ItemData& h = *holders.front().record;
        if (!IsHolderAction(h.action))
            return Fault{where, "ITEM_HOLDER " + Quoted(r.holder) + " is a " + ActionName(h.action) + " item, which holds nothing (a holder is changeSprite or eraseSprite)"};
        const std::string placedName = FinishedName(TemplateName(key));
        if (std::find(h.dependentItems.begin(), h.dependentItems.end(), placedName) == h.dependentItems.end())
            return Fault{where, "its holder " + Quoted(r.holder) + " does not list " + Quoted(placedName) +
                                    " in ITEMS_LIST, so it could be closed before this item is in"};
        if (h.action == ItemActionType::eraseSprite && !r.destroyWithHolder)
            return Fault{where, "goes into " + Quoted(r.holder) + ", which is cleared away with its contents: it needs DESTROY_WITH_I_H"};
    }
    index = 0;
    for (const auto& [key, r] : room.items) {
        const std::string where = RecordWhere(index++, key);
        for (const std::string& content : r.dependentItems) {
            bool named = false;
            for (const Node& n : byContent[content])
                named = named || (n.record->holder == TemplateName(key) && FinishedName(TemplateName(*n.key)) == content);
            if (!named)
                return Fault{where, "ITEMS_LIST names " + Quoted(content) + ", but no record puts " + Quoted(content) +
                                        " into it (its ITEM_HOLDER), so it could never be " +
                                        (r.action == ItemActionType::eraseSprite ? "cleared" : "closed")};
        }
    }
    return std::nullopt;
}

// Every template the room will make exists: each item's, its finished form
// where it is replaced or shown as a hint, and the alternatives. A missing
// one would otherwise leave the room an item short or a drop without
// anything to show, and the room could never be cleared.
std::optional<Fault> CheckTemplates(const RoomData& room, const TemplateExists& exists) {
    std::size_t index = 0;
    for (const auto& [key, r] : room.items) {
        const std::string name = TemplateName(key);
        std::vector<std::string> needed{name};
        const bool hinted = r.action == ItemActionType::rotate || r.action == ItemActionType::changeSprite ||
                            (IsCarried(r.action) && !r.destroyWithHolder);
        if (hinted || r.action == ItemActionType::changeSprite || r.action == ItemActionType::moveAndChangeSprite)
            needed.push_back(FinishedName(name));
        needed.insert(needed.end(), r.alternativePrefabs.begin(), r.alternativePrefabs.end());
        for (const std::string& t : needed)
            if (!exists(ItemTemplatePath(room.room, t)))
                return Fault{RecordWhere(index, key), "template " + Quoted(ItemTemplatePath(room.room, t)) + " is missing"};
        ++index;
    }
    return std::nullopt;
}

std::optional<Fault> CheckRoom(const RoomData& room) {
    if (room.items.size() > kMaxRecordsPerRoom)
        return Fault{"items", std::to_string(room.items.size()) + " records, more than " + std::to_string(kMaxRecordsPerRoom)};
    std::size_t index = 0;
    for (const auto& [key, r] : room.items)
        if (auto f = CheckRecord(room, index++, key, r)) return f;
    if (auto f = CheckAnchorsDistinct(room)) return f;
    return CheckHolders(room);
}

std::optional<Fault> ReadRoom(DataView doc, int roomNumber, RoomData& room) {
    if (!doc.IsRecord()) return Fault{"top level", "expected an object"};
    static const std::set<std::string, std::less<>> kMembers = {"room", "theme", "about", "size", "bgShiftY", "items", "anchors", "notes"};
    for (const DataMember& m : doc.Members())
        if (!kMembers.count(m.name)) return Fault{"top level", "unknown member " + Quoted(m.name)};
    for (const char* needed : {"room", "size", "bgShiftY", "items", "anchors"})
        if (doc.Member(needed).IsMissing()) return Fault{"top level", "needs " + Quoted(needed)};
    const DataView number = doc.Member("room");
    if (!number.IsInteger() || number.Int() != roomNumber)
        return Fault{"room", "expected " + std::to_string(roomNumber) + ", found " + number.Short()};
    room.room = roomNumber;
    if (auto f = ReadVec2(doc.Member("size"), "size", room.sizeUnits)) return f;
    if (!(room.sizeUnits.x > 0 && room.sizeUnits.y > 0)) return Fault{"size", "width and height must be above 0"};
    const DataView shift = doc.Member("bgShiftY");
    if (!NumberAs(shift, room.shiftY)) return Fault{"bgShiftY", "expected a finite number, found " + shift.Short()};
    if (auto f = ReadAnchors(doc.Member("anchors"), room)) return f;
    const DataView items = doc.Member("items");
    if (!items.IsList() || items.Size() == 0) return Fault{"items", "expected a list of one record per task"};
    for (std::size_t i = 0; i < items.Size(); ++i)
        if (auto f = ReadRecord(items[i], i, room.items)) return f;
    return CheckRoom(room);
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

FileResult<RoomData> ParseRoomData(const std::string& text, const std::string& fileName, int room,
                                   const TemplateExists& templateExists) {
    FileResult<RoomData> result;
    std::optional<DataDocument> doc;
    RoomData data;
    std::optional<Fault> fault = ParseStrict(text, doc);
    if (!fault) fault = ReadRoom(doc->root(), room, data);
    if (!fault && templateExists) fault = CheckTemplates(data, templateExists);
    if (fault) result.error = fileName + ": " + fault->where + ": " + fault->problem;
    else result.value = std::move(data);
    return result;
}

FileResult<RoomData> ReadRoomFile(const std::string& path, int room, const TemplateExists& templateExists) {
    FileResult<std::string> text = ReadTextFile(path);
    if (!text) return {std::nullopt, text.error};
    return ParseRoomData(*text.value, path, room, templateExists);
}

RoomCatalogue::RoomCatalogue(std::string assetsDir, TemplateExists templateExists)
    : assetsDir_(std::move(assetsDir)), templateExists_(std::move(templateExists)) {
    if (!templateExists_)
        templateExists_ = [dir = assetsDir_](const std::string& path) { return FileExists(dir + "/" + path + ".json"); };
}

const RoomData* RoomCatalogue::Find(int room) {
    if (room < 1 || room > kRoomCount) return nullptr;
    Entry& entry = entries_[static_cast<std::size_t>(room - 1)];
    if (!entry.read) {
        entry.read = true;
        FileResult<RoomData> file = ReadRoomFile(RoomFilePath(assetsDir_, room), room, templateExists_);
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
    engine.services().AddOnce<RoomCatalogue>([&] {
        Resources& resources = engine.resources();
        return std::make_unique<RoomCatalogue>(resources.assetsDir(),
                                               [&resources](const std::string& path) { return resources.TemplateExists(path); });
    });
}

}  // namespace tidy
