// Pictures a build carries as WebP instead of PNG: the size read from the
// header of each kind of WebP, and PNG first when both are there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

struct PictureFormatsTest : ::testing::Test {
    void SetUp() override { SetLogToStderr(false); }
    void TearDown() override { SetLogToStderr(true); }
    TempDir assets, data;
};

TEST_F(PictureFormatsTest, EachKindOfWebpGivesItsSize) {
    // 37x21 each: lossless (VP8L), lossy (VP8), lossy with alpha (VP8X).
    fs::copy(Fixture("pictures"), assets.path() / "pictures");
    auto engine = MakeEngine(assets.str(), data.str());
    for (const char* name : {"pictures/lossless", "pictures/lossy", "pictures/lossy-alpha"}) {
        SpriteRef s = engine->resources().LoadSprite(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->widthPx, 37) << name;
        EXPECT_EQ(s->heightPx, 21) << name;
        EXPECT_EQ(fs::path(s->file).extension(), ".webp") << name;
    }
}

TEST_F(PictureFormatsTest, APngBesideItsWebpWinsAndABrokenWebpIsRefused) {
    fs::create_directories(assets.path() / "pictures");
    fs::copy_file(Fixture("pictures/lossless.webp"), assets.path() / "pictures/both.webp");
    fs::copy_file(Fixture("demo/sprites/Panel.png"), assets.path() / "pictures/both.png");
    // The first 20 bytes of a WebP: the header, cut before the size.
    std::ifstream whole(Fixture("pictures/lossy.webp"), std::ios::binary);
    std::string head(20, '\0');
    whole.read(head.data(), 20);
    std::ofstream(assets.path() / "pictures/cut.webp", std::ios::binary) << head;
    auto engine = MakeEngine(assets.str(), data.str());
    SpriteRef both = engine->resources().LoadSprite("pictures/both");
    ASSERT_TRUE(both);
    EXPECT_EQ(fs::path(both->file).extension(), ".png");
    EXPECT_FALSE(engine->resources().LoadSprite("pictures/cut"));
}

}  // namespace
}  // namespace tidy::test
