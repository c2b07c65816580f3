#pragma once
// The eight room tables and the table of the room being played.

#include <string>
#include <utility>
#include <vector>

#include "content/ItemData.h"

namespace tidy {

// A table from key to record that keeps insertion order; rooms are walked in
// the order their records were added. Keys are unique.
class ItemTable {
public:
    using Entry = std::pair<std::string, ItemData>;

    // Adds a record under a new key. Asserts on a duplicate key.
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

class ItemsData {
public:
    static ItemTable Room1, Room2, Room3, Room4, Room5, Room6, Room7, Room8;
    // After Init(n) for n in 1..8, points at that room's table itself (not a
    // copy). Starts at an empty table of its own.
    static ItemTable* ActiveRoom;

    // Fills room's table the first time it is asked for, then selects it.
    // Any other room number leaves ActiveRoom as it was.
    static void Init(int room);

    // The table of room 1..8, nullptr for any other number.
    static ItemTable* RoomTable(int room);
};

// Filled by one source file per room, in the order of the room's key list.
void AddRoom1Records(ItemTable& table);
void AddRoom2Records(ItemTable& table);
void AddRoom3Records(ItemTable& table);
void AddRoom4Records(ItemTable& table);
void AddRoom5Records(ItemTable& table);
void AddRoom6Records(ItemTable& table);
void AddRoom7Records(ItemTable& table);
void AddRoom8Records(ItemTable& table);

}  // namespace tidy
