// The headless program: options, scripts, expectations and the dump.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core_probe.h"
#include "test_support.h"
#include "tidy/app.h"
#include "tidy/automation.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

struct RunResult {
    int code;
    std::string output;
};

// Runs the real program headless and returns its exit code and stderr.
RunResult RunBinary(const std::string& args, const std::string& workDir) {
    std::string out = workDir + "/stderr.txt";
    std::string cmd = "cd '" + workDir + "' && '" + std::string(TIDY_BINARY) + "' --headless --data-dir '" + workDir + "/data' " +
                      args + " 2>'" + out + "' >/dev/null";
    int status = std::system(cmd.c_str());
    auto text = ReadTextFile(out);
    return {WEXITSTATUS(status), text ? *text.value : ""};
}

TEST(AutomationTest, PassingScriptExitsZeroAndWritesTheDump) {
    TempDir dir;
    RunResult r = RunBinary("--assets '" + Fixture("core") + "' --scene Tiny --script '" + Fixture("core/scripts/pass.script") + "'",
                      dir.str());
    EXPECT_EQ(r.code, 0) << r.output;
    auto dump = ReadJsonFile(dir.str() + "/out.json");
    ASSERT_TRUE(dump) << dump.error;
    EXPECT_EQ((*dump.value)["scene"], "Tiny");
    bool sawTip = false;
    for (const auto& o : (*dump.value)["objects"]) {
        if (o["path"] == "Canvas/Tool/Tip") {
            sawTip = true;
            EXPECT_EQ(o["layer"], "Default");
            EXPECT_FLOAT_EQ(o["world"][0].get<float>(), 5.0f);
        }
    }
    EXPECT_TRUE(sawTip);
}

TEST(AutomationTest, FailedExpectPrintsWhatWasFoundAndExitsOne) {
    TempDir dir;
    RunResult r = RunBinary("--assets '" + Fixture("core") + "' --scene Tiny --script '" + Fixture("core/scripts/fail.script") + "'",
                      dir.str());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("fail.script:2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("found 5"), std::string::npos) << r.output;
}

TEST(AutomationTest, BadOptionsAndScriptsAreRefusedBeforeStarting) {
    TempDir dir;
    EXPECT_EQ(RunBinary("--frames lots", dir.str()).code, 2);
    EXPECT_EQ(RunBinary("--set NOEQUALS", dir.str()).code, 2);
    EXPECT_EQ(RunBinary("--bogus", dir.str()).code, 2);
    std::ofstream(dir.str() + "/bad.script") << "frames 1\njump 3 4\n";
    RunResult r = RunBinary("--script bad.script", dir.str());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("bad.script:2: unknown command \"jump\""), std::string::npos) << r.output;
}

TEST(AutomationTest, SetWritesIntegersAndStringsIntoTheStoreBeforeStart) {
    TempDir dir;
    RunResult r = RunBinary("--assets '" + Fixture("core") + "' --scene Tiny --frames 1 --set LastLevel=4 --set VremeQuit=yesterday",
                      dir.str());
    EXPECT_EQ(r.code, 0) << r.output;
    Settings s(dir.str() + "/data");
    EXPECT_EQ(s.GetInt("LastLevel"), 4);
    EXPECT_EQ(s.GetString("VremeQuit"), "yesterday");
}

TEST(AutomationTest, ParseScriptTable) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {"wait 2\nframes 10\ntap 100 200\ntap @Canvas/Button\ndrag 1 2 3 4 0.5\ndrag @A @B\nback\n", true, ""},
        {"expect Canvas/Text Text.text == \"0 of 24\"\n", true, ""},
        {"  # only a comment\n\n", true, ""},
        {"wait\n", false, "s:1: \"wait\" takes 1 arguments"},
        {"frames -3\n", false, "s:1: \"frames\" needs a number"},
        {"back now\n", false, "s:1: \"back\" takes 0 arguments"},
    };
    for (const auto& c : cases) {
        std::string err;
        auto parsed = ParseScript(c.text, "s", err);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(err, c.error);
        }
    }
    std::string err;
    auto p = ParseScript("expect Canvas/Text Text.text == \"0 of 24\"\n", "s", err);
    ASSERT_TRUE(p);
    EXPECT_EQ((*p)[0].args.back(), "\"0 of 24\"") << "a quoted text stays one word";
}

TEST(AutomationTest, DumpCarriesStaticsAndComponentFieldsWithReferencesAsPaths) {
    TempDir data;
    auto engine = MakeEngine(Fixture("core"), data.str());
    engine->RegisterType(Probe::StaticType());
    ASSERT_TRUE(engine->LoadSceneNow("Tiny"));
    nlohmann::json d = DumpWorld(*engine);
    const nlohmann::json* cam = nullptr;
    for (const auto& o : d["objects"])
        if (o["path"] == "Main Camera") cam = &o;
    ASSERT_NE(cam, nullptr);
    const auto& probe = (*cam)["components"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["enabled"], true);
    EXPECT_EQ(probe["count"], 2);
    EXPECT_EQ(probe["other"], "Canvas/Panel");
    EXPECT_TRUE(d.contains("statics"));
}

}  // namespace
}  // namespace tidy::test
