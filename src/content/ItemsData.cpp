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

}  // namespace tidy
