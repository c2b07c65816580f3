#pragma once
// Asset files that arrive after the program has started. A host that cannot
// hand the program its whole assets folder at once (a web page on a slow
// line) lists packages of asset files in <assets>/packages.json, fetches
// them in the background and tells the engine how far each one is. Without
// that file every asset is simply there, as on the desktop.
//
// packages.json: {"packages": [{"name": "room1", "bytes": 331072,
//                               "files": [{"path": "sprites/a.png", ...}, ...]}, ...]}

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tidy {

struct PackageProgress {
    std::int64_t receivedBytes = 0;
    std::int64_t totalBytes = 0;
    bool here = true;  // every file of the package is in the assets folder
    // 0..1 of the bytes; exactly 1 once here.
    double Fraction() const {
        if (here) return 1.0;
        if (totalBytes <= 0) return 0.0;
        const double f = static_cast<double>(receivedBytes) / static_cast<double>(totalBytes);
        return f < 0 ? 0.0 : f > 0.999 ? 0.999 : f;
    }
};

class AssetPackages {
public:
    // Reads <assetsDir>/packages.json when there is one; a malformed list is
    // one log line and no packages (every file counted as there).
    void Load(const std::string& assetsDir);
    // Adds a package of the given files (relative to the assets folder) at
    // the end of the list; Load adds each one it reads this way.
    void Add(std::string name, std::int64_t totalBytes, const std::vector<std::string>& files);

    // How far the package holding file (relative to the assets folder, with
    // its extension) is; a file in no package is here.
    PackageProgress ProgressOf(std::string_view file) const;
    // True while file belongs to a package that has not arrived yet.
    bool Expects(std::string_view file) const { return !ProgressOf(file).here; }
    // True once every package has arrived (at once when there are none);
    // asks the host only about those it has not yet reported here.
    bool AllHere() const;

    // How the host reports a package (by its place in the list); until one
    // is set, no package is here. A package reported here stays here.
    using Source = std::function<PackageProgress(std::size_t index)>;
    void SetSource(Source source) { source_ = std::move(source); }

    std::size_t size() const { return packages_.size(); }
    const std::string& NameOf(std::size_t index) const { return packages_.at(index).name; }

private:
    struct Package {
        std::string name;
        std::int64_t totalBytes = 0;
        mutable bool here = false;
    };
    std::vector<Package> packages_;
    std::map<std::string, std::size_t, std::less<>> packageOfFile_;
    Source source_;
};

}  // namespace tidy
