#pragma once
// The engine's log: every line goes to the log file when one is open and to
// any capture a test installed; stderr shows the lines at or above the
// console level (warnings and errors unless the player asked for more).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tidy {

enum class LogLevel { info, warning, error };

// Writes one line. Thread-compatible only: call from the game thread.
void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) { Log(LogLevel::info, line); }
inline void LogWarning(std::string_view line) { Log(LogLevel::warning, line); }
inline void LogError(std::string_view line) { Log(LogLevel::error, line); }

// Opens (appends to) a log file; pass "" to close it. Returns false when the
// file cannot be opened (the log then goes to stderr only).
bool OpenLogFile(const std::string& path);
// Stops writing to stderr (tests keep their output readable).
void SetLogToStderr(bool enabled);
// The lowest level stderr shows (default: warning). The log file and
// captures always get every line.
void SetConsoleLogLevel(LogLevel lowest);

// Collects every line logged while it lives. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // Number of captured lines that contain text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { lines_.clear(); }

private:
    friend void Log(LogLevel, std::string_view);
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

}  // namespace tidy
