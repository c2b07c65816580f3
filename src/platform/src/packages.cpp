#include "tidy/packages.h"

#include "internal/json.h"

#include <filesystem>

#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy {

void AssetPackages::Load(const std::string& assetsDir) {
    packages_.clear();
    packageOfFile_.clear();
    const std::string file = (std::filesystem::path(assetsDir) / "packages.json").string();
    if (!FileExists(file)) return;
    auto doc = ReadJsonFile(file);
    const nlohmann::json* list = nullptr;
    if (doc && doc.value->is_object() && doc.value->contains("packages")) list = &(*doc.value)["packages"];
    if (!list || !list->is_array()) {
        LogError((doc ? file + ": no \"packages\" list" : doc.error) + "; every asset is taken as there");
        return;
    }
    for (const nlohmann::json& p : *list) {
        const nlohmann::json* files = p.is_object() && p.contains("files") ? &p["files"] : nullptr;
        if (!files || !files->is_array() || !p.contains("name") || !p["name"].is_string() || !p.contains("bytes") ||
            !p["bytes"].is_number_integer()) {
            LogError(file + ": a package without a name, its size or its files; left out");
            continue;
        }
        std::vector<std::string> paths;
        for (const nlohmann::json& f : *files)
            if (f.is_object() && f.contains("path") && f["path"].is_string()) paths.push_back(f["path"].get<std::string>());
        Add(p["name"].get<std::string>(), p["bytes"].get<std::int64_t>(), paths);
    }
}

void AssetPackages::Add(std::string name, std::int64_t totalBytes, const std::vector<std::string>& files) {
    const std::size_t index = packages_.size();
    packages_.push_back({std::move(name), totalBytes});
    for (const std::string& f : files) packageOfFile_.emplace(f, index);
}

PackageProgress AssetPackages::ProgressOf(std::string_view file) const {
    auto it = packageOfFile_.find(file);
    if (it == packageOfFile_.end()) return {};
    const Package& p = packages_[it->second];
    if (p.here) return {p.totalBytes, p.totalBytes, true};
    PackageProgress got{0, p.totalBytes, false};
    if (source_) got = source_(it->second);
    got.totalBytes = p.totalBytes;
    p.here = got.here;
    return got;
}

bool AssetPackages::AllHere() const {
    for (std::size_t i = 0; i < packages_.size(); ++i) {
        const Package& p = packages_[i];
        if (!p.here && source_) p.here = source_(i).here;
        if (!p.here) return false;
    }
    return true;
}

}  // namespace tidy
