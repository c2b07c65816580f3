#pragma once
// Resource loading by path. Paths are relative to the assets folder and
// written without extension: "Prefabs/Level1/Crate" is a template
// (assets/Prefabs/Level1/Crate.json unless assets/resources.json maps it
// elsewhere), "sprites/props/Crate" a sprite (.png, else .webp), "sounds/Click" a
// clip (.ogg or .wav), "fonts/Sans-Bold" a font (.ttf).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tidy/math.h"
#include "tidy/packages.h"
#include "tidy/reflect.h"

struct SDL_Texture;
struct SDL_Surface;

namespace tidy {

class Engine;

// A picture. The pixels are read only when something draws it, so headless
// runs that never draw never decode a PNG.
struct Sprite {
    std::string path;          // resource path, as written in data
    std::string file;          // file on disk
    int widthPx = 0, heightPx = 0;
    float pixelsPerUnit = 100;  // local units = pixels / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};     // 0..1 from the bottom left
    // Filled by the renderer on first draw; owned by the renderer.
    mutable SDL_Texture* texture = nullptr;
    // Size in local units.
    Vec2 Size() const { return {static_cast<float>(widthPx) / pixelsPerUnit, static_cast<float>(heightPx) / pixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct AudioClip {
    std::string path;
    std::string file;
    std::string assetFile;  // file, relative to the assets folder
    mutable void* chunk = nullptr;  // decoded by the audio system on first play
    mutable double lengthSec = -1;  // known once decoded
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

struct Font {
    std::string path;
    std::string file;
};
using FontRef = std::shared_ptr<const Font>;

// Outcome of reading a file.
template <class T>
struct FileResult {
    std::optional<T> value;
    std::string error;  // set when value is empty
    explicit operator bool() const { return value.has_value(); }
};

// The font a text draws with when it names none.
inline constexpr const char* kDefaultFontPath = "fonts/Quicksand-Bold";

// Which pictures, clips and fonts of an assets folder are used. One is used
// when its resource path, after the aliases of resources.json, is written as
// a string in any JSON document of the folder, or given in codePaths (paths
// the code builds, e.g. "backgrounds/Level3"), or is the default font. Paths
// are relative to the assets folder, with '/', sorted.
struct AssetUse {
    std::vector<std::string> used;
    std::vector<std::string> unused;
};
AssetUse ListAssetUse(const std::string& assetsDir, const std::vector<std::string>& codePaths);

// Largest width or height of a picture; a PNG declaring more is refused
// before it is decoded.
constexpr int kMaxPictureSidePx = 8192;

// True when path names a regular file (never throws: a name too long or a
// link loop is simply not a file).
bool FileExists(const std::string& path);

// True when s is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsUtf8(std::string_view s);

// Why a path taken from data cannot name a file inside the assets folder,
// "" when it can. Such a path is relative, its parts separated by "/", none
// of them empty, "." or ".."; it holds no "\" and no control character.
// The engine refuses any other path before it touches the file system, so
// that no scene, template or room data reaches outside the assets folder.
std::string AssetPathProblem(std::string_view relative);

// Reads a whole file, or says why not.
FileResult<std::string> ReadTextFile(const std::string& path);

class Resources {
public:
    explicit Resources(Engine& engine);
    ~Resources();

    const std::string& assetsDir() const { return assetsDir_; }
    // Full file name of an asset file given relative to the assets folder;
    // "" (no file) for a path that AssetPathProblem refuses.
    std::string FilePath(std::string_view relative) const;

    bool TemplateExists(std::string_view path) const;
    // A sprite by resource path; nullptr after one log line when missing.
    SpriteRef LoadSprite(std::string_view path);
    AudioClipRef LoadClip(std::string_view path);
    FontRef LoadFont(std::string_view path);

    // Pixels per unit of sprites under a folder prefix (from
    // assets/resources.json "pixelsPerUnit": {"sprites/props/": 85.33}).
    float PixelsPerUnitFor(std::string_view spritePath) const;

    // The asset files that arrive after the start, and how far they are.
    AssetPackages& packages() { return packages_; }
    const AssetPackages& packages() const { return packages_; }
    // The file a resource path names, relative to the assets folder, after
    // the aliases, with ext unless it has it already.
    std::string Relative(std::string_view path, std::string_view ext) const;

private:
    // A resource path after the aliases of resources.json, without
    // extension; "" with *problem set for a path that would leave the
    // assets folder.
    std::string Aliased(std::string_view path, std::string* problem) const;
    // The file of a resource path, "" with *problem set for a path that
    // would leave the assets folder.
    std::string Resolve(std::string_view path, std::string_view ext, std::string* problem = nullptr) const;
    std::string assetsDir_;
    std::map<std::string, std::string, std::less<>> aliases_;
    std::map<std::string, float, std::less<>> ppuByPrefix_;
    // The parsed template documents by path (nothing for a bad one): the
    // loader's, reached through TemplateAccess.
    struct Templates;
    friend struct TemplateAccess;
    std::unique_ptr<Templates> templates_;
    std::map<std::string, SpriteRef, std::less<>> sprites_;
    std::map<std::string, AudioClipRef, std::less<>> clips_;
    std::map<std::string, FontRef, std::less<>> fonts_;
    AssetPackages packages_;
};

// Field forms: a resource path string, or null.
template <class Ref>
void WritePath(const Ref& r, DataOut out) {
    if (r) out.String(r->path);
    else out.Null();
}
template <>
struct FieldCodec<SpriteRef> {
    static void Write(const SpriteRef& s, DataOut out) { WritePath(s, out); }
    static void Read(DataView j, SpriteRef& out, LoadContext& ctx, std::string_view where);
};
template <>
struct FieldCodec<AudioClipRef> {
    static void Write(const AudioClipRef& s, DataOut out) { WritePath(s, out); }
    static void Read(DataView j, AudioClipRef& out, LoadContext& ctx, std::string_view where);
};
template <>
struct FieldCodec<FontRef> {
    static void Write(const FontRef& s, DataOut out) { WritePath(s, out); }
    static void Read(DataView j, FontRef& out, LoadContext& ctx, std::string_view where);
};

}  // namespace tidy
