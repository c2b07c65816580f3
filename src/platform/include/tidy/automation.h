#pragma once
// Headless automation: the script language and the dump file. Both are
// described for users in docs/automation.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tidy/math.h"

namespace tidy {

class Engine;
class GameObject;

// Writes the whole world as indented JSON: scene, time, statics, objects. Strings that are not UTF-8 (a damaged
// store, a bad --set) are written with U+FFFD in place of the bad bytes.
// False with error set when the file cannot be written completely.
bool WriteDumpFile(Engine& engine, const std::string& path, std::string& error);
// Screen position (pixels, top left origin) of an object: the centre of its
// UI rectangle if it has one, else its world position through the camera.
Vec2 ScreenPositionOf(Engine& engine, const GameObject& obj);

// One parsed script command.
struct ScriptCommand {
    std::string verb;               // wait, frames, tap, press, move, release, drag, back, screenshot, dump, expect, expect-log
    std::vector<std::string> args;  // raw words
    int line = 0;
};

// Longest wait and most frames one command may ask for: an hour of game time.
constexpr double kMaxScriptWaitSec = 3600;
constexpr long long kMaxScriptFrames = 60LL * 3600;

// Parses a script; on an error returns nothing and sets error to
// "<file>:<line>: <what>". A wait must be a finite number of seconds and
// frames a whole number, both within the limits above.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string_view file, std::string& error);

// Runs a script against an engine on its virtual clock, one command after
// another; pointer gestures are injected through Input. Stops at the first
// failed expect.
class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands, std::string file);
    // Runs everything (or until the engine quits). False when an expect
    // failed, a command could not run (a screenshot or dump not written) or
    // an outside stop ended the run early; failures() says what.
    bool RunAll();
    const std::vector<std::string>& failures() const { return failures_; }
    // Folder that relative screenshot and dump paths are written to.
    void SetOutputDir(std::string dir) { outputDir_ = std::move(dir); }

private:
    bool Run(const ScriptCommand& c);
    bool ResolvePoint(const std::vector<std::string>& args, std::size_t& i, Vec2& out, const ScriptCommand& c);
    bool Expect(const ScriptCommand& c);
    void Frames(long long n);
    bool Fail(const ScriptCommand& c, const std::string& what);
    std::string OutPath(const std::string& p) const;

    Engine& engine_;
    std::vector<ScriptCommand> commands_;
    std::string file_;
    std::string outputDir_;
    std::vector<std::string> failures_;
    std::vector<std::string> log_;  // every line logged while running, for expect-log
};

}  // namespace tidy
