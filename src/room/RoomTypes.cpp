#include "room/RoomTypes.h"

#include "room/ExtraTime.h"
#include "room/Hints.h"
#include "room/PauseMenu.h"
#include "room/PlaceOutlines.h"
#include "room/TaskProgress.h"
#include "room/VideoRequests.h"

namespace tidy {

void RegisterRoomBehaviours(Engine& engine) {
    for (const TypeInfo* t : {&TaskProgress::StaticType(), &ExtraTime::StaticType(), &VideoRequests::StaticType(),
                              &Hints::StaticType(), &PauseMenu::StaticType(), &PlaceOutlines::StaticType()})
        engine.RegisterType(*t);
}

}  // namespace tidy
