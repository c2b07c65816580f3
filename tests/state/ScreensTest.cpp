// Screens by enum in code, by name in scene files and the back-key stack.

#include <gtest/gtest.h>

#include "state/Screens.h"

namespace tidy::test {
namespace {

TEST(Screens, EachScreenIsNamedAsItsSceneFileAndOnlyThoseNamesAreScreens) {
    const std::pair<Screen, std::string_view> cases[] = {
        {Screen::splash, "Splash"}, {Screen::home, "Home"}, {Screen::map, "Map"}, {Screen::room, "Room"}};
    for (const auto& [screen, name] : cases) {
        EXPECT_EQ(ScreenName(screen), name);
        EXPECT_EQ(ScreenNamed(name), screen);
    }
    for (std::string_view other : {"", "Intro", "room", "Room1"}) EXPECT_FALSE(ScreenNamed(other)) << other;
}

}  // namespace
}  // namespace tidy::test
