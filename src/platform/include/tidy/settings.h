#pragma once
// The settings store: integers and strings by key, kept in one text file.
//
// File format (UTF-8, one entry a line, sorted by key):
//     # tidy-rooms settings 1
//     i <key> <integer>
//     s <key> <string, with \\ \n \t escaped>
// Keys are written with the same escapes; a key never contains a space
// (escaped as \s). Save() writes "<file>.tmp", flushes it, and renames it over
// the file, so a crash leaves either the old or the new store, never half of
// one. A missing, truncated or garbled file loads as empty with one log line
// and stays on disk untouched until the next Save().

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tidy {

class Engine;

class Settings {
public:
    // Reads dir/settings.txt (dir created on Save when missing).
    explicit Settings(std::string dir);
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
    // Writes the store to disk atomically. False when the file could not be
    // written; the old file is then left as it was. The first failure is one
    // error line with the system's reason; the same failure again is logged
    // at info level only.
    bool Save();
    bool dirty() const { return dirty_; }
    // Tries whether Save() could write here (creating the folder), without
    // touching the store's file; a failure is reported as Save() does.
    bool CheckWritable();

    const std::string& filePath() const { return file_; }
    // Reads the file again, dropping unsaved changes.
    void Reload();

private:
    bool SaveFailed(const std::string& why);
    using Entry = std::variant<int, std::string>;
    std::string dir_, file_;
    std::map<std::string, Entry, std::less<>> entries_;
    bool dirty_ = false;
    std::string lastFailure_;  // the last save's failure; "" after a success
};

}  // namespace tidy
