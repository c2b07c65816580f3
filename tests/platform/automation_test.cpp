// The headless program: options, scripts, expectations and the dump.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "internal/json.h"
#include "platform/core_probe.h"
#include "test_support.h"
#include "tidy/app.h"
#include "tidy/automation.h"
#include "tidy/log.h"
#include "tidy/render.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

// Checks headless runs from outside and from inside the process. RunBinary() starts the real
// program through a shell and hands back its exit code and stderr in a RunResult, and the tests
// then read the dump or the settings it left in the work folder. ScriptFixture instead loads the
// Tiny scene into an engine of its own and runs script text through ParseScript() and
// ScriptRunner, which gives direct access to objects and failure lines. The signal test forks by
// hand, because it must know the child's process id and follow its log while it runs.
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
    // system() returns a wait status, not the exit code itself, so the code has to be extracted
    // before it is compared with 0, 1 or 2. A stderr file that cannot be read gives an empty
    // output.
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
    // The flag guards against a dump without the object: the loop alone would then check nothing
    // and pass.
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
    // The message must name the script, the line of the failed expectation and the value really
    // found, here 5.
    EXPECT_NE(r.output.find("fail.script:2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("found 5"), std::string::npos) << r.output;
}

TEST(AutomationTest, BadOptionsAndScriptsAreRefusedBeforeStarting) {
    TempDir dir;
    EXPECT_EQ(RunBinary("--frames lots", dir.str()).code, 2);
    EXPECT_EQ(RunBinary("--set NOEQUALS", dir.str()).code, 2);
    EXPECT_EQ(RunBinary("--bogus", dir.str()).code, 2);
    // The first line is valid and the second is not, so the reported number shows that lines are
    // counted from 1.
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
    // The program has ended by now, so this opens the saved store afresh from the folder
    // RunBinary() passed as --data-dir. The number is read back as an integer and the word as a
    // string.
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
        {"frames -3\n", false, "s:1: \"frames\" needs a whole number from 0 to 216000, not \"-3\""},
        // What cannot end or means nothing is refused with its line.
        {"frames 1\nwait inf\n", false, "s:2: \"wait\" needs seconds from 0 to 3600, not \"inf\""},
        {"frames 1\nwait nan\n", false, "s:2: \"wait\" needs seconds from 0 to 3600, not \"nan\""},
        {"frames 1\nwait 1e9\n", false, "s:2: \"wait\" needs seconds from 0 to 3600, not \"1e9\""},
        {"frames 1\nwait 0x10\n", false, "s:2: \"wait\" needs seconds from 0 to 3600, not \"0x10\""},
        {"frames 1\nframes 0.9\n", false, "s:2: \"frames\" needs a whole number from 0 to 216000, not \"0.9\""},
        {"frames 1\nframes 1e12\n", false, "s:2: \"frames\" needs a whole number from 0 to 216000, not \"1e12\""},
        {"frames 1\nframes 99999999999999999999999\n", false,
         "s:2: \"frames\" needs a whole number from 0 to 216000, not \"99999999999999999999999\""},
        {"back now\n", false, "s:1: \"back\" takes 0 arguments"},
    };
    for (const auto& c : cases) {
        std::string err;
        // The second argument is the name put before the line number in errors, hence the "s:1:"
        // and "s:2:" in the table.
        auto parsed = ParseScript(c.text, "s", err);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // The error text is compared for refused scripts alone; for accepted ones the table's
        // empty string is just a filler.
        if (!c.ok) {
            EXPECT_EQ(err, c.error);
        }
    }
    std::string err;
    auto p = ParseScript("expect Canvas/Text Text.text == \"0 of 24\"\n", "s", err);
    ASSERT_TRUE(p);
    // The quotation marks are kept as part of the word, so code that uses the argument still has
    // to deal with them.
    EXPECT_EQ((*p)[0].args.back(), "\"0 of 24\"") << "a quoted text stays one word";
}

TEST(AutomationTest, RefusedScriptExitsTwoNamingItsLine) {
    TempDir dir;
    std::ofstream(dir.str() + "/endless.script") << "frames 1\n\nwait inf\n";
    RunResult r = RunBinary("--assets '" + Fixture("core") + "' --scene Tiny --script endless.script", dir.str());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("endless.script:3:"), std::string::npos) << r.output;
}

// A script run in this process over the tiny scene.
struct ScriptFixture : ::testing::Test {
    // Must stay above the engine: members are initialised in the order of declaration, and the
    // engine's initialiser already uses this folder.
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("core"), data.str());
    void SetUp() override {
        // Tiny carries Probe components, so their type is registered before the scene is loaded. A
        // failed assertion in SetUp() keeps the test body from running on a half-built world.
        engine->RegisterType(Probe::StaticType());
        ASSERT_TRUE(engine->renderer().Init());
        ASSERT_TRUE(engine->LoadSceneNow("Tiny"));
    }
    // The runner's result and its failure lines.
    std::pair<bool, std::string> Run(const std::string& text) {
        // The function returns a value, so a fatal ASSERT cannot be used in it. A script that does
        // not parse is recorded as a failure and returned as one, without creating a runner.
        std::string err;
        auto parsed = ParseScript(text, "t.script", err);
        EXPECT_TRUE(parsed) << err;
        if (!parsed) return {false, err};
        ScriptRunner runner(*engine, std::move(*parsed), "t.script");
        // Relative names in screenshot and dump commands are written below this folder, so the
        // tests leave nothing in the current directory.
        runner.SetOutputDir(data.str());
        bool ok = runner.RunAll();
        std::string lines;
        for (const auto& f : runner.failures()) lines += f + "\n";
        return {ok, lines};
    }
};

TEST_F(ScriptFixture, AnIndexThatNamesNoElementFailsInsteadOfReadingTheFirst) {
    // Valid indexes come first, to show that the path and the field can be read at all; otherwise
    // the failures below could have another cause.
    ASSERT_TRUE(Run("expect Canvas/Tool world.0 == 5\nexpect Canvas/Tool world.2 == 0\n").first);
    // The list covers one past the last element, a fraction, a negative number, two values too
    // large for an ordinary integer, and no index at all.
    for (const char* index : {"3", "0.5", "-1", "1e30", "", "99999999999999999999"}) {
        SCOPED_TRACE(index);
        auto [ok, failures] = Run(std::string("expect Canvas/Tool world.") + index + " == 5\n");
        EXPECT_FALSE(ok);
        EXPECT_NE(failures.find("t.script:1:"), std::string::npos) << failures;
    }
}

TEST_F(ScriptFixture, AScreenshotOrDumpThatCannotBeWrittenFailsTheScript) {
    const std::string nowhere = data.str() + "/no/such/folder/";
    for (const char* verb : {"screenshot", "dump"}) {
        SCOPED_TRACE(verb);
        auto [ok, failures] = Run(std::string("frames 1\n") + verb + " " + nowhere + "x.out\nframes 1\n");
        EXPECT_FALSE(ok);
        EXPECT_NE(failures.find("t.script:2: " + std::string(verb)), std::string::npos) << failures;
        EXPECT_NE(failures.find("cannot write"), std::string::npos) << failures;
    }
    EXPECT_TRUE(Run("screenshot shot.png\ndump d.json\n").first);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "shot.png"));
}

TEST_F(ScriptFixture, TheDumpWritesTextThatIsNotUtf8) {
    // A damaged store or a bad --set can put any bytes into a shown text.
    Probe* probe = engine->Find("Main Camera")->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // \xC3 opens a two-byte UTF-8 sequence but a space follows, and \xFF and \xFE never occur in
    // UTF-8. The space after \xFE also ends the escape: without it the e of "end" would be read as
    // another hex digit.
    probe->label = "caf\xC3 \xFF\xFE end";
    Probe* hidden = engine->Find("Canvas")->Find("Panel")->GetComponent<Probe>();
    ASSERT_NE(hidden, nullptr);
    hidden->label = probe->label;
    std::string error;
    ASSERT_TRUE(WriteDumpFile(*engine, data.str() + "/d.json", error)) << error;
    // Reading the file back proves that it is still well-formed JSON, which a successful write
    // alone does not.
    auto dump = ReadJsonFile(data.str() + "/d.json");
    ASSERT_TRUE(dump) << dump.error;
    EXPECT_NE(dump.value->dump().find("end"), std::string::npos);
    EXPECT_TRUE(Run("expect Canvas/Panel Probe.label contains end\n").first);
}

// SIGTERM or Ctrl+C to a headless run: the run ends like a closed window.
class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, HeadlessRunSavesWritesItsDumpAndExitsZero) {
    TempDir dir;
    int logPipe[2];
    ASSERT_EQ(pipe(logPipe), 0);
    std::string dump = dir.str() + "/out.json", data = dir.str() + "/data", assets = Fixture("core");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(logPipe[0]);
        // The child is told to log to /dev/fd/3, so the pipe has to sit on descriptor 3. If it
        // already does, dup2 would change nothing and the close would shut the log itself.
        if (logPipe[1] != 3) {
            dup2(logPipe[1], 3);
            close(logPipe[1]);
        }
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        // The frame count is far too large to be reached during the test, so the signal is what
        // ends the run. execl returns only if the program could not be started.
        execl(TIDY_BINARY, TIDY_BINARY, "--headless", "--assets", assets.c_str(), "--scene", "Tiny", "--data-dir", data.c_str(),
              "--frames", "100000000", "--set", "TUTORIAL=1", "--dump", dump.c_str(), "--log", "/dev/fd/3", static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stream buffers copied from the test process, which
        // would otherwise run or be flushed twice.
        _exit(127);
    }
    // While the parent holds a write end of its own, read() never reports the end of the pipe and
    // the loop below would not finish.
    close(logPipe[1]);
    // Blocking reads: the run says when it listens; a run that dies first
    // closes the pipe and the test fails instead of hanging.
    std::string log;
    char buf[4096];
    bool signalled = false;
    for (ssize_t n; (n = read(logPipe[0], buf, sizeof buf)) > 0;) {
        log.append(buf, static_cast<std::size_t>(n));
        // The whole log is searched, not just the latest block, because the phrase may be split
        // between two reads. Waiting for it matters: before its handler is installed, the child
        // would simply be killed by the signal. The flag keeps the signal from being sent twice.
        if (!signalled && log.find("SIGTERM or Ctrl+C") != std::string::npos) {
            kill(child, GetParam());
            signalled = true;
        }
    }
    close(logPipe[0]);
    int status = 0;
    // The child is collected before the checks that can end the test, so a failure does not leave
    // a zombie behind.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(signalled) << log;
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping";
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find("stopped by signal " + std::to_string(GetParam())), std::string::npos) << log;
    EXPECT_TRUE(ReadJsonFile(dump)) << "the dump is written as at any end";
    EXPECT_EQ(Settings(data).GetInt("TUTORIAL", 0), 1) << "the store is saved";
}

// The last argument names the two cases after their signals, so a failing test shows SIGTERM or
// SIGINT instead of an index.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& tested) { return std::string(tested.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

TEST(AutomationTest, DumpCarriesStaticsAndComponentFieldsWithReferencesAsPaths) {
    TempDir data;
    auto engine = MakeEngine(Fixture("core"), data.str());
    engine->RegisterType(Probe::StaticType());
    ASSERT_TRUE(engine->LoadSceneNow("Tiny"));
    nlohmann::json d = DumpWorld(*engine);
    // Points into d, which therefore has to stay alive and unchanged until the last check on the
    // camera.
    const nlohmann::json* cam = nullptr;
    for (const auto& o : d["objects"])
        if (o["path"] == "Main Camera") cam = &o;
    ASSERT_NE(cam, nullptr);
    // Relies on Probe being the first component listed for the camera; the type check that follows
    // shows if that changes.
    const auto& probe = (*cam)["components"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["enabled"], true);
    EXPECT_EQ(probe["count"], 2);
    EXPECT_EQ(probe["other"], "Canvas/Panel");
    EXPECT_TRUE(d.contains("statics"));
}

}  // namespace
}  // namespace tidy::test
