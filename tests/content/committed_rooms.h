#pragma once
// The committed room files, read once for the whole test program and only
// read from afterwards.

#include "content/RoomData.h"

namespace tidy {

inline RoomCatalogue& CommittedRooms() {
    static RoomCatalogue rooms(TIDY_SOURCE_ASSETS);
    return rooms;
}

}  // namespace tidy
