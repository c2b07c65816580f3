#pragma once
// A room's item table.

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/ItemData.h"

namespace tidy {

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
    // Key to index into entries_: a room of thousands of records is read in
    // time proportional to their number.
    std::unordered_map<std::string, std::size_t> index_;
};

// The resource path of an item template of a room: "Items/Room3/Cup".
std::string ItemTemplatePath(int room, const std::string& templateName);

// The cleaning tools of a room, slot 1 to 3: duster, brush and sponge in
// rooms 1 to 8, three times none for any other number.
std::array<ToolType, 3> RoomTools(int room);

}  // namespace tidy
