#include "tidy/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/particles.h"
#include "tidy/ui.h"
#include "present_parts.h"
#include "render_turned.h"

namespace tidy {

namespace {

// Gives the window the picture at resourcePath (a PNG, without the
// extension) as its own icon; a missing or unreadable picture is said once
// and the window keeps the desktop's default.
void SetWindowIcon(SDL_Window* window, Engine& engine, const std::string& resourcePath) {
    const std::string file = engine.resources().FilePath(resourcePath + ".png");
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        LogWarning("renderer: no window icon from " + file + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;

// The pixels a rectangle touches, one more all round: SDL rounds drawn edges
// its own way.
SDL_Rect OuterPixels(const PixelRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)) - 1, y0 = static_cast<int>(std::floor(r.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(r.x + r.w)) + 1, y1 = static_cast<int>(std::ceil(r.y + r.h)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const PixelRect& r, const SDL_Rect& part) {
    return r.w > 0 && r.h > 0 && r.x < static_cast<float>(part.x + part.w) && r.x + r.w > static_cast<float>(part.x) &&
           r.y < static_cast<float>(part.y + part.h) && r.y + r.h > static_cast<float>(part.y);
}

Uint8 ToByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Depth-first pre-order search for the main camera without allocating: the
// tagged one wins, else the first seen.
void FindCamera(GameObject* obj, Camera*& first, Camera*& tagged) {
    if (tagged || !obj->activeSelf()) return;
    if (Camera* c = obj->GetComponent<Camera>(); c && c->enabled()) {
        if (!first) first = c;
        if (obj->tag() == "MainCamera") {
            tagged = c;
            return;
        }
    }
    for (GameObject* child : obj->children()) FindCamera(child, first, tagged);
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Renderer::Renderer(Engine& engine) : EngineSystem(engine) {
    items_.reserve(512);
    walk_.reserve(256);
    clips_.reserve(16);
}

Renderer::~Renderer() {
    ReleaseTextures();
    turned_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
}

void Renderer::ReleaseTextures() {
    if (turned_) turned_->Clear();
    for (CachedTexture& t : textures_) {
        if (t.sprite->texture == t.texture) t.sprite->texture = nullptr;
        SDL_DestroyTexture(t.texture);
    }
    textures_.clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    for (CachedFont& f : fonts_) TTF_CloseFont(f.font);
    fonts_.clear();
}

_TTF_Font* Renderer::FontOf(const std::string& file, int sizePx) {
    for (const CachedFont& f : fonts_)
        if (f.sizePx == sizePx && f.file == file) return f.font;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    if (std::find(failedFiles_.begin(), failedFiles_.end(), file) != failedFiles_.end()) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), sizePx);
    if (!font) {
        failedFiles_.push_back(file);
        LogError("font " + file + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_.push_back({file, sizePx, font});
    return font;
}

bool Renderer::Init() {
    if (sdlRenderer_) return true;
    if (initFailed_) return false;
#if defined(__GLIBC__)
    // Pictures are megabytes each and come and go with scenes. glibc raises
    // its mmap threshold each time such a block is freed, after which the
    // next pictures land in the heap, whose freed space is seldom returned:
    // a fixed threshold keeps every picture mapped on its own, so freeing
    // one gives its memory back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // Nearest sampling: linear filtering doubles the software renderer's cost
    // and the art is drawn close to its own size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (engine_.headless()) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, headlessW_, headlessH_, 32, SDL_PIXELFORMAT_RGB888);
        if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) {
            LogError(std::string("renderer: cannot create the headless target: ") + SDL_GetError());
            initFailed_ = true;
            return false;
        }
    } else {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("renderer: cannot start video: ") + SDL_GetError());
            initFailed_ = true;
            return false;
        }
        const EngineConfig& cfg = engine_.config();
        // Made as a window first and then switched like F11 does, so that a
        // fullscreen start also works where no window manager helps.
        fullscreen_ = false;
#ifdef __EMSCRIPTEN__
        // Sprites are drawn in order and never depth-tested; a depth buffer
        // asked for by default is one more full-canvas buffer the browser
        // clears every frame, which software WebGL pays for in pixels.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
        window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Some drivers (the dummy one) offer only the software renderer.
            if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdlRenderer_) {
            LogError(std::string("renderer: cannot open the window: ") + SDL_GetError());
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
            initFailed_ = true;
            return false;
        }
    }
    if (!engine_.headless() && engine_.config().fullscreen) ToggleFullscreen();
    presenter_ = PartPresenter::For(window_, sdlRenderer_);
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    turned_ = std::make_unique<TurnedCopies>(sdlRenderer_);
    IMG_Init(IMG_INIT_PNG);
    if (window_ && !engine_.config().windowIcon.empty()) SetWindowIcon(window_, engine_, engine_.config().windowIcon);
    if (!TTF_WasInit() && TTF_Init() != 0) LogWarning(std::string("renderer: no text: ") + TTF_GetError());
    return true;
}

Vec2 Renderer::screenSize() const {
    if (engine_.headless()) return {static_cast<float>(headlessW_), static_cast<float>(headlessH_)};
    if (sdlRenderer_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) == 0 && w > 0 && h > 0)
            return {static_cast<float>(w), static_cast<float>(h)};
    }
    return {static_cast<float>(engine_.config().width), static_cast<float>(engine_.config().height)};
}

void Renderer::SetHeadlessSize(int widthPx, int heightPx) {
    if (!engine_.headless() || widthPx <= 0 || heightPx <= 0) return;
    // Textures (sprites, texts) belong to the target they were made with.
    if (sdlRenderer_) {
        LogWarning("renderer: the headless size is fixed once the target exists");
        return;
    }
    headlessW_ = widthPx;
    headlessH_ = heightPx;
}

void Renderer::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        // Without a window manager the fullscreen request changes only SDL's
        // idea of the size: the window itself must be made as large as its
        // screen, or a picture laid out for the screen shows cropped in it.
        SDL_Rect bounds;
        if (int display = SDL_GetWindowDisplayIndex(window_); display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nobody gives the window its old size back.
    if (!fullscreen_ && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

View Renderer::CurrentView() const {
    View v;
    v.screenPx = screenSize();
    if (Camera* cam = Camera::Main(engine_)) {
        v.cameraPos = cam->gameObject().position();
        v.orthographicSize = cam->orthographicSize > 0 ? cam->orthographicSize : 5.0f;
    }
    return v;
}

int Renderer::SortingLayerOf(const std::string& name) {
    int i = engine_.SortingLayerIndex(name);
    if (i >= 0) return i;
    if (std::find(warnedLayers_.begin(), warnedLayers_.end(), name) == warnedLayers_.end()) {
        warnedLayers_.push_back(name);
        LogWarning("renderer: unknown sorting layer \"" + name + "\", drawn on Default");
    }
    int d = engine_.SortingLayerIndex("Default");
    return d >= 0 ? d : 0;
}

const std::vector<DrawItem>& Renderer::BuildDrawList() {
    items_.clear();
    clips_.clear();
    walk_.clear();
    view_ = CurrentView();
    const auto& roots = engine_.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) walk_.push_back(Walk{*it});
    int sequence = 0;
    while (!walk_.empty()) {
        Walk w = walk_.back();
        walk_.pop_back();
        GameObject* obj = w.obj;
        if (!obj->activeSelf()) continue;
        // State components first, so they apply to drawables on the same object.
        for (const auto& cp : obj->components()) {
            Component* c = cp.get();
            if (!c->enabled()) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                w.inCanvas = true;
                w.canvasLayer = SortingLayerOf(canvas->sortingLayerName);
                w.canvasOrder = canvas->sortingOrder;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                w.alpha *= group->alpha;
                w.blocks = w.blocks && group->blocksRaycasts;
            } else if (dynamic_cast<Mask*>(c)) {
                if (auto* rt = obj->GetComponent<RectTransform>()) {
                    PixelRect r = rt->ScreenRect();
                    if (w.clip >= 0) r = r.Intersect(clips_[static_cast<std::size_t>(w.clip)]);
                    clips_.push_back(r);
                    w.clip = static_cast<int>(clips_.size()) - 1;
                }
            }
        }
        for (const auto& cp : obj->components()) {
            auto* d = dynamic_cast<Drawable*>(cp.get());
            if (!d || !d->enabled()) continue;
            DrawItem item;
            const std::string* layerName = nullptr;
            if (d->OwnSortKey(layerName, item.order)) {
                item.layer = SortingLayerOf(*layerName);
            } else if (w.inCanvas) {
                item.layer = w.canvasLayer;
                item.order = w.canvasOrder;
            } else {
                continue;  // a UI graphic outside any canvas has nowhere to draw
            }
            item.sequence = sequence++;
            item.drawable = d;
            item.groupAlpha = w.alpha;
            item.clip = w.clip;
            item.raycastsBlocked = w.blocks;
            items_.push_back(item);
        }
        const auto& kids = obj->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Walk child = w;
            child.obj = *it;
            walk_.push_back(child);
        }
    }
    // The sequence makes every key unique, so the plain sort is stable here.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    return items_;
}

bool Renderer::ApplyClip(int clip) {
    if (clip == currentClip_) return currentClipOpen_;
    currentClip_ = clip;
    currentClipOpen_ = true;
    if (clip < 0 && !part_) {
        SDL_RenderSetClipRect(sdlRenderer_, nullptr);
        return true;
    }
    SDL_Rect sr = part_ ? *part_ : SDL_Rect{};
    if (clip >= 0) {
        const PixelRect& r = clips_[static_cast<std::size_t>(clip)];
        int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
        const SDL_Rect mask{x0, y0, x1 - x0, y1 - y0};
        if (!part_) sr = mask;
        else if (!SDL_IntersectRect(part_, &mask, &sr)) currentClipOpen_ = false;
    }
    if (currentClipOpen_) SDL_RenderSetClipRect(sdlRenderer_, &sr);
    return currentClipOpen_;
}

bool Renderer::Prepare() {
    if (!sdlRenderer_ && !Init()) return false;
    LayoutUI(engine_);
    BuildDrawList();
    background_ = BackgroundColor();
    return true;
}

Color Renderer::BackgroundColor() const {
    Camera* cam = Camera::Main(engine_);
    return cam ? cam->backgroundColor : Color{0, 0, 0, 1};
}

void Renderer::DrawList() {
    const Color& bg = background_;
    // A mask with nothing left on screen hides all under it.
    auto hidden = [this](const DrawItem& item) {
        if (item.clip < 0) return false;
        const PixelRect& c = clips_[static_cast<std::size_t>(item.clip)];
        return c.w <= 0 || c.h <= 0;
    };
    if (fingerprinting_) {
        // Each item's draw calls are folded on their own, with its clip and
        // the screen rectangle they cover, so that a frame can be compared
        // with the last one item by item; the frame's fingerprint folds
        // those in turn.
        Fold(bg);
        globalPrint_ = fingerprint_;
        prints_.clear();
        for (const DrawItem& item : items_) {
            ItemPrint p;
            p.drawable = item.drawable;
            if (!hidden(item)) {
                const std::uint64_t frameSoFar = fingerprint_;
                const std::uint64_t madeBefore = texturesMade_;
                fingerprint_ = kFnvBasis;
                touchedAny_ = false;
                touched_ = {};
                Fold(item.clip < 0 ? PixelRect{-1, -1, -1, -1} : clips_[static_cast<std::size_t>(item.clip)]);
                item.drawable->Draw(*this, item);
                p.print = fingerprint_;
                p.madeTexture = texturesMade_ != madeBefore;
                p.bounds = item.clip < 0 ? touched_ : touched_.Intersect(clips_[static_cast<std::size_t>(item.clip)]);
                fingerprint_ = frameSoFar;
            }
            Fold(p.print);
            prints_.push_back(p);
        }
        return;
    }
    currentClip_ = -2;
    ApplyClip(-1);
    SDL_SetRenderDrawColor(sdlRenderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(sdlRenderer_);
    for (const DrawItem& item : items_) {
        if (hidden(item)) continue;
        ApplyClip(item.clip);
        item.drawable->Draw(*this, item);
    }
    ApplyClip(-1);
}

void Renderer::DrawPart(const SDL_Rect& part) {
    part_ = &part;
    currentClip_ = -2;
    ApplyClip(-1);
    // SDL_RenderClear would clear the whole target, clip or not.
    const Color& bg = background_;
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdlRenderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderFillRect(sdlRenderer_, &part);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = items_[i];
        if (!Overlaps(prints_[i].bounds, part)) continue;  // also a hidden one: no bounds
        if (ApplyClip(item.clip)) item.drawable->Draw(*this, item);
    }
    part_ = nullptr;
    currentClip_ = -2;
    ApplyClip(-1);
}

void Renderer::Touch(const PixelRect& r) {
    if (!(r.w > 0 && r.h > 0) || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) ||
        !std::isfinite(r.h))
        return;
    if (!touchedAny_) {
        touched_ = r;
        touchedAny_ = true;
        return;
    }
    const float x0 = std::min(touched_.x, r.x), y0 = std::min(touched_.y, r.y);
    const float x1 = std::max(touched_.x + touched_.w, r.x + r.w), y1 = std::max(touched_.y + touched_.h, r.y + r.h);
    touched_ = {x0, y0, x1 - x0, y1 - y0};
}

bool Renderer::FindChangedParts() {
    parts_.clear();
    if (!partialRedraws() || !drawnFingerprintValid_ || globalPrint_ != drawnGlobalPrint_ || releaseAfterNextFrame_ ||
        prints_.size() != drawnPrints_.size())
        return false;
    const Vec2 screen = screenSize();
    const SDL_Rect whole{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
    auto add = [&](const PixelRect& r) {
        if (!(r.w > 0 && r.h > 0)) return;
        SDL_Rect part = OuterPixels(r);
        if (!SDL_IntersectRect(&part, &whole, &part)) return;
        // Parts that overlap or touch become one, so no pixel is drawn twice.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t k = 0; k < parts_.size(); ++k) {
                const SDL_Rect& o = parts_[k];
                if (part.x <= o.x + o.w && o.x <= part.x + part.w && part.y <= o.y + o.h && o.y <= part.y + part.h) {
                    SDL_UnionRect(&part, &o, &part);
                    parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(k));
                    merged = true;
                    break;
                }
            }
        }
        parts_.push_back(part);
    };
    for (std::size_t i = 0; i < prints_.size(); ++i) {
        const ItemPrint& now = prints_[i];
        const ItemPrint& then = drawnPrints_[i];
        if (now.drawable != then.drawable) return false;  // added, removed or moved in the order
        if (now.print == then.print && !now.madeTexture) continue;
        add(then.bounds);
        add(now.bounds);
    }
    // Many parts, or most of the screen: one whole frame costs less.
    constexpr std::size_t kMaxParts = 8;
    std::int64_t area = 0;
    for (const SDL_Rect& p : parts_) area += static_cast<std::int64_t>(p.w) * p.h;
    return parts_.size() <= kMaxParts && area * 2 < static_cast<std::int64_t>(whole.w) * whole.h;
}

void Renderer::Render() {
    if (!Prepare()) return;
    ++frame_;
    DrawList();
    drawnWhole_ = true;
    drawnFingerprintValid_ = false;  // drawn without one
    if (turned_) turned_->EndFrame(frame_);
    if (releaseAfterNextFrame_) {
        releaseAfterNextFrame_ = false;
        ReleaseTexturesNotDrawnSince(frame_);
    }
}

bool Renderer::RenderIfChanged() {
    if (!Prepare()) return false;
    // The fingerprint pass draws nothing, so it marks the pictures it meets
    // as drawn in the last frame drawn, which drew the same ones if it
    // turns out unchanged.
    const std::uint64_t madeBefore = texturesMade_;
    fingerprinting_ = true;
    fingerprint_ = kFnvBasis;
    Fold(view_);
    Fold(blendEverything_);
    Fold(textScale_);
    DrawList();
    fingerprinting_ = false;
    const bool same = drawnFingerprintValid_ && fingerprint_ == drawnFingerprint_ && texturesMade_ == madeBefore &&
                      !releaseAfterNextFrame_;
    if (same) {
        ++framesUnchanged_;
        return false;
    }
    const std::uint64_t print = fingerprint_;
    // A texture made outside the draw calls (before this frame's) leaves no
    // trace in any item's fingerprint.
    drawnWhole_ = texturesMadeAtDraw_ != madeBefore || !FindChangedParts();
    ++frame_;
    if (drawnWhole_) {
        DrawList();
    } else {
        // The pictures outside the parts keep the frame they were last
        // drawn in; only a release after a scene change asks, and that
        // frame is drawn whole.
        for (const SDL_Rect& part : parts_) DrawPart(part);
        ++framesInParts_;
    }
    if (turned_) turned_->EndFrame(frame_);
    if (releaseAfterNextFrame_) {
        releaseAfterNextFrame_ = false;
        ReleaseTexturesNotDrawnSince(frame_);
    }
    drawnFingerprint_ = print;
    drawnFingerprintValid_ = true;
    drawnGlobalPrint_ = globalPrint_;
    drawnPrints_.swap(prints_);
    texturesMadeAtDraw_ = texturesMade_;
    return true;
}

void Renderer::SetPartialRedraws(bool on) {
    if (on == partialRedraws_) return;
    partialRedraws_ = on;
    drawnFingerprintValid_ = false;  // a swap may leave the back buffer anything
}

void Renderer::Fold(const void* bytes, std::size_t n) {
    // FNV-1a over the bytes of each argument.
    const auto* b = static_cast<const unsigned char*>(bytes);
    std::uint64_t h = fingerprint_;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    fingerprint_ = h;
}

void Renderer::SceneLeft() {
    // Full-screen pictures go at once, so that the next scene's do not pile
    // on top of them; small ones (shared buttons, icons) wait for the next
    // frame to tell whether they are still drawn.
    ReleaseTextures(frame_ + 1, kLargeTextureBytes);
    releaseAfterNextFrame_ = true;
}

void Renderer::ReleaseTexturesNotDrawnSince(std::int64_t frame) { ReleaseTextures(frame, 0); }

void Renderer::ReleaseTextures(std::int64_t notDrawnSince, std::size_t minBytes) {
    std::erase_if(textures_, [=, this](CachedTexture& t) {
        if (t.lastDrawnFrame >= notDrawnSince || t.bytes < minBytes) return false;
        if (t.sprite->texture == t.texture) t.sprite->texture = nullptr;
        if (turned_) turned_->Forget(t.texture);
        SDL_DestroyTexture(t.texture);
        return true;
    });
}

void Renderer::SetKeepTurnedCopies(bool on) {
    keepTurnedCopies_ = on;
    if (!on && turned_) turned_->Clear();
}

void Renderer::SetTextScale(float scale) {
    assert(std::isfinite(scale) && scale > 0 && "a text scale is a positive factor");
    if (!std::isfinite(scale) || scale <= 0) return;
    textScale_ = scale;
}

float Renderer::PixelsPerDp() const {
    if (engine_.headless() || !window_) return 1;
    // SDL keeps the window's size in logical points (CSS pixels in the
    // browser) and the output in drawn pixels.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Vec2 px = screenSize();
    return w > 0 && px.x > 0 ? px.x / static_cast<float>(w) : 1;
}

std::size_t Renderer::turnedCopyCount() const { return turned_ ? turned_->count() : 0; }
std::size_t Renderer::turnedCopyBytes() const { return turned_ ? turned_->bytes() : 0; }

std::size_t Renderer::textureBytes() const {
    std::size_t n = 0;
    for (const CachedTexture& t : textures_) n += t.bytes;
    return n;
}

void Renderer::Present() {
    if (!window_ || !sdlRenderer_) return;
    // GL's back buffer takes a new window size at a swap: frames are swapped
    // while the size changes, and until a frame of the same size follows;
    // a swap leaves the back buffer holding anything, so the next frame is
    // drawn whole. So is the one after a refused copy.
    const Vec2 size = screenSize();
    const bool sizeKept = size == shownSize_;
    shownSize_ = size;
    if (!partialRedraws() || !sizeKept || presenter_->TakeRefusal()) {
        SDL_RenderPresent(sdlRenderer_);
        if (partialRedraws()) drawnFingerprintValid_ = false;
        return;
    }
    if (!drawnWhole_) {
        presenter_->Show(sdlRenderer_, parts_.data(), static_cast<int>(parts_.size()));
        return;
    }
    const SDL_Rect whole{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    presenter_->Show(sdlRenderer_, &whole, 1);
}

std::vector<std::uint8_t> Renderer::ReadPixels() {
    std::vector<std::uint8_t> out;
    if (!sdlRenderer_) return out;
    Vec2 s = screenSize();
    int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB24, out.data(), w * 3) != 0) {
        LogError(std::string("renderer: cannot read pixels: ") + SDL_GetError());
        out.clear();
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!sdlRenderer_) {
        LogError("screenshot " + path + ": nothing rendered");
        return false;
    }
    Vec2 s = screenSize();
    int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    bool ok = shot && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) LogError("screenshot " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

namespace {

// True when every pixel of the surface is fully opaque. Decided once per
// picture at load, so drawing it later costs nothing to ask.
bool AllPixelsOpaque(SDL_Surface* s) {
    if (SDL_HasColorKey(s)) return false;
    const SDL_PixelFormat* f = s->format;
    if (f->palette) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels);
        if (f->BitsPerPixel != 8) return false;  // rare packed palettes: treat as translucent
        for (int y = 0; y < s->h; ++y, row += s->pitch)
            for (int x = 0; x < s->w; ++x)
                if (f->palette->colors[row[x]].a != 255) return false;
        return true;
    }
    if (f->Amask == 0) return true;
    if (f->BytesPerPixel != 4) return false;
    const Uint8* row = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y, row += s->pitch) {
        const Uint32* px = reinterpret_cast<const Uint32*>(row);
        for (int x = 0; x < s->w; ++x)
            if ((px[x] & f->Amask) != f->Amask) return false;
    }
    return true;
}

bool HasAlphaChannel(SDL_Texture* tex) {
    Uint32 format = 0;
    return SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 || SDL_ISPIXELFORMAT_ALPHA(format);
}

}  // namespace

SDL_Texture* Renderer::LoadTexture(const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return nullptr;
    // An opaque picture becomes a texture without an alpha channel, which
    // is what marks it for drawing without blending (see ApplyBlend). The
    // file's pixels are converted here, and the file's copy freed, before
    // the texture is made: left to SDL, the file's pixels, a converted copy
    // and the texture would all be held at once.
    const bool opaque = AllPixelsOpaque(s);
    Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    // A 32-bit picture with alpha (what PNG decoding gives) is taken as it is.
    if (!opaque && s->format->BytesPerPixel == 4 && s->format->Amask && !s->format->palette) format = s->format->format;
    if (s->format->format != format) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0)) {
            SDL_FreeSurface(s);
            s = converted;
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdlRenderer_, s);
    SDL_FreeSurface(s);
    return tex;
}

SDL_Texture* Renderer::TextureOf(const SpriteRef& ref) {
    if (!ref) return nullptr;
    const Sprite& sprite = *ref;
    if (sprite.texture) {
        MarkUsed(sprite.texture);
        return sprite.texture;
    }
    if (!sdlRenderer_) return nullptr;
    if (std::find(failedFiles_.begin(), failedFiles_.end(), sprite.file) != failedFiles_.end()) return nullptr;
    SDL_Texture* tex = LoadTexture(sprite.file);
    if (!tex) {
        failedFiles_.push_back(sprite.file);
        LogError("sprite " + sprite.path + ": cannot read " + sprite.file + ": " + IMG_GetError());
        return nullptr;
    }
    sprite.texture = tex;
    ++texturesMade_;
    // Marks the texture as one of the renderer's pictures, whose turned
    // copies may be kept: they are forgotten when the picture is freed.
    SDL_SetTextureUserData(tex, this);
    textures_.push_back({ref, tex, frame_, static_cast<std::size_t>(sprite.widthPx) * static_cast<std::size_t>(sprite.heightPx) * 4});
    return tex;
}

void Renderer::MarkUsed(SDL_Texture* tex) {
    // Most draws of a frame repeat the last few textures; search from the back.
    for (auto it = textures_.rbegin(); it != textures_.rend(); ++it)
        if (it->texture == tex) {
            it->lastDrawnFrame = frame_;
            return;
        }
}

void Renderer::ApplyBlend(SDL_Texture* tex, Uint8 alpha) {
    bool blend = blendEverything_ || alpha < 255 || HasAlphaChannel(tex);
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

SDL_Texture* Renderer::WhiteTexture() {
    if (white_ || !sdlRenderer_) return white_;
    // Not 1x1: the software renderer maps a clipped destination back to
    // whole source pixels, and a single pixel scaled up and clipped by a
    // mask rounds away to nothing.
    constexpr int kSide = 32;
    // Without an alpha channel: an opaque flat colour is copied, not blended.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    white_ = SDL_CreateTextureFromSurface(sdlRenderer_, s);
    SDL_FreeSurface(s);
    return white_;
}

SDL_Texture* Renderer::MakeOwnTexture(SDL_Surface* pixels) {
    ++texturesMade_;
    if (!sdlRenderer_ || !pixels) return nullptr;
    return SDL_CreateTextureFromSurface(sdlRenderer_, pixels);
}

void Renderer::DrawTexture(SDL_Texture* tex, const int* srcXYWH, const PixelRect& dst, float angleDeg, Vec2 pivotPx,
                           int flip, Color color) {
    if (!tex || color.a <= 0.0f) return;
    // SDL's software renderer crashes turning a picture by an angle that is
    // not a number, and a place or size that is not one has no pixels.
    if (!std::isfinite(angleDeg) || !std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) ||
        !std::isfinite(dst.h) || !std::isfinite(pivotPx.x) || !std::isfinite(pivotPx.y)) {
        if (!warnedNonFinite_) {
            warnedNonFinite_ = true;
            LogWarning("renderer: a picture whose place, size or angle is not a number is not drawn (said once)");
        }
        return;
    }
    if (fingerprinting_) {
        Fold(tex);
        if (srcXYWH) Fold(srcXYWH, 4 * sizeof(int));
        Fold(dst);
        Fold(angleDeg);
        Fold(pivotPx);
        Fold(flip);
        Fold(color);
        if (angleDeg == 0.0f) {
            Touch(dst);
        } else {
            // Turned about the pivot, the rectangle stays within the circle
            // through its farthest corner.
            const float dx = std::max(pivotPx.x, dst.w - pivotPx.x), dy = std::max(pivotPx.y, dst.h - pivotPx.y);
            const float r = std::sqrt(dx * dx + dy * dy);
            Touch({dst.x + pivotPx.x - r, dst.y + pivotPx.y - r, 2 * r, 2 * r});
        }
        return;
    }
    Uint8 alpha = ToByte(color.a);
    SDL_SetTextureColorMod(tex, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(tex, alpha);
    ApplyBlend(tex, alpha);
    SDL_Rect src;
    if (srcXYWH) src = {srcXYWH[0], srcXYWH[1], srcXYWH[2], srcXYWH[3]};
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    if (angleDeg == 0.0f && flip == 0) {
        SDL_RenderCopyF(sdlRenderer_, tex, srcXYWH ? &src : nullptr, &d);
        return;
    }
    SDL_FPoint center{pivotPx.x, pivotPx.y};
    if (turned_ && keepTurnedCopies_ && SDL_GetTextureUserData(tex) == this &&
        turned_->Draw(tex, srcXYWH ? &src : nullptr, d, angleDeg, center, static_cast<SDL_RendererFlip>(flip),
                      SDL_Color{ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha}, frame_))
        return;
    SDL_RenderCopyExF(sdlRenderer_, tex, srcXYWH ? &src : nullptr, &d, angleDeg, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::FillRect(const PixelRect& dst, Color color) {
    Uint8 alpha = ToByte(color.a);
    if (alpha == 0) return;
    if (fingerprinting_) {
        Fold(dst);
        Fold(color);
        Touch(dst);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer_, alpha < 255 || blendEverything_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdlRenderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderFillRectF(sdlRenderer_, &d);
}

void Renderer::DrawGeometry(SDL_Texture* tex, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, std::uint8_t alpha) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (fingerprinting_) {
        Fold(tex);
        Fold(vertices, sizeof(SDL_Vertex) * static_cast<std::size_t>(vertexCount));
        Fold(indices, sizeof(int) * static_cast<std::size_t>(indexCount));
        Fold(alpha);
        float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
        for (int i = 1; i < vertexCount; ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            x1 = std::max(x1, vertices[i].position.x);
            y1 = std::max(y1, vertices[i].position.y);
        }
        Touch({x0, y0, x1 - x0, y1 - y0});
        return;
    }
    ApplyBlend(tex, alpha);
    SDL_RenderGeometry(sdlRenderer_, tex, vertices, vertexCount, indices, indexCount);
}

// ------------------------------------------------------------ camera

TypeInfo Camera::Table() {
    return MakeType<Camera>("Camera", Field("orthographicSize", &Camera::orthographicSize),
                            Field("backgroundColor", &Camera::backgroundColor));
}

Camera* Camera::Main(const Engine& engine) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (GameObject* root : engine.roots()) {
        FindCamera(root, first, tagged);
        if (tagged) return tagged;
    }
    return first;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 size = engine().renderer().screenSize();
    float aspect = size.x / size.y;
    Vec3 c = gameObject().position();
    float x = (screen.x / size.x - 0.5f) * 2.0f * orthographicSize * aspect;
    float y = (0.5f - screen.y / size.y) * 2.0f * orthographicSize;
    return {c.x + x, c.y + y, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 size = engine().renderer().screenSize();
    float aspect = size.x / size.y;
    Vec3 c = gameObject().position();
    float sx = ((world.x - c.x) / (2.0f * orthographicSize * aspect) + 0.5f) * size.x;
    float sy = (0.5f - (world.y - c.y) / (2.0f * orthographicSize)) * size.y;
    return {sx, sy, world.z - c.z};
}

bool SortKeyOf(const GameObject& obj, int& layerIndex, int& order) {
    const SpriteRenderer* sr = obj.GetComponent<SpriteRenderer>();
    if (!sr) return false;
    layerIndex = obj.engine().renderer().SortingLayerOf(sr->sortingLayerName);
    order = sr->sortingOrder;
    return true;
}

}  // namespace tidy
