#include "content/ItemsData.h"

#include <cassert>
#include <map>
#include <memory>

#include "content/RoomData.h"
#include "tidy/log.h"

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

namespace {
const ItemTable emptyActiveRoom;
}
const ItemTable* ItemsData::ActiveRoom = &emptyActiveRoom;

RoomCatalogue& ItemsData::Catalogue(const std::string& assetsDir) {
    static std::map<std::string, std::unique_ptr<RoomCatalogue>> catalogues;
    auto& slot = catalogues[assetsDir];
    if (!slot) slot = std::make_unique<RoomCatalogue>(assetsDir);
    return *slot;
}

const RoomData* ItemsData::Init(const std::string& assetsDir, int room) {
    RoomCatalogue& catalogue = Catalogue(assetsDir);
    const RoomData* data = catalogue.Find(room);
    if (!data) {
        LogError(catalogue.Problem(room) + "; room " + std::to_string(room) + " does not start");
        return nullptr;
    }
    ActiveRoom = &data->items;
    return data;
}

}  // namespace tidy
