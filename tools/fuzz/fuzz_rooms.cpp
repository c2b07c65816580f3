// libFuzzer target: the room-data reader and its whole-file check. Any bytes
// are read without a crash, as the file of whichever room they claim to be;
// and a file the check accepts holds what the room's set-up relies on: every
// template it makes exists under the assets folder, every anchor a record
// names is in the room, no anchor takes two items, every holder chain ends,
// and every record is a task the room can finish.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "content/RoomData.h"
#include "tidy/resources.h"

#ifndef TIDY_SOURCE_ASSETS
#define TIDY_SOURCE_ASSETS "assets"
#endif

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// What an accepted room must hold, checked here again by other means.
void CheckAccepted(const tidy::RoomData& room, const std::set<std::string>& asked) {
    using A = tidy::ItemActionType;
    std::map<std::string, const tidy::ItemData*> byName;
    std::map<std::string, const tidy::ItemData*> starts;  // anchor -> the record starting there
    std::set<std::string> ends;
    const auto tools = tidy::RoomTools(room.room);
    for (const auto& [key, r] : room.items) {
        const std::string name = tidy::TemplateName(key);
        Require(IsPlainName(name));
        Require(asked.count(tidy::ItemTemplatePath(room.room, name)) == 1);
        for (const std::string& p : r.alternativePrefabs) Require(IsPlainName(p));
        Require(r.action != A::hide && r.action != A::none);
        if (r.action == A::clean) Require(r.tool == tools[0] || r.tool == tools[1] || r.tool == tools[2]);
        Require(!r.startAnchors.empty());
        for (const std::string& a : r.startAnchors) {
            Require(room.anchors.count(a) == 1);
            // One record may list an anchor twice; two records may not share one.
            const auto [at, fresh] = starts.emplace(a, &r);
            Require(fresh || at->second == &r);
        }
        if (!r.endAnchor.empty()) {
            Require(room.anchors.count(r.endAnchor) == 1);
            Require(ends.insert(r.endAnchor).second);
        }
        for (const std::string& a : r.alternativeEndAnchors) Require(room.anchors.count(a) == 1);
        byName[name] = &r;
    }
    for (const std::string& e : ends) Require(starts.count(e) == 0);
    // Following holders from any item ends within as many steps as there are items.
    for (const auto& [key, r] : room.items) {
        const tidy::ItemData* at = &r;
        std::size_t steps = 0;
        while (!at->holder.empty()) {
            Require(++steps <= room.items.size());
            const auto it = byName.find(at->holder);
            Require(it != byName.end());
            at = it->second;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The room the bytes claim to be, so that mutated seeds reach the
    // record checks instead of stopping at the room number.
    int room = 1;
    if (const std::size_t at = text.find("\"room\": "); at != std::string::npos && at + 8 < text.size()) {
        const char c = text[at + 8];
        if (c >= '0' && c <= '9') room = c - '0';
    }
    std::set<std::string> asked;
    tidy::FileResult<tidy::RoomData> r = tidy::ParseRoomData(text, "fuzz.json", room, [&](const std::string& path) {
        asked.insert(path);
        return tidy::AssetPathProblem(path).empty() && tidy::FileExists(std::string(TIDY_SOURCE_ASSETS) + "/" + path + ".json");
    });
    if (!r) {
        // One line: the file's name first, no line break inside.
        Require(r.error.rfind("fuzz.json: ", 0) == 0 && r.error.find('\n') == std::string::npos);
        return 0;
    }
    Require(r.value->room == room);
    CheckAccepted(*r.value, asked);
    return 0;
}
