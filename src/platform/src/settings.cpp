#include "tidy/settings.h"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy {

namespace fs = std::filesystem;

namespace {
constexpr const char* kHeader = "# tidy-rooms settings 1";

std::string Escape(std::string_view s, bool key) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case ' ':
                if (key) { out += "\\s"; break; }
                [[fallthrough]];
            default: out += c;
        }
    }
    return out;
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 's': out += ' '; break;
            default: return false;
        }
    }
    return true;
}

std::string DefaultDir() {
    char* p = SDL_GetPrefPath("TidyRoomsStudio", "TidyRooms");
    if (!p) return std::string(".");
    std::string dir(p);
    SDL_free(p);
    return dir;
}
}  // namespace

Settings::Settings(std::string dir) : dir_(std::move(dir)) {
    file_ = (fs::path(dir_) / "settings.txt").string();
    Reload();
}

Settings::Settings(Engine& engine)
    : Settings(engine.config().dataDir.empty() ? DefaultDir() : engine.config().dataDir) {}

void Settings::Reload() {
    entries_.clear();
    dirty_ = false;
    if (!fs::exists(file_)) return;  // a first run: empty, nothing to say
    auto text = ReadTextFile(file_);
    if (!text) {
        LogWarning("Settings: " + text.error + "; starting with empty settings");
        return;
    }
    std::istringstream in(*text.value);
    std::string line;
    int lineNo = 0;
    std::map<std::string, Entry, std::less<>> parsed;
    bool sawHeader = false;
    const std::string& all = *text.value;
    auto fail = [&](const std::string& why) {
        LogWarning("Settings: " + file_ + " line " + std::to_string(lineNo) + ": " + why +
                   "; starting with empty settings (the file is kept until the next save)");
        entries_.clear();
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (lineNo == 1) {
            if (line != kHeader) return fail("not a settings file");
            sawHeader = true;
            continue;
        }
        if (line.empty()) continue;
        if (line.size() < 3 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ') return fail("garbled entry");
        std::size_t sp = line.find(' ', 2);
        if (sp == std::string::npos) return fail("entry without a value");
        std::string key, value;
        if (!Unescape(std::string_view(line).substr(2, sp - 2), key) || key.empty()) return fail("bad key");
        if (!Unescape(std::string_view(line).substr(sp + 1), value)) return fail("bad value");
        if (line[0] == 'i') {
            char* end = nullptr;
            errno = 0;
            long v = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return fail("bad integer");
            parsed[key] = static_cast<int>(v);
        } else {
            parsed[key] = value;
        }
    }
    // Every save ends with a newline: a file without one was cut short.
    if (!sawHeader || all.empty() || all.back() != '\n') {
        lineNo = lineNo == 0 ? 1 : lineNo;
        return fail("file is truncated");
    }
    entries_ = std::move(parsed);
}

bool Settings::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int Settings::GetInt(std::string_view key, int def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    if (auto p = std::get_if<int>(&it->second)) return *p;
    return def;
}

std::string Settings::GetString(std::string_view key, std::string_view def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(def);
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    return std::string(def);
}

void Settings::SetInt(std::string_view key, int value) {
    entries_[std::string(key)] = value;
    dirty_ = true;
}

void Settings::SetString(std::string_view key, std::string_view value) {
    entries_[std::string(key)] = std::string(value);
    dirty_ = true;
}

void Settings::DeleteKey(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
        dirty_ = true;
    }
}

void Settings::DeleteAll() {
    entries_.clear();
    dirty_ = true;
}

bool Settings::Save() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::string tmp = file_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        // The folder's own failure says more than the file's (a file in the way, no permission).
        std::string why = ec ? "cannot create " + dir_ + ": " + ec.message() : "cannot write " + tmp + ": " + std::strerror(errno);
        return SaveFailed(why);
    }
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, entry] : entries_) {
        if (auto p = std::get_if<int>(&entry)) text += "i " + Escape(key, true) + " " + std::to_string(*p) + "\n";
        else text += "s " + Escape(key, true) + " " + Escape(std::get<std::string>(entry), false) + "\n";
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
    ok = ::fsync(fileno(f)) == 0 && ok;
#endif
    const int writeErrno = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(tmp, ec);
        return SaveFailed("writing " + tmp + " failed (" + std::strerror(writeErrno) + "); " + file_ + " left as it was");
    }
    fs::rename(tmp, file_, ec);
    if (ec) return SaveFailed("cannot replace " + file_ + ": " + ec.message());
    dirty_ = false;
    lastFailure_.clear();
    return true;
}

bool Settings::CheckWritable() {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::string tmp = file_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return SaveFailed(ec ? "cannot create " + dir_ + ": " + ec.message() : "cannot write " + tmp + ": " + std::strerror(errno));
    std::fclose(f);
    fs::remove(tmp, ec);
    return true;
}

bool Settings::SaveFailed(const std::string& why) {
    // Said once, when it first happens; the same failure again (every
    // save of the run) goes to the log file only.
    if (why != lastFailure_) LogError("Settings: " + why);
    else LogInfo("Settings: " + why);
    lastFailure_ = why;
    return false;
}

}  // namespace tidy
