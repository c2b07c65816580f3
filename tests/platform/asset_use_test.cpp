// Which pictures, clips and fonts an assets folder's data uses: the list
// that decides what an installed game carries.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

// Parent folders come first because an ofstream does not create them. The stream is a temporary
// that closes at the end of its statement, so the text is on disk before ListAssetUse reads the
// folder.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TEST(AssetUseTest, MediaNamedByDataCodeOrTheDefaultFontAreUsedTheRestNot) {
    TempDir dir;
    const fs::path a = dir.path();
    Write(a / "project.json", "{}");
    // One alias is a prefix and the other a whole name: "Backgrounds/Room1" leads to
    // sprites/bg/Room1, while "Logo" leads to sprites/ui/Logo2.
    Write(a / "resources.json", R"({"aliases": {"Backgrounds/": "sprites/bg/", "Logo": "sprites/ui/Logo2"}})");
    // Paths deep inside a scene, in arrays and objects, with or without extension.
    Write(a / "scenes/Home.json", R"({"objects": [{"components": [{"type": "Image", "sprite": "sprites/ui/Play"},
                                       {"type": "Image", "sprite": "Logo"}]}], "music": "sounds/Theme.ogg"})");
    Write(a / "Items/Room1/Sock.json", R"({"sprite": "sprites/items/Sock", "clip": "sounds/Click"})");
    for (const char* f : {"sprites/ui/Play.png", "sprites/ui/Logo2.png", "sprites/ui/Unused.png", "sprites/items/Sock.png",
                          "sprites/bg/Room1.png", "sprites/bg/Room2.png", "sounds/Theme.ogg", "sounds/Click.wav",
                          "sounds/Spare.ogg", "fonts/Quicksand-Bold.ttf", "fonts/Other.ttf"})
        Write(a / f, "x");
    Write(a / "notes.txt", "sprites/ui/Unused");  // only JSON data counts

    // The second argument holds names that no document mentions. Room1 is used only through this
    // entry, which is why its neighbour Room2 ends up in the unused list.
    AssetUse use = ListAssetUse(a.string(), {"Backgrounds/Room1"});
    // Comparing vectors checks the order too, here alphabetical by path. Names without an
    // extension come back as the file found: sprites/ui/Play as Play.png, sounds/Click as
    // Click.wav.
    EXPECT_EQ(use.used, (std::vector<std::string>{"fonts/Quicksand-Bold.ttf", "sounds/Click.wav", "sounds/Theme.ogg",
                                                  "sprites/bg/Room1.png", "sprites/items/Sock.png", "sprites/ui/Logo2.png",
                                                  "sprites/ui/Play.png"}));
    EXPECT_EQ(use.unused, (std::vector<std::string>{"fonts/Other.ttf", "sounds/Spare.ogg", "sprites/bg/Room2.png",
                                                    "sprites/ui/Unused.png"}));
}

TEST(AssetUseTest, AMalformedDocumentIsSkippedWithOneLine) {
    TempDir dir;
    // The closing brace is absent, so this is not valid JSON. Its sprite name must not count,
    // although it can be read in the text, and Good.json must still be taken in.
    Write(dir.path() / "scenes/Broken.json", R"({"sprite": "sprites/A")");
    Write(dir.path() / "scenes/Good.json", R"({"sprite": "sprites/B"})");
    Write(dir.path() / "sprites/A.png", "x");
    Write(dir.path() / "sprites/B.png", "x");
    AssetUse use = ListAssetUse(dir.str(), {});
    EXPECT_EQ(use.used, std::vector<std::string>{"sprites/B.png"});
    EXPECT_EQ(use.unused, std::vector<std::string>{"sprites/A.png"});
}

}  // namespace
}  // namespace tidy::test
