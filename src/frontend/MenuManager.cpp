#include "frontend/MenuManager.h"

#include "tidy/animator.h"
#include "tidy/ui.h"

namespace tidy {

std::string MenuManager::activeMenu;
bool MenuManager::bStartInterstitalShown = false;

const TypeInfo& Menu::StaticType() {
    static const TypeInfo info =
        MakeType<Menu>("Menu", Field("_animtor", &Menu::_animtor), Field("BlockAll", &Menu::BlockAll));
    return info;
}

const TypeInfo& MenuManager::StaticType() {
    static const TypeInfo info = MakeType<MenuManager>(
        "MenuManager", Field("currentPopUpMenu", &MenuManager::currentPopUpMenu),
        Field("disabledObjects", &MenuManager::disabledObjects), Field("ratePopUp", &MenuManager::ratePopUp),
        Static("activeMenu", &activeMenu), Static("bStartInterstitalShown", &bStartInterstitalShown));
    return info;
}

void MenuManager::Start() {
    activeMenu.clear();
    for (auto& h : disabledObjects)
        if (GameObject* o = h.Get()) o->SetActive(false);
}

}  // namespace tidy
