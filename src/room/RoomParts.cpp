#include "room/RoomParts.h"

#include "frontend/MenuManager.h"
#include "sound/SoundManager.h"
#include "tidy/log.h"
#include "tidy/render.h"
#include "tidy/ui.h"

namespace tidy {

GameObject* RoomObject(Engine& engine) {
    const Camera* cam = Camera::Main(engine);
    return cam ? &cam->gameObject() : nullptr;
}

void ShowRoomPopUp(const Component& owner, const Handle<MenuManager>& menus, const Handle<GameObject>& popUp) {
    MenuManager* manager = menus.Get();
    GameObject* panel = popUp.Get();
    if (manager && panel) manager->ShowPopUpMenu(panel);
    else
        LogError(std::string(owner.Type().name) + " on \"" + owner.gameObject().Path() +
                 "\": a pop-up or the menu manager is not set in the scene");
}

void CloseRoomPopUp(const Handle<MenuManager>& menus, const Handle<GameObject>& popUp) {
    MenuManager* manager = menus.Get();
    GameObject* panel = popUp.Get();
    if (manager && panel) manager->ClosePopUpMenu(panel);
}

void SetInputBlocked(const Handle<CanvasGroup>& blocker, bool on) {
    if (CanvasGroup* b = blocker.Get()) b->blocksRaycasts = on;
}

void PlayButtonClick(Engine& engine) {
    if (SoundManager* sound = SoundManager::Instance(engine)) sound->PlayButtonClick();
}

}  // namespace tidy
