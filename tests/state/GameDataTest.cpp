// Progress that matters reaches the disk the moment it changes: a crash or a
// killed process after clearing a room or finishing the tutorial costs
// nothing.

#include <gtest/gtest.h>

#include "state/GameData.h"
#include "test_support.h"
#include "tidy/settings.h"
#include "state/GameState.h"

namespace tidy::test {
namespace {

struct GameDataStoreTest : ::testing::Test {
    TempDir dir;
    Settings store{dir.str()};
    PlayerProgress progress;
    // What a fresh process would read.
    Settings OnDisk() const { return Settings(dir.str()); }
};

TEST_F(GameDataStoreTest, AnUnlockedRoomIsOnDiskAtOnce) {
    progress.OpenRoomsUpTo(3);
    UnlockNextRoom(progress, 3, store);
    EXPECT_EQ(OnDisk().GetInt("LastLevel", -1), 4);
    EXPECT_FALSE(store.dirty());
}

TEST_F(GameDataStoreTest, ClearingAnEarlierRoomWritesNothing) {
    store.SetInt("LastLevel", 5);
    ASSERT_TRUE(store.Save());
    progress.OpenRoomsUpTo(5);
    UnlockNextRoom(progress, 2, store);
    EXPECT_EQ(OnDisk().GetInt("LastLevel", -1), 5);
}

TEST_F(GameDataStoreTest, TheFinishedTutorialIsOnDiskAtOnce) {
    RecordTutorialFinished(progress, store);
    EXPECT_EQ(OnDisk().GetInt("TUTORIAL", -1), 1);
}

}  // namespace
}  // namespace tidy::test
