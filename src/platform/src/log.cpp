/*
 * Writes each log line to stderr, an optional append-mode file and all live captures. The level
 * threshold applies to stderr alone, so the file and the captures also receive lines too minor for
 * the console. Captures form a chain through gCapture, so they must be destroyed in reverse order
 * of construction.
 */
#include "tidy/log.h"

#include <cstdio>
#include <string>

namespace tidy {

namespace {
// The log is process-wide by nature (stderr is); the capture chain lets
// tests read it without a global of their own.
LogCapture* gCapture = nullptr;
std::FILE* gFile = nullptr;
bool gToStderr = true;
LogLevel gConsoleLevel = LogLevel::warning;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::warning: return "warning: ";
        case LogLevel::error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log(LogLevel level, std::string_view line) {
    std::string text = std::string(Prefix(level)) + std::string(line);
    if (gToStderr && level >= gConsoleLevel) std::fprintf(stderr, "%s\n", text.c_str());
    if (gFile) {
        std::fprintf(gFile, "%s\n", text.c_str());
        // Flushed per line, so the text has left the process's buffer if it dies right after.
        std::fflush(gFile);
    }
    for (LogCapture* c = gCapture; c; c = c->previous_) c->lines_.push_back(text);
}

bool OpenLogFile(const std::string& path) {
    if (gFile) std::fclose(gFile);
    // Cleared before the open, so an empty path simply turns file logging off.
    gFile = nullptr;
    if (path.empty()) return true;
    gFile = std::fopen(path.c_str(), "a");
    return gFile != nullptr;
}

void SetLogToStderr(bool enabled) { gToStderr = enabled; }
void SetConsoleLogLevel(LogLevel lowest) { gConsoleLevel = lowest; }

LogCapture::LogCapture() : previous_(gCapture) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = previous_; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace tidy
