// Asset packages that arrive after the start: the list read from the assets
// folder, the progress a host reports, and a clip whose file comes late.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"
#include "tidy/audio.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

// Two packages: a room's pictures (1000 bytes) and a piece of music.
constexpr const char* kList = R"({"packages": [
  {"name": "room1", "bytes": 1000, "files": [{"path": "sprites/a.png", "offset": 0, "size": 600},
                                             {"path": "roomdata/Room1.json", "offset": 600, "size": 400}]},
  {"name": "music", "bytes": 500, "files": [{"path": "audio/late.wav", "offset": 0, "size": 500}]}]})";

// Each test puts a packages.json into a temporary assets folder, builds an engine on it and then
// asks the engine's AssetPackages what is here. Progress reaches the engine through a callback
// that reads the reported vector, so a test moves a download along by assigning to an element. The
// order is Write, Start, UseReports: the source is set on the packages of the current engine, and
// a new Start leaves it behind. The audio tests add the clip's file on disk by hand and let
// virtual time run.
struct PackagesTest : ::testing::Test {
    void SetUp() override { SetLogToStderr(false); }
    // The switch is a free function rather than part of the fixture, so it is put back for the
    // tests that follow in the same process.
    void TearDown() override { SetLogToStderr(true); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Start; a second Write replaces the first.
    void Write(const std::string& text) { std::ofstream(assets.path() / "packages.json") << text; }
    // A second Start destroys the previous engine, so pointers and references taken from that one
    // are no longer valid.
    void Start() { engine = MakeEngine(assets.str(), data.str()); }
    AssetPackages& packages() { return engine->resources().packages(); }

    // Declared before the engine: members are destroyed in reverse order, so the engine goes while
    // both folder objects still exist.
    TempDir assets, data;
    std::unique_ptr<Engine> engine;
    // What the host reports, by package.
    std::vector<PackageProgress> reported{{0, 0, false}, {0, 0, false}};
    // The lambda reads the vector at the time of each call, so later changes to it are seen. The
    // index is the package's place in the list, 0 for room1 and 1 for music; at() throws for an
    // index past the two entries.
    void UseReports() {
        packages().SetSource([this](std::size_t i) { return reported.at(i); });
    }
};

TEST_F(PackagesTest, WithoutAListEveryFileIsHere) {
    Start();
    EXPECT_EQ(packages().size(), 0u);
    EXPECT_TRUE(packages().ProgressOf("sprites/a.png").here);
    EXPECT_EQ(packages().ProgressOf("sprites/a.png").Fraction(), 1.0);
}

TEST_F(PackagesTest, AListedFileFollowsItsPackagesReportsAndStaysOnceHere) {
    Write(kList);
    Start();
    ASSERT_EQ(packages().size(), 2u);
    EXPECT_EQ(packages().NameOf(1), "music");
    EXPECT_FALSE(packages().ProgressOf("sprites/a.png").here) << "no report yet: not here";
    EXPECT_TRUE(packages().ProgressOf("sprites/b.png").here) << "in no package";
    UseReports();
    // The report leaves the total at 0, so 250 is measured against the list's 1000, giving 0.25.
    // The file asked for is the package's second one: progress belongs to the package, not to the
    // file.
    reported[0] = {250, 0, false};
    const PackageProgress part = packages().ProgressOf("roomdata/Room1.json");
    EXPECT_FALSE(part.here);
    EXPECT_EQ(part.totalBytes, 1000) << "the size comes from the list";
    EXPECT_DOUBLE_EQ(part.Fraction(), 0.25);
    reported[0] = {1000, 0, false};
    EXPECT_LT(packages().ProgressOf("sprites/a.png").Fraction(), 1.0) << "every byte, but the files not yet written";
    reported[0] = {1000, 0, true};
    EXPECT_TRUE(packages().ProgressOf("sprites/a.png").here);
    // Falling back to zero must not undo the previous query, which has already seen the package as
    // here.
    reported[0] = {0, 0, false};
    EXPECT_TRUE(packages().ProgressOf("sprites/a.png").here) << "a package once here stays";
    EXPECT_FALSE(packages().ProgressOf("audio/late.wav").here) << "the other package is its own";
}

TEST_F(PackagesTest, AllAreHereOnceEachHasBeenReportedHereAndStayHere) {
    Start();
    EXPECT_TRUE(packages().AllHere()) << "no list: nothing on its way";
    Write(kList);
    Start();
    EXPECT_FALSE(packages().AllHere()) << "no report yet";
    UseReports();
    reported[1] = {500, 500, true};
    EXPECT_FALSE(packages().AllHere()) << "the room is still on its way";
    reported[0] = {1000, 1000, true};
    EXPECT_TRUE(packages().AllHere());
    reported = {{0, 0, false}, {0, 0, false}};
    EXPECT_TRUE(packages().AllHere()) << "a package reported here stays here";
}

TEST_F(PackagesTest, AMalformedListMeansNoPackages) {
    // Three ways to fail: text that is no JSON, packages that is not an array, and a top level
    // that is not an object.
    for (const char* text : {"{", R"({"packages": 3})", R"([1, 2])"}) {
        Write(text);
        Start();
        EXPECT_EQ(packages().size(), 0u) << text;
        EXPECT_TRUE(packages().ProgressOf("sprites/a.png").here) << text;
    }
    // A package without its size is left out; the others count.
    Write(R"({"packages": [{"name": "a", "files": [{"path": "x.png"}]},
                            {"name": "b", "bytes": 5, "files": [{"path": "y.png"}]}]})");
    // With "a" dropped, "b" moves up to index 0, and x.png counts as a file in no package, hence
    // here.
    Start();
    ASSERT_EQ(packages().size(), 1u);
    EXPECT_EQ(packages().NameOf(0), "b");
    EXPECT_TRUE(packages().ProgressOf("x.png").here);
    EXPECT_FALSE(packages().ProgressOf("y.png").here);
}

TEST_F(PackagesTest, AClipPlayedBeforeItsFileArrivesStartsWhenItIsThere) {
    Write(kList);
    Start();
    UseReports();
    AudioClipRef clip = engine->resources().LoadClip("audio/late");
    ASSERT_TRUE(clip) << "a clip on its way is known";
    auto* source = engine->CreateObject("Music")->AddComponent<AudioSource>();
    source->clip = clip;
    // Looping rules out a clip that has simply run to its end as the reason for isPlaying being
    // false.
    source->loop = true;
    source->Play();
    engine->RunFor(0.5);
    EXPECT_FALSE(source->isPlaying()) << "nothing to play yet";

    // The file is put in place before the report says here, because from then on the engine may
    // open it.
    fs::create_directories(assets.path() / "audio");
    fs::copy_file(Fixture("audio/beep.wav"), assets.path() / "audio/late.wav");
    reported[1] = {500, 0, true};
    engine->RunFor(0.1);
    EXPECT_TRUE(source->isPlaying()) << "started once its file was there";
    EXPECT_GT(engine->audio().ClipLengthSec(*clip), 0.2) << "its length read from the file that came";
}

TEST_F(PackagesTest, AClipStoppedWhileItsFileIsOnItsWayStaysSilent) {
    Write(kList);
    Start();
    UseReports();
    auto* source = engine->CreateObject("Music")->AddComponent<AudioSource>();
    source->clip = engine->resources().LoadClip("audio/late");
    source->loop = true;
    source->Play();
    engine->RunFor(0.1);
    // Stop has to cancel the start that is still waiting, or the file's arrival below would set
    // the music going.
    source->Stop();
    fs::create_directories(assets.path() / "audio");
    fs::copy_file(Fixture("audio/beep.wav"), assets.path() / "audio/late.wav");
    reported[1] = {500, 0, true};
    engine->RunFor(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(engine->resources().LoadClip("audio/missing")) << "a clip in no package and on no disk stays an error";
}

}  // namespace
}  // namespace tidy::test
