#pragma once
// The settings store: integers and strings by key, kept in one text file.
//
// File format (UTF-8, one entry a line, sorted by key):
//     # <program> settings 1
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
// - Instances sharing a folder (desktop processes, browser tabs) lose none
//   of each other's changes: a save reads the file as it is now, lays over
//   it only the keys this run changed since it last met the file, and
//   writes the result, all under a lock ("settings.txt.lock" by flock on
//   the desktop; the browser host's own lock around SaveNow()). A key marked
//   KeepLargest keeps the larger integer of the stored and this run's value.
//   The view this run reads is then the merged file, so reads show what
//   others saved; TakeOutsideChange() tells when that changed anything.

#include <functional>
#include <map>
#include <optional>
#include <set>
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
    // storeName is the program's name in the file's first line (reading
    // takes any program's).
    explicit Settings(std::string dir, std::string storeName = {});
    // In the engine's dataDir, or else its dataFolder under the user's data
    // folder ($XDG_DATA_HOME, else ~/.local/share; see user_dirs.h); without
    // either, a store without a folder. Named by the engine's storeName.
    explicit Settings(Engine& engine);

    bool HasKey(std::string_view key) const;
    // The integer under key; def when absent or a string.
    int GetInt(std::string_view key, int def = 0) const;
    // The string under key; def when absent or an integer.
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    // Writes that change what the store reads are this run's changes, which
    // the next save lays over the stored file; a write of the value already
    // read is none.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Every key goes, those stored by other instances too.
    void DeleteAll();
    // An integer key whose stored value never goes back (progress): a save
    // or refresh keeps the larger of the stored value and this run's.
    void KeepLargest(std::string_view key);
    // Saves this run's changes: at once through SaveNow(), or, once
    // DeferSavesTo was called, by asking the host (true then means asked).
    bool Save();
    // Under the folder's lock: reads the stored file, lays this run's
    // changes over it and writes it atomically, keeping the replaced file as
    // the backup. False when it could not; the files on disk are then left as
    // they were and the changes stay for the next save. The first failure is
    // one error line with the system's reason; failing again before a
    // success is logged at info level only. The one place the store reaches
    // the disk.
    bool SaveNow();
    // Makes Save() call request instead of saving; the host (the browser's
    // page) then calls SaveNow() soon, inside a lock of its own.
    void DeferSavesTo(std::function<void()> request);
    // Reads the stored file again, keeping this run's unsaved changes over
    // it: another instance saved. True when anything read changed.
    bool Refresh();
    // True once after a save or refresh brought in values another instance
    // stored (the engine turns it into OnSettingsChangedOutside).
    bool TakeOutsideChange();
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
    // The text Save() writes for entries, storeName naming the program.
    static std::string Serialize(const Entries& entries, std::string_view storeName = {});

private:
    void Change(std::string_view key, const Entry* value);  // null: the key goes
    // base with this run's changes laid over it (and KeepLargest applied).
    Entries LayChangesOver(Entries base) const;
    // Makes view the one read; notes an outside change when it differs.
    bool AdoptView(Entries view);
    bool SaveFailed(const std::string& why);
    bool ReadFile(const std::string& file, Entries& out, bool quiet) const;
    std::string dir_, file_;
    std::string storeName_;
    Entries entries_;  // what reads see: the file as last met, with changes_ over it
    // This run's changes since the store last met the file: the new value,
    // or nothing for a removed key.
    std::map<std::string, std::optional<Entry>, std::less<>> changes_;
    bool clearedAll_ = false;  // DeleteAll since the file was last met
    std::set<std::string, std::less<>> growingKeys_;
    std::function<void()> saveRequest_;
    bool dirty_ = false;
    bool failing_ = false;  // the last save (or check) failed
    bool outsideChange_ = false;
};

}  // namespace tidy
