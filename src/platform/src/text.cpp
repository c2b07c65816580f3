#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tidy/engine.h"
#include "tidy/ui.h"

namespace tidy {

namespace {

constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The file a text draws with: its own font, else the game's default font,
// else the system's DejaVu Sans.
std::string FontFileFor(Engine& engine, const FontRef& font) {
    if (font && !font->file.empty()) return font->file;
    std::string def = engine.resources().FilePath(std::string(kDefaultFontPath) + ".ttf");
    std::error_code ec;
    if (std::filesystem::exists(def, ec)) return def;
    return kFallbackFontFile;
}

// Glyph pixel size of fontSize canvas units shown at pxPerUnit, scaled.
int GlyphPx(float fontSize, float pxPerUnit, float scale) {
    return std::max(1, static_cast<int>(std::lround(fontSize * pxPerUnit * scale)));
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }

int WidthPx(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? w : 0;
}

// The lines of one paragraph filled word by word up to widthPx (a word wider
// than that stands alone on its line).
std::vector<std::string> FillLines(TTF_Font* f, const std::vector<std::string>& words, int widthPx) {
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        if (!lines.empty() && WidthPx(f, lines.back() + " " + word) <= widthPx) lines.back() += " " + word;
        else lines.push_back(word);
    }
    return lines;
}

// The text with its line breaks placed so that each paragraph keeps the
// number of lines it has at wrapPx while its lines are as even as they can
// be: the narrowest width that needs no extra line, found by bisection. A
// short last line ("one word alone") reads as a mistake.
std::string BalanceLines(TTF_Font* f, const std::string& text, int wrapPx) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::vector<std::string> words;
        for (std::size_t a = start; a < end;) {
            const std::size_t b = std::min(text.find(' ', a), end);
            if (b > a) words.push_back(text.substr(a, b - a));
            a = b + 1;
        }
        int widest = 1;
        for (const std::string& w : words) widest = std::max(widest, WidthPx(f, w));
        std::vector<std::string> lines = FillLines(f, words, wrapPx);
        if (lines.size() > 1 && widest <= wrapPx) {
            int lo = widest, hi = wrapPx;  // hi always fits in as many lines
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (FillLines(f, words, mid).size() <= lines.size()) hi = mid;
                else lo = mid + 1;
            }
            lines = FillLines(f, words, hi);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
        if (end >= text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

// The glyphs of text wrapped at wrapPx, aligned by column (0 left, 1
// centre, 2 right), its lines balanced when asked; drawing and measuring
// both use it, so a measured text is exactly the one on screen. Null when
// SDL_ttf fails.
SDL_Surface* RenderWrapped(TTF_Font* f, const std::string& text, int wrapPx, int align, bool balanced) {
    TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                            : TTF_WRAPPED_ALIGN_RIGHT);
    // White glyphs: the colour only tints them, so colour fades cost nothing.
    const std::string laidOut = balanced ? BalanceLines(f, text, wrapPx) : text;
    return TTF_RenderUTF8_Blended_Wrapped(f, laidOut.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPx));
}
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

TypeInfo Text::Table() {
    return MakeType<Text>("Text", Base(Graphic::StaticType()), Field("text", &Text::text), Field("font", &Text::font),
                          Field("fontSize", &Text::fontSize), Field("alignment", &Text::alignment),
                          Field("balancedLines", &Text::balancedLines));
}

Text::~Text() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void Text::ApplyTextLookup() {
    const std::uint64_t version = engine().textLookupVersion();
    if (version == 0 || (text == shown_ && version == lookupVersion_)) return;
    if (text != shown_) given_ = text;  // the scene or the code gave a new text
    text = engine().LookUpText(given_);
    shown_ = text;
    lookupVersion_ = version;
}

int Text::RasterSizePx(const View& view) const {
    // Glyphs at the size they show on screen, so they stay sharp.
    float pxPerUnit = std::fabs(gameObject().lossyScale().y) * view.pixelsPerUnit();
    return GlyphPx(fontSize, pxPerUnit, engine().renderer().textScale());
}

bool Text::Measure(Renderer& r, Layout& out) const {
    out = {};
    // The view as the next frame draws it (the renderer's own is the last
    // drawn frame's, which a headless run without drawing never updates).
    const View view = r.CurrentView();
    Quad q;
    if (!ScreenQuad(view, q)) return false;
    out.rect = q.dst;
    out.rasterPx = RasterSizePx(view);
    if (text.empty()) return true;
    TTF_Font* f = r.FontOf(FontFileFor(engine(), font), out.rasterPx);
    if (!f) return false;
    SDL_Surface* s = RenderWrapped(f, text, std::max(1, static_cast<int>(std::lround(q.dst.w))), Column(alignment), balancedLines);
    if (!s) return false;
    out.blockWidthPx = s->w;
    out.blockHeightPx = s->h;
    SDL_FreeSurface(s);
    if (balancedLines) {
        const std::string laidOut = BalanceLines(f, text, std::max(1, static_cast<int>(std::lround(q.dst.w))));
        for (std::size_t a = 0; a <= laidOut.size();) {
            const std::size_t b = std::min(laidOut.find('\n', a), laidOut.size());
            out.lineWidthsPx.push_back(WidthPx(f, laidOut.substr(a, b - a)));
            a = b + 1;
        }
    }
    // Lines break at spaces and line ends only, so a word is never split
    // unless it alone is wider than the rectangle.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        if (end > start) {
            const std::string word = text.substr(start, end - start);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f, word.c_str(), &w, &h) == 0 && w > out.widestWordPx) {
                out.widestWordPx = w;
                out.widestWord = word;
            }
        }
        start = end + 1;
    }
    return true;
}

float Text::WrappedHeightUnits(float widthUnits) const {
    Renderer& r = engine().renderer();
    if (text.empty()) return 0;
    // A canvas unit as a root canvas shows it (the screen's height is
    // kCanvasHeightUnits),
    // without the scales of the objects above: a pop-up opening from
    // nothing measures as it will stand.
    const float pxPerUnit = r.screenSize().y / kCanvasHeightUnits;
    if (pxPerUnit <= 0) return 0;
    TTF_Font* f = r.FontOf(FontFileFor(engine(), font), GlyphPx(fontSize, pxPerUnit, r.textScale()));
    if (!f) return 0;
    const int wrapPx = std::max(1, static_cast<int>(std::lround(widthUnits * pxPerUnit)));
    SDL_Surface* s = RenderWrapped(f, text, wrapPx, Column(alignment), balancedLines);
    if (!s) return 0;
    const float h = static_cast<float>(s->h) / pxPerUnit;
    SDL_FreeSurface(s);
    return h;
}

void Text::Draw(Renderer& r, const DrawItem& item) {
    ApplyTextLookup();
    if (text.empty()) return;
    Quad q;
    if (!ScreenQuad(r.view(), q)) return;
    Color c = color;
    c.a *= item.groupAlpha;
    if (c.a <= 0) return;
    int px = RasterSizePx(r.view());
    int wrapPx = std::max(1, static_cast<int>(std::lround(q.dst.w)));
    int align = Column(alignment);
    std::string file = FontFileFor(engine(), font);
    if (!texture_ || px != builtPx_ || wrapPx != builtWrapPx_ || align != builtAlign_ || text != builtText_ ||
        file != builtFont_ || balancedLines != builtBalanced_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        texW_ = texH_ = 0;
        builtText_ = text;
        builtFont_ = file;
        builtPx_ = px;
        builtWrapPx_ = wrapPx;
        builtAlign_ = align;
        builtBalanced_ = balancedLines;
        ++rebuilds_;
        TTF_Font* f = r.FontOf(file, px);
        if (!f) return;
        SDL_Surface* s = RenderWrapped(f, text, wrapPx, align, balancedLines);
        if (!s) return;
        texture_ = r.MakeOwnTexture(s);
        texW_ = s->w;
        texH_ = s->h;
        SDL_FreeSurface(s);
    }
    if (!texture_) return;
    float w = static_cast<float>(texW_), h = static_cast<float>(texH_);
    float x = q.dst.x + (align == 0 ? 0.0f : align == 1 ? (q.dst.w - w) * 0.5f : q.dst.w - w);
    int row = Row(alignment);
    float y = q.dst.y + (row == 0 ? 0.0f : row == 1 ? (q.dst.h - h) * 0.5f : q.dst.h - h);
    // Whole pixels: glyphs drawn between pixels smear under scaling.
    x = std::round(x);
    y = std::round(y);
    Vec2 pivot{q.pivotPx.x + q.dst.x - x, q.pivotPx.y + q.dst.y - y};
    r.DrawTexture(texture_, nullptr, PixelRect{x, y, w, h}, q.angleDeg, pivot, 0, c);
}

}  // namespace tidy
