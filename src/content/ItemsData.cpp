#include "content/ItemsData.h"

#include <cassert>

namespace tidy {

void ItemTable::Add(std::string key, ItemData record) {
    assert(Find(key) == nullptr && "duplicate key in a room table");
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(record));
}

std::string TemplateName(const std::string& key) { return key.substr(0, key.find('*')); }

std::string FinishedName(std::string name) {
    for (std::size_t p = name.find("_A"); p != std::string::npos; p = name.find("_A", p + 2)) name.replace(p, 2, "_B");
    return name;
}

std::string ItemTemplatePath(int room, const std::string& templateName) {
    return "Items/Room" + std::to_string(room) + "/" + templateName;
}

std::array<ToolType, 3> RoomTools(int room) {
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    if (room >= 1 && room <= 8) tools = {ToolType::duster, ToolType::brush, ToolType::sponge};
    return tools;
}

const ItemData* ItemTable::Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

}  // namespace tidy
