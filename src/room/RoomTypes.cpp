#include "room/RoomTypes.h"

#include "room/CleaningTool.h"
#include "room/ExtraTime.h"
#include "room/GameTimer.h"
#include "room/Glow.h"
#include "room/Hints.h"
#include "room/Item.h"
#include "room/ParticlesController.h"
#include "room/PauseMenu.h"
#include "room/PlaceOutlines.h"
#include "room/RoomScene.h"
#include "room/TaskProgress.h"
#include "room/Tutorial.h"
#include "room/VideoRequests.h"
#include "tidy/engine.h"

namespace tidy {

void RegisterRoomTypes(Engine& engine) {
    engine.RegisterTypes<RoomScene, Item, CleaningTool, Glow, GameTimer, Tutorial, ParticlesController, TaskProgress,
                         ExtraTime, VideoRequests, Hints, PauseMenu, PlaceOutlines>();
}

}  // namespace tidy
