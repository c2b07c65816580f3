// What an installed game carries of the assets folder: its data and only the
// pictures, sounds and fonts that something uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/Game.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

// Holds the two sides against each other: ListAssetUse says which files are in use,
// AssetsToInstall says which are carried, and a file must be on both lists or on neither. The
// printed list is for the reader only; the expectations below decide the result.
TEST(AssetsToInstallTest, ListsTheUnusedAssetsAndLeavesThemOut) {
    const AssetUse use = ListAssetUse(TIDY_SOURCE_ASSETS, ResourcePathsBuiltByCode());
    const std::vector<std::string> files = AssetsToInstall(TIDY_SOURCE_ASSETS);
    // In a set, count gives 0 or 1, so a path listed twice still passes as installed.
    const std::set<std::string> installed(files.begin(), files.end());

    std::string unused;
    for (const auto& f : use.unused) unused += "\n  " + f;
    std::cout << use.unused.size() << " assets that no scene, template or code uses (not installed):" << unused << "\n";
    for (const auto& f : use.unused) EXPECT_EQ(installed.count(f), 0u) << f << " is unused but installed";
    for (const auto& f : use.used) EXPECT_EQ(installed.count(f), 1u) << f << " is used but not installed";
}

TEST(AssetsToInstallTest, CarriesTheDataAndNotThePipelinesSources) {
    const std::vector<std::string> files = AssetsToInstall(TIDY_SOURCE_ASSETS);
    const std::set<std::string> installed(files.begin(), files.end());
    for (const char* f : {"project.json", "resources.json", "scenes/Intro.json", "scenes/Room.json", "Prefabs/Tools/Duster.json",
                          "Items/Room1/Blanket_A.json", "sprites/bg/Room8.png", "fonts/Quicksand-Bold.ttf", "CREDITS.md"})
        EXPECT_EQ(installed.count(f), 1u) << f;
    // rfind with position 0 matches only at the start of the path: "rooms/a.json" gives 0 and
    // fails, while "sprites/rooms/a.png" gives npos and passes.
    for (const auto& f : files) {
        EXPECT_NE(f.rfind("art-src/", 0), 0u) << f;
        EXPECT_NE(f.rfind("rooms/", 0), 0u) << f;
    }
}

}  // namespace
}  // namespace tidy::test
