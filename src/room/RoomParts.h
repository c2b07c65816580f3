#pragma once
// What the room's behaviours share. The room scene's main camera object
// carries one behaviour per concern (set-up, task progress, timer, extra
// time, video requests, hints, pause menu); they reach each other through
// RoomPart<T> and open their pop-ups through the scene's pop-up manager.

#include <string_view>

#include "tidy/engine.h"

namespace tidy {

class CanvasGroup;
class MenuManager;

// The object that carries the room's behaviours (the main camera's), or
// null when the loaded scene has none.
GameObject* RoomObject(Engine& engine);

// The room behaviour T of the loaded scene, or null outside a room.
template <class T>
T* RoomPart(Engine& engine) {
    GameObject* room = RoomObject(engine);
    return room ? room->GetComponent<T>() : nullptr;
}

// Opens popUp through menus. Either missing is a scene fault: one line that
// names `owner`, and nothing opens.
void ShowRoomPopUp(const Component& owner, const Handle<MenuManager>& menus, const Handle<GameObject>& popUp);
// Closes popUp through menus; nothing when either is missing.
void CloseRoomPopUp(const Handle<MenuManager>& menus, const Handle<GameObject>& popUp);
// Sets whether the room's input blocker swallows touches (when it is set).
void SetInputBlocked(const Handle<CanvasGroup>& blocker, bool on);
// The button-click sound, when there is a sound manager.
void PlayButtonClick(Engine& engine);

// Play goes on this long after the request to go on, so a closing pop-up is
// out of the way first.
inline constexpr double kUnpauseDelaySec = 0.7;

}  // namespace tidy
