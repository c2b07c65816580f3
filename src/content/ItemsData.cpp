#include "content/ItemsData.h"

#include <cassert>

namespace tidy {

void ItemTable::Add(std::string key, ItemData record) {
    assert(Find(key) == nullptr && "duplicate key in a room table");
    entries_.emplace_back(std::move(key), std::move(record));
}

const ItemData* ItemTable::Find(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

ItemTable ItemsData::Room1, ItemsData::Room2, ItemsData::Room3, ItemsData::Room4,
    ItemsData::Room5, ItemsData::Room6, ItemsData::Room7, ItemsData::Room8;

namespace {
ItemTable emptyActiveRoom;
}
ItemTable* ItemsData::ActiveRoom = &emptyActiveRoom;

ItemTable* ItemsData::RoomTable(int room) {
    switch (room) {
        case 1: return &Room1;
        case 2: return &Room2;
        case 3: return &Room3;
        case 4: return &Room4;
        case 5: return &Room5;
        case 6: return &Room6;
        case 7: return &Room7;
        case 8: return &Room8;
        default: return nullptr;
    }
}

void ItemsData::Init(int room) {
    using Filler = void (*)(ItemTable&);
    static constexpr Filler fillers[] = {AddRoom1Records, AddRoom2Records, AddRoom3Records,
                                         AddRoom4Records, AddRoom5Records, AddRoom6Records,
                                         AddRoom7Records, AddRoom8Records};
    ItemTable* table = RoomTable(room);
    if (table == nullptr) return;
    if (table->empty()) fillers[room - 1](*table);
    ActiveRoom = table;
}

}  // namespace tidy
