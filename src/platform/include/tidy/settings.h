#pragma once
// The settings store: integers and strings by key, kept in one text file.
//
// File format (UTF-8, one entry a line, sorted by key):
//     # tidy-rooms settings 1
//     i <key> <integer>
//     s <key> <string, with \\ \n \t \r escaped>
// Keys are written with the same escapes; a key never contains a space
// (escaped as \s).
//
// What the store promises (docs/reliability.md):
// - Reading keeps every line it can read. Each line it cannot (garbled, a
//   bad number, not UTF-8) costs one warning naming the file and the line,
//   and only that entry. Windows line ends, a byte-order mark and a header
//   of a newer version are accepted.
// - When the file cannot be read at all (or holds nothing readable), the
//   previous good copy, "settings.txt.bak", is read instead.
// - Save() first copies the file it is about to replace to
//   "settings.txt.bak", then writes a new file under a temporary name unique
//   to this process ("settings.txt.tmp-XXXXXX"), flushes it to disk and
//   renames it over the old one. A crash at any moment leaves the last
//   completed save, or failing that its backup; two processes sharing a
//   folder never clobber each other's temporary files. A file that cannot
//   be copied is never replaced. Leftover temporaries older than ten
//   minutes are removed when the store is read.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tidy {

class Engine;

class Settings {
public:
    // Reads dir/settings.txt (dir created on Save when missing). An empty
    // dir is a store without a folder: it works in memory, and every save
    // fails as an unwritable folder does (said once).
    explicit Settings(std::string dir);
    // In the engine's dataDir, or else the user's data folder
    // ($XDG_DATA_HOME, else ~/.local/share; see user_dirs.h); without
    // either, a store without a folder.
    explicit Settings(Engine& engine);

    bool HasKey(std::string_view key) const;
    // The integer under key; def when absent or a string.
    int GetInt(std::string_view key, int def = 0) const;
    // The string under key; def when absent or an integer.
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store to disk atomically, keeping the replaced file as the
    // backup. False when it could not; the files on disk are then left as
    // they were. The first failure is one error line with the system's
    // reason; failing again before a success is logged at info level only. The one
    // place the store reaches the disk.
    bool Save();
    bool dirty() const { return dirty_; }
    // Tries whether Save() could write here (creating the folder), without
    // touching the store's files; a failure is reported as Save() does.
    bool CheckWritable();

    const std::string& filePath() const { return file_; }
    std::string backupPath() const { return file_ + ".bak"; }
    // Reads the file again, dropping unsaved changes.
    void Reload();

    using Entry = std::variant<int, std::string>;
    using Entries = std::map<std::string, Entry, std::less<>>;
    // Parses the text of a store file. Every line that cannot be read is
    // reported through warn(lineNumber, why) and left out. Returns false
    // when the text is not a store at all (nothing readable in it).
    static bool Parse(std::string_view text, Entries& out, const std::function<void(int lineNo, const std::string& why)>& warn);
    // The text Save() writes for entries.
    static std::string Serialize(const Entries& entries);

private:
    bool SaveFailed(const std::string& why);
    bool ReadFile(const std::string& file, Entries& out, bool quiet) const;
    std::string dir_, file_;
    Entries entries_;
    bool dirty_ = false;
    bool failing_ = false;  // the last save (or check) failed
};

}  // namespace tidy
