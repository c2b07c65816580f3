// Data files as a careless editor or a damaged download leaves them: every
// wrong type, out-of-range number, oversized picture and runaway nesting is
// one log line naming the file and the place, and the documented default.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "internal/json.h"
#include "platform/core_probe.h"
#include "test_support.h"
#include "tidy/codecs.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/sprite.h"

namespace tidy::test {
namespace {

namespace fs = std::filesystem;

struct DamagedDataFixture : ::testing::Test {
    TempDir assets, data;
    std::unique_ptr<Engine> engine;

    void Write(const std::string& rel, const std::string& text) {
        fs::path p = assets.path() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void Start() {
        engine = MakeEngine(assets.str(), data.str());
        engine->RegisterType(Probe::StaticType());
    }
    // Builds a one-scene file "S" from text.
    bool LoadScene(const std::string& text) {
        Write("scenes/S.json", text);
        if (!engine) Start();
        return engine->LoadSceneNow("S");
    }
    Probe* ProbeOf(const std::string& path) {
        GameObject* o = engine->Find(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }
};

// One wrong value in an object that is otherwise fine.
struct WrongValueCase {
    const char* name;
    const char* object;  // JSON of the object "A"
    const char* where;   // what its log line names
};

class WrongValueTest : public DamagedDataFixture, public ::testing::WithParamInterface<WrongValueCase> {};

TEST_P(WrongValueTest, LogsOneLineNamingTheFileAndPlaceAndKeepsTheDefault) {
    LogCapture log;
    ASSERT_TRUE(LoadScene(std::string(R"({"objects": [)") + GetParam().object + "]}"));
    GameObject* a = engine->Find("A");
    if (!a) a = engine->Find("GameObject");  // a name that was not a string
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("S.json"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count(GetParam().where), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(a->localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(a->localScale(), Vec3(1, 1, 1));
    if (Probe* p = a->GetComponent<Probe>()) {
        EXPECT_EQ(p->count, 0);
        EXPECT_FLOAT_EQ(p->speed, 1.5f);
        EXPECT_EQ(p->target, Vec3(0, 0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, WrongValueTest,
    ::testing::Values(
        WrongValueCase{"name_is_a_number", R"({"name": 5})", "\"name\" must be a string"},
        WrongValueCase{"null_rotation", R"({"name": "A", "rotation": null})", "A.rotation"},
        WrongValueCase{"strings_in_a_rotation", R"({"name": "A", "rotation": [0, "x", 0, 1]})", "A.rotation"},
        WrongValueCase{"strings_in_a_vector", R"({"name": "A", "position": ["1", "2", "3"]})", "A.position"},
        WrongValueCase{"scale_beyond_float", R"({"name": "A", "scale": 1e300})", "A.scale"},
        WrongValueCase{"position_beyond_float", R"({"name": "A", "position": [1e39, 0, 0]})", "A.position"},
        WrongValueCase{"int_field_beyond_int", R"({"name": "A", "components": [{"type": "Probe", "count": 1e20}]})", "count"},
        WrongValueCase{"int_field_huge_unsigned", R"({"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]})", "count"},
        WrongValueCase{"int_field_below_int", R"({"name": "A", "components": [{"type": "Probe", "count": -3000000000}]})", "count"},
        WrongValueCase{"float_field_beyond_float", R"({"name": "A", "components": [{"type": "Probe", "speed": -1e200}]})", "speed"},
        WrongValueCase{"vector_field_with_null", R"({"name": "A", "components": [{"type": "Probe", "target": [1, null, 2]}]})", "target"},
        WrongValueCase{"layer_is_a_number", R"({"name": "A", "layer": 3})", "unknown physics layer 3"}),
    CaseName{});

TEST_F(DamagedDataFixture, ANumberNoTypeHoldsNamesTheFileAsUnreadable) {
    Start();
    LogCapture log;
    EXPECT_FALSE(LoadScene(R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("S.json: malformed JSON"), std::string::npos) << log.Lines()[0];
}

TEST_F(DamagedDataFixture, ProjectAndResourcesFilesKeepTheirGoodEntries) {
    Write("project.json", R"({"sortingLayers": [1, "Back", null, "UI"], "physicsLayers": "Trash"})");
    Write("resources.json", R"({"aliases": {"Good/": "sprites/", "Bad/": 7}, "pixelsPerUnit": {"sprites/a/": "lots", "sprites/b/": 1e300, "sprites/c/": 50}})");
    LogCapture log;
    Start();
    EXPECT_EQ(engine->sortingLayers(), (std::vector<std::string>{"Default", "Back", "UI"}));
    EXPECT_EQ(engine->LayerIndex("Trash"), -1) << "a physics list that is not a list is ignored";
    EXPECT_FLOAT_EQ(engine->resources().PixelsPerUnitFor("sprites/a/x"), 100);
    EXPECT_FLOAT_EQ(engine->resources().PixelsPerUnitFor("sprites/b/x"), 100);
    EXPECT_FLOAT_EQ(engine->resources().PixelsPerUnitFor("sprites/c/x"), 50);
    EXPECT_EQ(log.Count("project.json"), 3) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("resources.json"), 3) << ::testing::PrintToString(log.Lines());
}

TEST_F(DamagedDataFixture, MoreThanThirtyTwoPhysicsLayersAreCutToWhatAMaskHolds) {
    std::string names;
    for (int i = 0; i < 40; ++i) names += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    Write("project.json", "{\"physicsLayers\": [" + names + "]}");
    LogCapture log;
    Start();
    EXPECT_EQ(engine->LayerIndex("L30"), 31);
    EXPECT_EQ(engine->LayerIndex("L31"), -1);
    EXPECT_EQ(log.Count("more than 32 physics layers"), 1);
}

TEST_F(DamagedDataFixture, DeepNestingStopsAtTheLimitWithOneLine) {
    // Tens of thousands deep would end the process on the stack.
    constexpr int kDepth = 30000;
    std::string text = R"({"objects": [)";
    for (int i = 0; i < kDepth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < kDepth; ++i) text += "]}";
    text += "]}";
    LogCapture log;
    ASSERT_TRUE(LoadScene(text));
    EXPECT_EQ(log.Count("nested more than 64 deep"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(engine->AllObjects().size(), static_cast<std::size_t>(kMaxNestingDepth));
}

// A value 150,000 arrays deep: about 300 KB, deep enough that anything
// recursing over it ends the process on the stack.
std::string DeepValue(int depth = 150000) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// What a warning quotes of a value is the start of what the library writes,
// cut at 80 characters, however deep or long the value is.
TEST(ShortJsonTest, QuotesTheStartOfTheCompactTextWithoutWritingTheRest) {
    const nlohmann::json kValues[] = {
        nullptr, true, 7, -2.5, "text", nlohmann::json::array(), nlohmann::json::object(),
        nlohmann::json::parse(R"([1, [2, [3, {"a": [4, "x\"y"], "b": {}}]], null])"),
        nlohmann::json::parse(R"({"key": "value", "list": [1, 2, 3], "deeper": {"k": [true, false]}})"),
        nlohmann::json(std::string(500, 'z')), nlohmann::json(std::vector<int>(300, 12345)),
        nlohmann::json(std::string("bad \xff utf-8")),
    };
    for (const nlohmann::json& v : kValues) {
        std::string whole = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (whole.size() > 80) whole = whole.substr(0, 80) + "...";
        EXPECT_EQ(detail::ShortJson(v), whole);
    }
    const nlohmann::json deep = nlohmann::json::parse(DeepValue());
    EXPECT_EQ(detail::ShortJson(deep), std::string(80, '[') + "...");
    EXPECT_TRUE(detail::NestedDeeperThan(deep, kMaxValueDepth));
    EXPECT_FALSE(detail::NestedDeeperThan(nlohmann::json::parse(DeepValue(kMaxValueDepth)), kMaxValueDepth));
    EXPECT_TRUE(detail::NestedDeeperThan(nlohmann::json::parse(DeepValue(kMaxValueDepth + 1)), kMaxValueDepth));
}

// A value nested past the limit in a field is refused with one line before
// the field reads (and copies) it; one in an object's own member is quoted
// by its first characters. Either way the scene loads.
TEST_F(DamagedDataFixture, AValueNestedVeryDeeplyCostsOneLine) {
    Start();
    const std::string deep = DeepValue();
    const std::pair<std::string, std::string> kCases[] = {
        {R"({"name": "A", "components": [{"type": "Probe", "count": )" + deep + "}]}", "A/Probe.count: value nested more than 64 deep; default kept"},
        {R"({"name": "A", "components": [{"type": "Animator", "controllerData": )" + deep + "}]}",
         "A/Animator.controllerData: value nested more than 64 deep; default kept"},
        {R"({"name": "A", "position": )" + deep + "}", "found " + std::string(80, '[') + "...; default kept"},
    };
    for (const auto& [object, line] : kCases) {
        LogCapture log;
        ASSERT_TRUE(LoadScene(R"({"objects": [)" + object + "]}"));
        ASSERT_NE(engine->Find("A"), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(log.Count(line), 1) << ::testing::PrintToString(log.Lines());
        EXPECT_LT(log.Lines().empty() ? 0 : log.Lines()[0].size(), 300u);
        engine->RunFor(0.1);
    }
}

TEST_F(DamagedDataFixture, TemplatesThatNameThemselvesAreLeftOut) {
    // Two children each naming the template: without a check, 2^16 copies.
    Write("T/Loop.json", R"({"name": "Loop", "children": [{"template": "T/Loop"}, {"template": "T/Loop"}]})");
    Write("T/Ping.json", R"({"name": "Ping", "children": [{"template": "T/Pong"}]})");
    Write("T/Pong.json", R"({"name": "Pong", "children": [{"template": "T/Ping"}]})");
    Start();
    LogCapture log;
    ASSERT_TRUE(LoadScene(R"({"objects": [{"template": "T/Loop"}, {"template": "T/Ping"}]})"));
    EXPECT_EQ(log.Count("template \"T/Loop\" contains itself"), 2) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Count("template \"T/Ping\" contains itself"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(engine->AllObjects().size(), 3u) << "Loop, Ping and Pong";
}

TEST_F(DamagedDataFixture, OneBuildMakesAtMostTheObjectLimit) {
    // Ten templates, each of ten children of the next: 10^10 objects asked for.
    for (int level = 0; level < 10; ++level) {
        std::string kids;
        for (int k = 0; k < 10; ++k) kids += std::string(k ? "," : "") + (level == 9 ? R"({"name": "leaf"})" : R"({"template": "W/)" + std::to_string(level + 1) + "\"}");
        Write("W/" + std::to_string(level) + ".json", R"({"name": "w", "children": [)" + kids + "]}");
    }
    Start();
    LogCapture log;
    ASSERT_TRUE(LoadScene(R"({"objects": [{"template": "W/0"}]})"));
    EXPECT_EQ(log.Count("more than 20000 objects in one build"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(engine->AllObjects().size(), static_cast<std::size_t>(kMaxObjectsPerBuild));
}

// The first bytes of a PNG: signature and an IHDR chunk declaring w x h.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5);
    return s;
}

TEST_F(DamagedDataFixture, APictureDeclaringMoreThanTheLimitIsRefusedBeforeDecoding) {
    Write("sprites/huge.png", PngHeader(20000, 20000));
    Write("sprites/negative.png", PngHeader(0x80000000u, 4));
    Write("sprites/fine.png", PngHeader(8192, 8));
    Start();
    LogCapture log;
    EXPECT_EQ(engine->resources().LoadSprite("sprites/huge"), nullptr);
    EXPECT_EQ(log.Count("declares 20000x20000 pixels, above the limit of 8192 a side"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(engine->resources().LoadSprite("sprites/negative"), nullptr);
    SpriteRef fine = engine->resources().LoadSprite("sprites/fine");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->widthPx, 8192);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(DamagedDataFixture, NamesLongerThanTheSystemAllowsAreMissingFilesNotExceptions) {
    Start();
    const std::string longName(5000, 'n');
    LogCapture log;
    EXPECT_EQ(engine->resources().LoadClip("sounds/" + longName), nullptr);
    EXPECT_EQ(engine->resources().LoadFont("fonts/" + longName), nullptr);
    EXPECT_EQ(engine->resources().LoadSprite("sprites/" + longName), nullptr);
    EXPECT_FALSE(engine->resources().TemplateExists("Items/" + longName));
    EXPECT_EQ(engine->Instantiate("Items/" + longName), nullptr);
    EXPECT_FALSE(engine->LoadSceneNow(longName));
    EXPECT_EQ(log.Lines().size(), 5u) << ::testing::PrintToString(log.Lines());
}

// A template, a picture, a clip and a font lie just outside the assets
// folder, where a path taken from data could reach them; inside it lie
// their twins. Only the twins load; every other way of writing the path is
// refused with one line before any file is opened.
TEST_F(DamagedDataFixture, APathFromDataNeverLeavesTheAssetsFolder) {
    // A sibling of the assets folder (TempDirs of one test share one folder).
    struct Sibling {
        fs::path dir;
        ~Sibling() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
        std::string str() const { return dir.string(); }
    } outside{assets.path().string() + "-outside"};
    fs::create_directories(outside.dir);
    fs::create_directories(assets.path() / "Items");
    for (const fs::path& dir : {outside.dir, assets.path() / "Items"}) {
        std::ofstream(dir / "Candle.json") << R"({"name": "Candle"})";
        std::ofstream(dir / "Candle.png", std::ios::binary) << PngHeader(4, 4);
        std::ofstream(dir / "Candle.wav") << "RIFF";
        std::ofstream(dir / "Candle.ttf") << "font";
    }
    Write("scenes/Fine.json", R"({"objects": []})");
    std::ofstream(outside.dir / "S.json") << R"({"objects": []})";
    Start();
    Resources& res = engine->resources();
    const std::string up = fs::relative(outside.dir, assets.path()).string();  // "../tidy-...-outside"
    ASSERT_EQ(up.rfind("../", 0), 0u) << up;
    {
        LogCapture log;
        EXPECT_NE(engine->Instantiate("Items/Candle"), nullptr);
        EXPECT_NE(res.LoadSprite("Items/Candle"), nullptr);
        EXPECT_NE(res.LoadClip("Items/Candle"), nullptr);
        EXPECT_NE(res.LoadFont("Items/Candle"), nullptr);
        EXPECT_TRUE(engine->LoadSceneNow("Fine"));
        EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    }
    const std::pair<std::string, const char*> kPaths[] = {
        {up + "/Candle", "a \"..\" part"},
        {"Items/../" + up + "/Candle", "a \"..\" part"},
        {outside.str() + "/Candle", "absolute"},
        {"Items\\..\\" + up + "\\Candle", "a \"\\\""},
        {"./Items/Candle", "a \".\" part"},
        {"Items//Candle", "an empty part"},
        {"Items/Candle\n", "a control character"},
        {"", "empty"},
    };
    for (const auto& [path, why] : kPaths) {
        LogCapture log;
        EXPECT_EQ(engine->Instantiate(path), nullptr) << path;
        EXPECT_FALSE(res.TemplateExists(path)) << path;
        EXPECT_EQ(res.LoadSprite(path), nullptr) << path;
        EXPECT_EQ(res.LoadClip(path), nullptr) << path;
        EXPECT_EQ(res.LoadFont(path), nullptr) << path;
        EXPECT_EQ(log.Lines().size(), 4u) << path << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(log.Count("could not be loaded: the path"), 4) << path << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(log.Count(why), 4) << path << ::testing::PrintToString(log.Lines());
    }
    LogCapture log;
    EXPECT_FALSE(engine->LoadSceneNow(up + "/S"));
    EXPECT_EQ(log.Count("could not be loaded: the path has a \"..\" part"), 1) << ::testing::PrintToString(log.Lines());
    log.Clear();
    // The same holds for a path a scene's field names (one not asked for yet).
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": ")" + up +
                          R"(/Candle.png"}]}]})"));
    ASSERT_NE(engine->Find("A"), nullptr);
    EXPECT_EQ(engine->Find("A")->GetComponent<SpriteRenderer>()->sprite, nullptr);
    EXPECT_EQ(log.Count("Sprite \"" + up + "/Candle.png\" could not be loaded: the path has a \"..\" part"), 1) << ::testing::PrintToString(log.Lines());
}

TEST_F(DamagedDataFixture, AFolderOrALinkLoopWhereADataFileShouldBeIsNamed) {
    fs::create_directories(assets.path() / "scenes/Folder.json");
    fs::create_symlink(assets.path() / "scenes/Loop.json", assets.path() / "scenes/Loop.json");
    Start();
    LogCapture log;
    EXPECT_FALSE(engine->LoadSceneNow("Folder"));
    EXPECT_FALSE(engine->LoadSceneNow("Loop"));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].find("Folder.json: not a regular file"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[1].find("Loop.json"), std::string::npos) << log.Lines()[1];
}

}  // namespace
}  // namespace tidy::test
