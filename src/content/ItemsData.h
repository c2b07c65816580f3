#pragma once
// A room's item table, and the table of the room being played.

#include <string>
#include <utility>
#include <vector>

#include "content/ItemData.h"

namespace tidy {

struct RoomData;
class RoomCatalogue;

// A table from key to record that keeps insertion order; rooms are walked in
// the order their records were added. Keys are unique.
class ItemTable {
public:
    using Entry = std::pair<std::string, ItemData>;

    // Adds a record under a new key. Asserts on a duplicate key (a room
    // file with one is refused before it gets here).
    void Add(std::string key, ItemData record);
    // The record under key, or nullptr.
    const ItemData* Find(const std::string& key) const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// The way in for callers that do not yet reach the room data through the
// engine: one catalogue per assets folder for the whole run, and the table
// of the room being played.
class ItemsData {
public:
    // After a successful Init, the very table of that room in its catalogue
    // (not a copy). Starts at an empty table of its own.
    static const ItemTable* ActiveRoom;

    // The catalogue of an assets folder, made the first time it is asked for.
    static RoomCatalogue& Catalogue(const std::string& assetsDir);

    // Selects room's table for play and returns the room's data. When the
    // room has no good data file: nullptr after one error line (the file,
    // the record and the problem), and ActiveRoom stays as it was.
    static const RoomData* Init(const std::string& assetsDir, int room);
};

}  // namespace tidy
