#include "tidy/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/user_dirs.h"


namespace tidy {

namespace fs = std::filesystem;

namespace {
// The first line: "# <program> settings <version>".
constexpr int kVersion = 1;
// mkstemp fills in the Xs; the cleaning of leftovers knows this shape.
constexpr const char* kTempSuffix = ".tmp-XXXXXX";
constexpr const char* kNoFolder =
    "no data folder to save in (neither XDG_DATA_HOME nor HOME names one, and the account has no home folder); "
    "playing without saving: --data-dir DIR names one";

// The store's escapes: the letter after a backslash and what it stands
// for. A space is escaped in keys only, where a plain one ends the key.
constexpr std::string_view kEscapeLetters = "\\ntrs";
constexpr std::string_view kEscapedChars = "\\\n\t\r ";

std::string Escape(std::string_view s, bool key) {
    std::string out;
    for (char c : s) {
        const std::size_t k = c == ' ' && !key ? std::string_view::npos : kEscapedChars.find(c);
        if (k == std::string_view::npos) out += c;
        else (out += '\\') += kEscapeLetters[k];
    }
    return out;
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
        } else {
            const std::size_t k = ++i < s.size() ? kEscapeLetters.find(s[i]) : std::string_view::npos;
            if (k == std::string_view::npos) return false;
            out += kEscapedChars[k];
        }
    }
    return true;
}

// The program's folder under the user's data folder; "" when there is none
// to be had (nor a program folder named). Never the working folder: a store
// written there is lost to the player.
std::string DefaultDir(const std::string& programFolder) {
    const std::string base = UserDataDir();
    if (base.empty() || programFolder.empty()) return "";
    return (fs::path(base) / programFolder).string();
}


// Whichever program's name stands in it: the folder is the program's own.
bool ParseHeader(std::string_view line, int& version) {
    constexpr std::string_view kWord = "settings ";
    const std::size_t at = line.rfind(kWord);
    if (line.substr(0, 2) != "# " || at == std::string_view::npos || (at != 2 && line[at - 1] != ' ')) return false;
    std::string_view v = line.substr(at + kWord.size());
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), version);
    return ec == std::errc() && end == v.data() + v.size() && version >= 1;
}

bool ParseLine(std::string_view line, std::string& key, Settings::Entry& value, std::string& why) {
    if (line.size() < 3 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ') {
        why = "garbled entry";
        return false;
    }
    std::size_t sp = line.find(' ', 2);
    if (sp == std::string_view::npos) {
        why = "entry without a value";
        return false;
    }
    std::string text;
    if (!Unescape(line.substr(2, sp - 2), key) || key.empty()) {
        why = "bad key";
        return false;
    }
    if (!Unescape(line.substr(sp + 1), text)) {
        why = "bad value";
        return false;
    }
    if (!IsUtf8(key) || !IsUtf8(text)) {
        why = "not UTF-8 text";
        return false;
    }
    if (line[0] == 's') {
        value = std::move(text);
        return true;
    }
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        why = "bad integer \"" + text + "\"";
        return false;
    }
    value = n;
    return true;
}

// Writes bytes to target through a temporary file of this process's own in
// the same folder, flushed before it is renamed into place.
bool WriteAtomically(const std::string& target, const std::string& bytes, std::string& error) {
    std::string tmp = target + kTempSuffix;
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = "cannot create a temporary file next to " + target + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), target.c_str()) == 0) return true;
    error = "cannot write " + target + ": " + std::strerror(ok ? errno : savedErrno);
    ::unlink(tmp.c_str());
    return false;
}

// Anything under that name, readable or not (a folder, a link loop).
bool Present(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

void SyncFolder(const std::string& dir) {
    // The rename itself reaches the disk only with its folder.
    int fd = ::open(dir.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files left by a process that was killed mid-save. Only old ones
// go: a young one may belong to another instance saving right now.
void RemoveStaleTemporaries(const std::string& dir, const std::string& fileName) {
    using namespace std::chrono_literals;
    std::error_code ec;
    auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Only the names WriteAtomically makes: "<file>.tmp-XXXXXX" and
        // "<file>.bak.tmp-XXXXXX"; anything else in the folder is the player's.
        std::string name = it->path().filename().string();
        constexpr std::size_t kTempLength = std::string_view(kTempSuffix).size();
        if (name.size() < kTempLength) continue;
        std::string base = name.substr(0, name.size() - kTempLength);
        if (base != fileName && base != fileName + ".bak") continue;
        if (name.compare(base.size(), 5, ".tmp-") != 0) continue;
        std::error_code tec;
        auto t = fs::last_write_time(it->path(), tec);
        if (!tec && now - t > 10min) fs::remove(it->path(), tec);
    }
}
}  // namespace

bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra)) return false;
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1Fu : extra == 2 ? c & 0x0Fu : c & 0x07u;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

Settings::Settings(std::string dir, std::string storeName) : dir_(std::move(dir)), storeName_(std::move(storeName)) {
    if (!dir_.empty()) file_ = (fs::path(dir_) / "settings.txt").string();
    Reload();
}

Settings::Settings(Engine& engine)
    : Settings(engine.config().dataDir.empty() ? DefaultDir(engine.config().dataFolder) : engine.config().dataDir,
               engine.config().storeName) {}

bool Settings::Parse(std::string_view text, Entries& out, const std::function<void(int lineNo, const std::string& why)>& warn) {
    out.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from an editor
    int lineNo = 0, readable = 0;
    bool headerSeen = false;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (int version = 0; lineNo == 1 && ParseHeader(line, version)) {
            headerSeen = true;
            if (version > 1) warn(lineNo, "written by a newer version (" + std::to_string(version) + "); reading what this one knows");
            continue;
        }
        if (line.front() == '#') continue;  // comments, and lines a later version may add
        std::string key, why;
        Entry value;
        if (!ParseLine(line, key, value, why)) {
            warn(lineNo, why + "; entry left out");
            continue;
        }
        out[std::move(key)] = std::move(value);
        ++readable;
    }
    if (!headerSeen && readable > 0) warn(1, "no settings header; reading the entries anyway");
    return headerSeen || readable > 0;
}

std::string Settings::Serialize(const Entries& entries, std::string_view storeName) {
    std::string text = "# " + std::string(storeName) + (storeName.empty() ? "" : " ") + "settings " +
                       std::to_string(kVersion) + "\n";
    for (const auto& [key, entry] : entries) {
        if (auto p = std::get_if<int>(&entry)) text += "i " + Escape(key, true) + " " + std::to_string(*p) + "\n";
        else text += "s " + Escape(key, true) + " " + Escape(std::get<std::string>(entry), false) + "\n";
    }
    return text;
}

bool Settings::ReadFile(const std::string& file, Entries& out, bool quiet) const {
    auto text = ReadTextFile(file);
    if (!text) {
        if (!quiet) LogWarning("Settings: " + text.error);
        return false;
    }
    bool ok = Parse(*text.value, out, [&](int lineNo, const std::string& why) {
        LogWarning("Settings: " + file + " line " + std::to_string(lineNo) + ": " + why);
    });
    if (!ok && !quiet) LogWarning("Settings: " + file + " holds no readable entry");
    return ok;
}

void Settings::Reload() {
    entries_.clear();
    changes_.clear();
    clearedAll_ = false;
    dirty_ = false;
    if (file_.empty()) return;
    RemoveStaleTemporaries(dir_, fs::path(file_).filename().string());
    if (!Present(file_)) {
        // A first run; or the file was removed by hand, and a backup remains.
        if (ReadFile(backupPath(), entries_, true)) LogWarning("Settings: " + file_ + " is missing; read " + backupPath() + " instead");
        return;
    }
    if (ReadFile(file_, entries_, false)) return;
    // Unreadable: the previous good save, if there is one. The damaged file
    // itself becomes the backup at the next save, so nothing is lost.
    if (ReadFile(backupPath(), entries_, true)) LogWarning("Settings: read the previous save, " + backupPath());
    else LogWarning("Settings: starting with empty settings; the unreadable file becomes " + backupPath() + " before anything replaces it");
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

void Settings::Change(std::string_view key, const Entry* value) {
    // A write that changes nothing is no change: a screen that stores a
    // switch it did not touch must not undo what another instance did to it.
    auto it = entries_.find(key);
    const bool same = value ? it != entries_.end() && it->second == *value : it == entries_.end();
    if (same) return;
    if (value) {
        entries_.insert_or_assign(std::string(key), *value);
        changes_.insert_or_assign(std::string(key), std::optional<Entry>(std::in_place, *value));
    } else {
        entries_.erase(it);
        changes_.insert_or_assign(std::string(key), std::optional<Entry>());
    }
    dirty_ = true;
}

// The entry is built here and passed by address: gcc 12 with the sanitizers
// misreads a variant moved through an optional as maybe uninitialised.
void Settings::SetInt(std::string_view key, int value) {
    const Entry entry(value);
    Change(key, &entry);
}

void Settings::SetString(std::string_view key, std::string_view value) {
    const Entry entry(std::string{value});
    Change(key, &entry);
}

void Settings::DeleteKey(std::string_view key) { Change(key, nullptr); }

void Settings::DeleteAll() {
    entries_.clear();
    changes_.clear();
    clearedAll_ = true;
    dirty_ = true;
}

void Settings::KeepLargest(std::string_view key) { growingKeys_.emplace(key); }

Settings::Entries Settings::LayChangesOver(Entries base) const {
    if (clearedAll_) base.clear();
    for (const auto& [key, change] : changes_) {
        if (!change) {
            base.erase(key);
            continue;
        }
        auto it = base.find(key);
        const int* stored = it == base.end() ? nullptr : std::get_if<int>(&it->second);
        const int* mine = std::get_if<int>(&*change);
        if (stored && mine && growingKeys_.contains(key) && *stored > *mine) continue;  // progress never goes back
        base.insert_or_assign(key, *change);
    }
    return base;
}

bool Settings::AdoptView(Entries view) {
    if (view == entries_) return false;
    entries_ = std::move(view);
    outsideChange_ = true;
    return true;
}

bool Settings::TakeOutsideChange() { return std::exchange(outsideChange_, false); }

bool Settings::Refresh() {
    if (file_.empty()) return false;
    Entries stored;
    auto text = ReadTextFile(file_);
    // A file that cannot be read now is no news: the view stays as it is.
    if (!text || !Parse(*text.value, stored, [](int, const std::string&) {})) return false;
    return AdoptView(LayChangesOver(std::move(stored)));
}

namespace {
// Saves into one folder, by any instance, one at a time: each reads the
// file, lays its changes over it and writes it back under an exclusive
// flock on "settings.txt.lock", which the system drops when a holder dies.
// The lock file stays: removing it would let two instances lock two files.
class FolderLock {
public:
    explicit FolderLock(const std::string& path) {
#ifndef __EMSCRIPTEN__
        // The browser's saves take a lock of the browser's around SaveNow().
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;  // the save itself says what is wrong with the folder
        // A save takes milliseconds; an instance holding the lock for long
        // (stopped in a debugger) must not freeze this one: after a while
        // the save goes ahead, as it would without a lock.
        constexpr int kTries = 500, kPauseMs = 10;  // 5 s
        for (int i = 0;; ++i) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK || i >= kTries) break;
            ::usleep(kPauseMs * 1000);
        }
        LogWarning("Settings: " + path + " stayed locked by another instance (" + std::strerror(errno) + "); saving without it");
#else
        (void)path;
#endif
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};
}  // namespace

void Settings::DeferSavesTo(std::function<void()> request) { saveRequest_ = std::move(request); }

bool Settings::Save() {
    if (!saveRequest_) return SaveNow();
    if (dirty_) saveRequest_();
    return true;
}

bool Settings::SaveNow() {
    if (file_.empty()) return SaveFailed(kNoFolder);
    std::error_code ec;
    fs::create_directories(dir_, ec);
    FolderLock lock(file_ + ".lock");
    // What is stored now, by whichever instance saved last. A file that
    // cannot be parsed gives way to this run's own view (read at start
    // from it or its backup), as before any merging.
    Entries base = entries_;
    std::optional<std::string> old;
    if (Present(file_)) {
        // The file being replaced is kept first; one that cannot be read
        // (a folder, a link loop) is never replaced.
        auto read = ReadTextFile(file_);
        if (!read) return SaveFailed(read.error + "; not replaced, nothing saved");
        old = std::move(*read.value);
        if (Entries stored; Parse(*old, stored, [](int, const std::string&) {})) base = std::move(stored);
    }
    Entries merged = LayChangesOver(std::move(base));
    const std::string text = Serialize(merged, storeName_);
    std::string error;
    if (old && *old == text) {
        // Nothing new; the backup stays one save older.
    } else {
        if (old && !WriteAtomically(backupPath(), *old, error))
            return SaveFailed("cannot keep the previous file: " + error + "; nothing saved");
        if (!WriteAtomically(file_, text, error)) return SaveFailed(error + "; the previous file is left as it was");
        SyncFolder(dir_);
    }
    changes_.clear();
    clearedAll_ = false;
    dirty_ = false;
    failing_ = false;
    AdoptView(std::move(merged));
    return true;
}

bool Settings::CheckWritable() {
    if (file_.empty()) return SaveFailed(kNoFolder);
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::string error;
    const std::string probe = file_ + ".probe";
    if (!WriteAtomically(probe, "", error)) {
        const auto colon = error.rfind(": ");
        return SaveFailed("cannot save in " + dir_ + ": " + (colon == std::string::npos ? error : error.substr(colon + 2)) +
                          "; settings will not be saved");
    }
    fs::remove(probe, ec);
    return true;
}

bool Settings::SaveFailed(const std::string& why) {
    // Said once, when it first happens; failing again (every save of the
    // run, until one succeeds) goes to the log file only.
    if (!failing_) LogError("Settings: " + why);
    else LogInfo("Settings: " + why);
    failing_ = true;
    return false;
}


}  // namespace tidy
