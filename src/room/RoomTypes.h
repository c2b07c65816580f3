#pragma once
// The room scene's behaviours that sit beside the set-up (RoomScene) on its
// main camera object, for the game to register.

namespace tidy {

class Engine;

// Registers TaskProgress, ExtraTime, VideoRequests, Hints and PauseMenu.
void RegisterRoomBehaviours(Engine& engine);

}  // namespace tidy
