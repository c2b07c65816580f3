#include "tidy/resources.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tidy/engine.h"
#include "tidy/log.h"

namespace tidy {

namespace fs = std::filesystem;

FileResult<std::string> ReadTextFile(const std::string& path) {
    FileResult<std::string> r;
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
    } catch (const nlohmann::json::parse_error& e) {
        r.error = path + ": malformed JSON: " + e.what();
    }
    return r;
}

namespace {
// Width and height from a PNG's header, without decoding it.
bool PngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (b[i] != sig[i]) return false;
    auto be32 = [&](int o) {
        return static_cast<int>((std::uint32_t(b[o]) << 24) | (std::uint32_t(b[o + 1]) << 16) | (std::uint32_t(b[o + 2]) << 8) |
                                std::uint32_t(b[o + 3]));
    };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0;
}

using AliasMap = std::map<std::string, std::string, std::less<>>;

AliasMap ReadAliases(const nlohmann::json& resourcesDoc) {
    AliasMap aliases;
    const auto& j = resourcesDoc;
    if (j.contains("aliases") && j["aliases"].is_object())
        for (auto it = j["aliases"].begin(); it != j["aliases"].end(); ++it)
            if (it.value().is_string()) aliases[it.key()] = it.value().get<std::string>();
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

Resources::Resources(Engine& engine) : engine_(engine), assetsDir_(engine.config().assetsDir) {
    auto doc = ReadJsonFile(FilePath("resources.json"));
    if (!doc) return;  // optional
    const auto& j = *doc.value;
    aliases_ = ReadAliases(j);
    if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_object())
        for (auto it = j["pixelsPerUnit"].begin(); it != j["pixelsPerUnit"].end(); ++it)
            if (it.value().is_number()) ppuByPrefix_[it.key()] = it.value().get<float>();
}

Resources::~Resources() = default;

std::string Resources::FilePath(std::string_view relative) const {
    return (fs::path(assetsDir_) / fs::path(std::string(relative))).string();
}

std::string Resources::Resolve(std::string_view path, std::string_view ext) const {
    std::string p = ApplyAliases(aliases_, std::string(path));
    if (fs::path(p).has_extension() && !ext.empty() && fs::path(p).extension() == ext) return FilePath(p);
    return FilePath(p + std::string(ext));
}

bool Resources::TemplateExists(std::string_view path) const { return fs::exists(Resolve(path, ".json")); }

const nlohmann::json* Resources::LoadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second ? &*it->second : nullptr;
    std::string file = Resolve(path, ".json");
    auto doc = ReadJsonFile(file);
    auto& slot = templates_[std::string(path)];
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

SpriteRef Resources::LoadSprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::string file = Resolve(path, ".png");
    int w = 0, h = 0;
    SpriteRef ref;
    if (!PngSize(file, w, h)) {
        LogError("Sprite \"" + std::string(path) + "\" could not be loaded: " + file + " is missing or not a PNG");
    } else {
        auto s = std::make_shared<Sprite>();
        s->path = std::string(path);
        s->file = file;
        s->widthPx = w;
        s->heightPx = h;
        s->pixelsPerUnit = PixelsPerUnitFor(path);
        ref = s;
    }
    sprites_[std::string(path)] = ref;
    return ref;
}

AudioClipRef Resources::LoadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    AudioClipRef ref;
    for (const char* ext : {".ogg", ".wav"}) {
        std::string file = Resolve(path, ext);
        if (fs::exists(file)) {
            auto c = std::make_shared<AudioClip>();
            c->path = std::string(path);
            c->file = file;
            ref = c;
            break;
        }
    }
    if (!ref) LogError("Audio clip \"" + std::string(path) + "\" could not be loaded: no .ogg or .wav file");
    clips_[std::string(path)] = ref;
    return ref;
}

FontRef Resources::LoadFont(std::string_view path) {
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second;
    FontRef ref;
    std::string file = Resolve(path, ".ttf");
    if (fs::exists(file)) {
        auto f = std::make_shared<Font>();
        f->path = std::string(path);
        f->file = file;
        ref = f;
    } else {
        LogError("Font \"" + std::string(path) + "\" could not be loaded: " + file + " is missing");
    }
    fonts_[std::string(path)] = ref;
    return ref;
}

namespace {
// A resource reference in data: a path loaded through the engine's
// resources, or null for none.
template <class Ref>
void ReadResource(const nlohmann::json& j, Ref& out, LoadContext& ctx, std::string_view where, const char* what,
                  Ref (Resources::*load)(std::string_view)) {
    if (j.is_null()) out = nullptr;
    else if (j.is_string()) out = (ctx.engine->resources().*load)(j.get<std::string>());
    else detail::WarnType(ctx, where, what, j);
}
}  // namespace

void FieldCodec<SpriteRef>::Read(const nlohmann::json& j, SpriteRef& out, LoadContext& ctx, std::string_view where) {
    ReadResource(j, out, ctx, where, "a sprite path", &Resources::LoadSprite);
}

void FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx, std::string_view where) {
    ReadResource(j, out, ctx, where, "a clip path", &Resources::LoadClip);
}

void FieldCodec<FontRef>::Read(const nlohmann::json& j, FontRef& out, LoadContext& ctx, std::string_view where) {
    ReadResource(j, out, ctx, where, "a font path", &Resources::LoadFont);
}

AssetUse ListAssetUse(const std::string& assetsDir, const std::vector<std::string>& codePaths) {
    static const std::set<std::string> kMedia = {".png", ".ogg", ".wav", ".ttf"};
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
    if (auto doc = ReadJsonFile((root / "resources.json").string())) aliases = ReadAliases(*doc.value);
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
