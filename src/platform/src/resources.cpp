#include "tidy/resources.h"

#include "internal/json.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tidy/engine.h"
#include "tidy/log.h"

namespace tidy {

struct Resources::Templates {
    std::map<std::string, std::optional<nlohmann::json>, std::less<>> byPath;
};

namespace fs = std::filesystem;

FileResult<std::string> ReadTextFile(const std::string& path) {
    FileResult<std::string> r;
    std::error_code ec;
    // A folder, a link to itself or a name longer than the system allows
    // is reported, not thrown.
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        r.error = "cannot open " + path + (ec ? ": " + ec.message() : std::string(": no such file"));
        return r;
    }
    if (!fs::is_regular_file(st)) {
        r.error = "cannot read " + path + ": not a regular file";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot open " + path;
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        r.error = "cannot read " + path;
        return r;
    }
    r.value = ss.str();
    return r;
}

FileResult<nlohmann::json> ReadJsonFile(const std::string& path) {
    FileResult<nlohmann::json> r;
    auto text = ReadTextFile(path);
    if (!text) {
        r.error = text.error;
        return r;
    }
    try {
        r.value = nlohmann::json::parse(*text.value);
    } catch (const nlohmann::json::exception& e) {
        // parse_error, and out_of_range for numbers such as 1e400
        r.error = path + ": malformed JSON: " + e.what();
    }
    return r;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

namespace {
// Width and height from a PNG's or a WebP's header, without decoding it.
bool PictureSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[30] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    const std::streamsize got = in.gcount();
    auto be32 = [&](int o) {
        return (std::uint32_t(b[o]) << 24) | (std::uint32_t(b[o + 1]) << 16) | (std::uint32_t(b[o + 2]) << 8) | std::uint32_t(b[o + 3]);
    };
    auto le = [&](int o, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[o + i];
        return v;
    };
    auto is = [&](int o, const char* tag) { return std::memcmp(b + o, tag, std::strlen(tag)) == 0; };
    std::uint32_t pw = 0, ph = 0;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 24 && std::memcmp(b, sig, 8) == 0) {
        // PNG sizes are at most 2^31 - 1; the limit check comes after.
        pw = be32(16), ph = be32(20);
        if (pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
    } else if (got == 30 && is(0, "RIFF") && is(8, "WEBP")) {
        if (is(12, "VP8 ") && b[23] == 0x9d && b[24] == 0x01 && b[25] == 0x2a) {  // lossy: a key frame's size
            pw = le(26, 2) & 0x3fff, ph = le(28, 2) & 0x3fff;
        } else if (is(12, "VP8L") && b[20] == 0x2f) {  // lossless: 14 bits each, less one
            const std::uint32_t bits = le(21, 4);
            pw = (bits & 0x3fff) + 1, ph = ((bits >> 14) & 0x3fff) + 1;
        } else if (is(12, "VP8X")) {  // extended: the canvas, 24 bits each, less one
            pw = le(24, 3) + 1, ph = le(27, 3) + 1;
        }
    }
    if (pw == 0 || ph == 0) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

using AliasMap = std::map<std::string, std::string, std::less<>>;

// The "aliases" object of resources.json (read from file).
AliasMap ReadAliases(const nlohmann::json& section, const std::string& file) {
    AliasMap aliases;
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (it.value().is_string()) aliases[it.key()] = it.value().get<std::string>();
        else LogWarning(file + ": aliases." + it.key() + ": expected a path, found " + detail::ShortJson(it.value()) + "; left out");
    }
    return aliases;
}

// An alias maps a whole path or a folder prefix ("BGCompressed/": "sprites/bg/").
std::string ApplyAliases(const AliasMap& aliases, std::string p) {
    if (auto it = aliases.find(p); it != aliases.end()) return it->second;
    for (const auto& [from, to] : aliases)
        if (!from.empty() && from.back() == '/' && p.compare(0, from.size(), from) == 0) return to + p.substr(from.size());
    return p;
}
}  // namespace

Resources::Resources(Engine& engine) : assetsDir_(engine.config().assetsDir), templates_(std::make_unique<Templates>()) {
    packages_.Load(assetsDir_);
    std::string file = FilePath("resources.json");
    if (!FileExists(file)) return;  // optional
    auto doc = ReadJsonFile(file);
    if (!doc) {
        LogWarning(doc.error + "; no aliases, 100 pixels per unit");
        return;
    }
    const auto& j = *doc.value;
    // Each wrong entry is named and left out; the rest still counts.
    auto section = [&](const char* key) -> const nlohmann::json* {
        if (!j.is_object() || !j.contains(key)) return nullptr;
        if (j[key].is_object()) return &j[key];
        LogWarning(file + ": \"" + key + "\" must be an object; left out");
        return nullptr;
    };
    if (const auto* aliases = section("aliases")) aliases_ = ReadAliases(*aliases, file);
    if (const auto* ppu = section("pixelsPerUnit"))
        for (auto it = ppu->begin(); it != ppu->end(); ++it) {
            float v = 0;
            if (NumberAs(it.value(), v) && v > 0) ppuByPrefix_[it.key()] = v;
            else LogWarning(file + ": pixelsPerUnit." + it.key() + ": expected a positive number, found " + detail::ShortJson(it.value()) + "; 100 used");
        }
}

Resources::~Resources() = default;

std::string AssetPathProblem(std::string_view relative) {
    if (relative.empty()) return "the path is empty";
    if (relative.front() == '/') return "the path is absolute; asset paths are relative to the assets folder";
    for (char c : relative) {
        if (c == '\\') return "the path holds a \"\\\"; asset paths separate their parts with \"/\"";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "the path holds a control character";
    }
    for (std::size_t from = 0; from <= relative.size();) {
        std::size_t slash = relative.find('/', from);
        if (slash == std::string_view::npos) slash = relative.size();
        const std::string_view part = relative.substr(from, slash - from);
        if (part.empty()) return "the path has an empty part (\"//\" or a \"/\" at its end)";
        if (part == "." || part == "..") return "the path has a \"" + std::string(part) + "\" part; asset paths stay inside the assets folder";
        from = slash + 1;
    }
    return "";
}

std::string Resources::FilePath(std::string_view relative) const {
    if (!AssetPathProblem(relative).empty()) return "";
    return (fs::path(assetsDir_) / fs::path(std::string(relative))).string();
}

namespace {
// An aliased path with ext, unless it ends in it already.
std::string WithExtension(std::string aliased, std::string_view ext) {
    if (!ext.empty() && fs::path(aliased).extension() == ext) return aliased;
    return aliased + std::string(ext);
}
}  // namespace

std::string Resources::Relative(std::string_view path, std::string_view ext) const {
    return WithExtension(ApplyAliases(aliases_, std::string(path)), ext);
}

std::string Resources::Aliased(std::string_view path, std::string* problem) const {
    // Checked before an extension is added, which could hide an empty path.
    std::string aliased = ApplyAliases(aliases_, std::string(path));
    if (std::string why = AssetPathProblem(aliased); !why.empty()) {
        if (problem) *problem = why + (aliased == path ? "" : " (\"" + aliased + "\" after the aliases of resources.json)");
        return "";
    }
    return aliased;
}

std::string Resources::Resolve(std::string_view path, std::string_view ext, std::string* problem) const {
    const std::string aliased = Aliased(path, problem);
    return aliased.empty() ? "" : FilePath(WithExtension(aliased, ext));
}

bool Resources::TemplateExists(std::string_view path) const { return FileExists(Resolve(path, ".json")); }

struct TemplateAccess {
    static const nlohmann::json* Load(Resources& r, std::string_view path);
};

const nlohmann::json* LoadTemplate(Resources& resources, std::string_view path) {
    return TemplateAccess::Load(resources, path);
}

const nlohmann::json* TemplateAccess::Load(Resources& r, std::string_view path) {
    auto& cache = r.templates_->byPath;
    if (auto it = cache.find(path); it != cache.end()) return it->second ? &*it->second : nullptr;
    std::string problem;
    std::string file = r.Resolve(path, ".json", &problem);
    auto& slot = cache[std::string(path)];
    if (file.empty()) {
        LogError("Template \"" + std::string(path) + "\" could not be loaded: " + problem);
        return nullptr;
    }
    auto doc = ReadJsonFile(file);
    if (!doc) {
        LogError("Template \"" + std::string(path) + "\" could not be loaded: " + doc.error);
        return nullptr;
    }
    slot = std::move(*doc.value);
    return &*slot;
}

float Resources::PixelsPerUnitFor(std::string_view spritePath) const {
    float ppu = 100;
    std::size_t best = 0;
    for (const auto& [prefix, value] : ppuByPrefix_)
        if (prefix.size() >= best && spritePath.substr(0, prefix.size()) == prefix) {
            best = prefix.size();
            ppu = value;
        }
    return ppu;
}

namespace {
// The cached reference of path, made by load() the first time; a null one
// (what could not be loaded, after its one log line) is cached too.
template <class Ref, class Load>
Ref Cached(std::map<std::string, Ref, std::less<>>& cache, std::string_view path, Load load) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Ref ref = load();
    cache.emplace(std::string(path), ref);
    return ref;
}

// Logs why a resource could not be loaded; it stays null.
std::nullptr_t NotLoaded(const char* kind, std::string_view path, const std::string& why) {
    LogError(std::string(kind) + " \"" + std::string(path) + "\" could not be loaded: " + why);
    return nullptr;
}
}  // namespace

SpriteRef Resources::LoadSprite(std::string_view path) {
    return Cached(sprites_, path, [&]() -> SpriteRef {
        std::string problem;
        const std::string aliased = Aliased(path, &problem);
        if (aliased.empty()) return NotLoaded("Sprite", path, problem);
        std::string file = FilePath(WithExtension(aliased, ".png"));
        // A build may carry a picture as WebP instead (the browser build does
        // where that is smaller).
        if (!FileExists(file))
            if (std::string webp = FilePath(WithExtension(aliased, ".webp")); FileExists(webp)) file = webp;
        int w = 0, h = 0;
        if (!PictureSize(file, w, h)) return NotLoaded("Sprite", path, file + " is missing or not a PNG or WebP picture");
        // Checked before anything decodes it: a few bytes can declare gigabytes.
        if (w > kMaxPictureSidePx || h > kMaxPictureSidePx)
            return NotLoaded("Sprite", path,
                             file + " declares " + std::to_string(w) + "x" + std::to_string(h) + " pixels, above the limit of " +
                                 std::to_string(kMaxPictureSidePx) + " a side");
        auto s = std::make_shared<Sprite>();
        s->path = std::string(path);
        s->file = file;
        s->widthPx = w;
        s->heightPx = h;
        s->pixelsPerUnit = PixelsPerUnitFor(path);
        return s;
    });
}

AudioClipRef Resources::LoadClip(std::string_view path) {
    return Cached(clips_, path, [&]() -> AudioClipRef {
        std::string problem;
        // A path out of the assets folder is no clip, on its way or not.
        const std::string aliased = Aliased(path, &problem);
        if (aliased.empty()) return NotLoaded("Audio clip", path, problem);
        for (const char* ext : {".ogg", ".wav"}) {
            std::string relative = WithExtension(aliased, ext);
            std::string file = FilePath(relative);
            // A clip still on its way (in a package the host fetches in the
            // background) is known already: it plays once it is there.
            if (FileExists(file) || packages_.Expects(relative)) {
                auto c = std::make_shared<AudioClip>();
                c->path = std::string(path);
                c->file = std::move(file);
                c->assetFile = std::move(relative);
                return c;
            }
        }
        return NotLoaded("Audio clip", path, "no .ogg or .wav file");
    });
}

FontRef Resources::LoadFont(std::string_view path) {
    return Cached(fonts_, path, [&]() -> FontRef {
        std::string problem;
        std::string file = Resolve(path, ".ttf", &problem);
        if (!problem.empty()) return NotLoaded("Font", path, problem);
        if (!FileExists(file)) return NotLoaded("Font", path, file + " is missing");
        auto f = std::make_shared<Font>();
        f->path = std::string(path);
        f->file = file;
        return f;
    });
}

namespace {
// A resource reference in data: a path loaded through the engine's
// resources, or null for none.
template <class Ref>
void ReadResource(DataView j, Ref& out, LoadContext& ctx, std::string_view where, const char* what,
                  Ref (Resources::*load)(std::string_view)) {
    if (j.IsNull()) out = nullptr;
    else if (j.IsString()) out = (ctx.engine->resources().*load)(j.String());
    else detail::WarnType(ctx, where, what, j);
}
}  // namespace

void FieldCodec<SpriteRef>::Read(DataView j, SpriteRef& out, LoadContext& ctx, std::string_view where) {
    ReadResource(j, out, ctx, where, "a sprite path", &Resources::LoadSprite);
}

void FieldCodec<AudioClipRef>::Read(DataView j, AudioClipRef& out, LoadContext& ctx, std::string_view where) {
    ReadResource(j, out, ctx, where, "a clip path", &Resources::LoadClip);
}

void FieldCodec<FontRef>::Read(DataView j, FontRef& out, LoadContext& ctx, std::string_view where) {
    ReadResource(j, out, ctx, where, "a font path", &Resources::LoadFont);
}

AssetUse ListAssetUse(const std::string& assetsDir, const std::vector<std::string>& codePaths) {
    static const std::set<std::string> kMedia = {".png", ".webp", ".ogg", ".wav", ".ttf"};
    const fs::path root(assetsDir);
    std::set<std::string> media;
    std::vector<fs::path> documents;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto& e = *it;
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (kMedia.count(ext)) media.insert(e.path().lexically_relative(root).generic_string());
        else if (ext == ".json") documents.push_back(e.path());
    }
    if (ec) LogWarning("ListAssetUse: cannot list " + assetsDir + ": " + ec.message());

    AliasMap aliases;
    const std::string resourcesFile = (root / "resources.json").string();
    if (auto doc = ReadJsonFile(resourcesFile); doc && doc.value->is_object() && doc.value->contains("aliases") &&
                                                (*doc.value)["aliases"].is_object())
        aliases = ReadAliases((*doc.value)["aliases"], resourcesFile);
    std::set<std::string> used;
    auto mark = [&](const std::string& path) {
        const std::string file = ApplyAliases(aliases, path);
        if (media.count(file)) used.insert(file);
        for (const auto& ext : kMedia)
            if (media.count(file + ext)) used.insert(file + ext);
    };
    // Every string of a document may be a resource path; those that name no
    // media file are simply not found.
    std::vector<const nlohmann::json*> stack;
    for (const auto& file : documents) {
        auto doc = ReadJsonFile(file.string());
        if (!doc) {
            LogWarning("ListAssetUse: " + doc.error);
            continue;
        }
        stack.push_back(&*doc.value);
        while (!stack.empty()) {
            const nlohmann::json* j = stack.back();
            stack.pop_back();
            if (j->is_string()) mark(j->get<std::string>());
            else if (j->is_structured())
                for (const auto& child : *j) stack.push_back(&child);
        }
    }
    for (const auto& p : codePaths) mark(p);
    mark(kDefaultFontPath);

    AssetUse result;
    for (const auto& m : media) (used.count(m) ? result.used : result.unused).push_back(m);
    return result;
}

}  // namespace tidy
