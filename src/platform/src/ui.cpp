#include "tidy/ui.h"

#include "internal/json.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "tidy/button.h"
#include "tidy/engine.h"
#include "tidy/input.h"
#include "tidy/log.h"

namespace tidy {

namespace {

Canvas* RootCanvasOn(const GameObject& obj) {
    Canvas* c = obj.GetComponent<Canvas>();
    return c && c->isRoot() ? c : nullptr;
}

GridLayoutGroup* GridOn(const GameObject& obj) {
    GridLayoutGroup* g = obj.GetComponent<GridLayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

// Lays out the children of obj and everything below them. Inactive objects
// are laid out too, so positions read while they are hidden are right.
void LayoutBelow(GameObject& obj) {
    if (GridLayoutGroup* g = GridOn(obj)) g->LayoutChildren();
    for (GameObject* child : obj.children()) {
        if (RectTransform* rt = child->GetComponent<RectTransform>()) rt->LayoutSelf();
        LayoutBelow(*child);
    }
}

// Ancestors first, so each sees its parent's final rectangle.
void LayoutChain(GameObject& obj) {
    if (GameObject* p = obj.parent()) {
        LayoutChain(*p);
        if (GridLayoutGroup* g = GridOn(*p)) g->LayoutChildren();
    }
    if (Canvas* c = RootCanvasOn(obj)) c->Place();
    if (RectTransform* rt = obj.GetComponent<RectTransform>()) rt->LayoutSelf();
}

void LayoutCanvases(GameObject& obj) {
    if (Canvas* c = RootCanvasOn(obj)) {
        c->Place();
        LayoutBelow(obj);
        return;
    }
    for (GameObject* child : obj.children()) LayoutCanvases(*child);
}

Vec2 ScreenToWorld(const View& v, Vec2 s) {
    float ppu = v.pixelsPerUnit();
    return {(s.x - v.screenPx.x * 0.5f) / ppu + v.cameraPos.x, (v.screenPx.y * 0.5f - s.y) / ppu + v.cameraPos.y};
}

}  // namespace

// ------------------------------------------------------------ canvas

TypeInfo Canvas::Table() {
    return MakeType<Canvas>(
        "Canvas", Field("sortingLayerName", &Canvas::sortingLayerName), Field("sortingOrder", &Canvas::sortingOrder),
        Field("referenceWidth", &Canvas::referenceWidth), Field("referenceHeight", &Canvas::referenceHeight));
}

Vec2 Canvas::size() const {
    Vec2 s = engine().renderer().screenSize();
    float aspect = s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
    return {kCanvasHeightUnits * aspect, kCanvasHeightUnits};
}

bool Canvas::isRoot() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Place() {
    GameObject& obj = gameObject();
    Vec3 at = obj.position();
    float orthoSize = 5;
    if (Camera* cam = Camera::Main(engine())) {
        Vec3 c = cam->gameObject().position();
        at = {c.x, c.y, at.z};
        orthoSize = cam->orthographicSize;
    } else {
        at = {0, 0, at.z};
    }
    // The canvas spans the camera's view height.
    float s = 2.0f * orthoSize / kCanvasHeightUnits;
    obj.SetLocalScale({s, s, s});
    obj.SetPosition(at);
}

void Canvas::Start() {
    if (isRoot()) {
        Place();
        LayoutBelow(gameObject());
    }
}

void Canvas::Awake() { Start(); }

void Canvas::LateUpdate() {
    // The first root canvas of the frame checks the whole UI; the others
    // find nothing left to do.
    UIFrameState& st = engine().renderer().uiState();
    std::int64_t frame = engine().time().frameCount;
    if (st.lateLayoutFrame == frame || !isRoot()) return;
    st.lateLayoutFrame = frame;
    LayoutUI(engine());
}

void LayoutUI(Engine& engine) {
    Renderer& r = engine.renderer();
    UIFrameState& st = r.uiState();
    const View view = r.CurrentView();
    const bool everything = !st.laidOut || st.structureSeen != engine.structureVersion() || !(view == st.viewSeen);
    // A few rectangles that changed on their own (a glow following a
    // dragged item) are laid out with what hangs below them; the rest of
    // the UI cannot have moved.
    constexpr std::size_t kFewChanged = 8;
    RectTransform* changed[kFewChanged];
    std::size_t nChanged = 0;
    bool many = false;
    if (!everything)
        for (RectTransform* rt : st.rects)
            if (rt->InputsChanged()) {
                if (nChanged == kFewChanged) {
                    many = true;
                    break;
                }
                changed[nChanged++] = rt;
            }
    if (!everything && !many && nChanged == 0) return;
    if (everything || many) {
        for (GameObject* root : engine.roots()) LayoutCanvases(*root);
    } else {
        for (std::size_t i = 0; i < nChanged; ++i) {
            GameObject& obj = changed[i]->gameObject();
            if (GameObject* p = obj.parent())
                if (GridLayoutGroup* g = GridOn(*p)) g->LayoutChildren();
            changed[i]->LayoutSelf();
            LayoutBelow(obj);
            if (std::find(st.movedSinceTargets.begin(), st.movedSinceTargets.end(), &obj) == st.movedSinceTargets.end()) {
                if (st.movedSinceTargets.size() < 4 * kFewChanged) st.movedSinceTargets.push_back(&obj);
                else st.tooManyMoved = true;
            }
        }
    }
    for (RectTransform* rt : st.rects) rt->TakeSnapshot();
    st.laidOut = true;
    st.structureSeen = engine.structureVersion();
    st.viewSeen = view;
    if (everything || many) ++st.generation;
}

// ------------------------------------------------------------ rect transform

TypeInfo RectTransform::Table() {
    return MakeType<RectTransform>(
        "RectTransform", Field("anchorMin", &RectTransform::anchorMin), Field("anchorMax", &RectTransform::anchorMax),
        Field("pivot", &RectTransform::pivot), Field("anchoredPosition", &RectTransform::anchoredPosition),
        Field("sizeDelta", &RectTransform::sizeDelta));
}

void RectTransform::Awake() {
    // A move made before the first layout counts as a move.
    writtenLocal_ = gameObject().localPosition();
    laidOut_ = true;
    auto& rects = engine().renderer().uiState().rects;
    registryIndex_ = rects.size();
    rects.push_back(this);
    registered_ = true;
}

void RectTransform::OnDestroy() {
    if (!registered_) return;
    auto& rects = engine().renderer().uiState().rects;
    rects[registryIndex_] = rects.back();
    rects[registryIndex_]->registryIndex_ = registryIndex_;
    rects.pop_back();
    registered_ = false;
}

RectTransform::Snapshot RectTransform::Inputs() const {
    const GameObject& obj = gameObject();
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, obj.localPosition(), obj.localScale(), obj.localRotation()};
}

bool RectTransform::InputsChanged() const { return !(Inputs() == snapshot_); }

void RectTransform::TakeSnapshot() { snapshot_ = Inputs(); }

Vec2 RectTransform::offsetMin() const { return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y}; }
Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 mx = offsetMax();
    sizeDelta = mx - v;
    anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y};
}
void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 mn = offsetMin();
    sizeDelta = v - mn;
    anchoredPosition = {mn.x + sizeDelta.x * pivot.x, mn.y + sizeDelta.y * pivot.y};
}

UIRect ParentRectOf(const GameObject& obj) {
    GameObject* p = obj.parent();
    if (!p) return {};
    if (Canvas* c = RootCanvasOn(*p)) return c->rect();
    if (RectTransform* rt = p->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

UIRect RectTransform::rect() const {
    if (Canvas* c = RootCanvasOn(gameObject())) return c->rect();
    UIRect pr = ParentRectOf(gameObject());
    Vec2 s{(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::LayoutSelf() {
    GameObject& obj = gameObject();
    if (!obj.parent() || RootCanvasOn(obj)) return;
    UIRect pr = ParentRectOf(obj);
    Vec2 ref{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
             pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    Vec3 local = obj.localPosition();
    // Someone moved the object through its transform since the last layout:
    // keep the move by reading it back into anchoredPosition.
    if (laidOut_ && !driven_ && (local.x != writtenLocal_.x || local.y != writtenLocal_.y))
        anchoredPosition = {local.x - ref.x, local.y - ref.y};
    driven_ = false;
    Vec3 placed{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, local.z};
    obj.SetLocalPosition(placed);
    writtenLocal_ = placed;
    laidOut_ = true;
}

void RectTransform::ForceLayout() { LayoutChain(gameObject()); }

Vec3 RectTransform::position() {
    ForceLayout();
    return gameObject().position();
}

PixelRect RectTransform::ScreenRectIn(const View& view) const {
    UIRect r = rect();
    const GameObject& obj = gameObject();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 corner : {r.min(), Vec2{r.x + r.width, r.y}, r.max(), Vec2{r.x, r.y + r.height}}) {
        Vec2 s = view.WorldToScreen(obj.TransformPoint({corner.x, corner.y, 0}));
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsIn(const View& view, Vec2 screenPx) const {
    const GameObject& obj = gameObject();
    Vec2 w = ScreenToWorld(view, screenPx);
    Vec3 local = obj.InverseTransformPoint({w.x, w.y, obj.position().z});
    UIRect r = rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

PixelRect RectTransform::ScreenRect() {
    ForceLayout();
    return ScreenRectIn(engine().renderer().CurrentView());
}

// ------------------------------------------------------------ groups, masks

TypeInfo CanvasGroup::Table() {
    return MakeType<CanvasGroup>("CanvasGroup", Field("alpha", &CanvasGroup::alpha),
                                 Field("interactable", &CanvasGroup::interactable),
                                 Field("blocksRaycasts", &CanvasGroup::blocksRaycasts));
}

TypeInfo Mask::Table() {
    return MakeType<Mask>("Mask", Field("showMaskGraphic", &Mask::showMaskGraphic));
}

// ------------------------------------------------------------ grid layout

TypeInfo GridLayoutGroup::Table() {
    return MakeType<GridLayoutGroup>(
        "GridLayoutGroup", Field("cellSize", &GridLayoutGroup::cellSize), Field("spacing", &GridLayoutGroup::spacing),
        Field("constraint", &GridLayoutGroup::constraint),
        Field("constraintCount", &GridLayoutGroup::constraintCount),
        Field("startCorner", &GridLayoutGroup::startCorner), Field("startAxis", &GridLayoutGroup::startAxis));
}

void GridLayoutGroup::LayoutChildren() {
    int n = 0;
    for (GameObject* c : gameObject().children())
        if (c->activeSelf() && c->GetComponent<RectTransform>()) ++n;
    if (n == 0) return;
    RectTransform* self = gameObject().GetComponent<RectTransform>();
    UIRect area = self ? self->rect() : UIRect{};
    Canvas* canvas = RootCanvasOn(gameObject());
    if (canvas) area = canvas->rect();
    float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    if (constraint == Constraint::fixedColumnCount) {
        cols = count;
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::fixedRowCount) {
        rows = count;
        cols = (n + rows - 1) / rows;
    } else if (startAxis == Axis::horizontal) {
        cols = stepX > 0 ? std::max(1, static_cast<int>(std::floor((area.width + spacing.x) / stepX))) : n;
        rows = (n + cols - 1) / cols;
    } else {
        rows = stepY > 0 ? std::max(1, static_cast<int>(std::floor((area.height + spacing.y) / stepY))) : n;
        cols = (n + rows - 1) / rows;
    }
    int i = 0;
    for (GameObject* c : gameObject().children()) {
        RectTransform* rt = c->GetComponent<RectTransform>();
        if (!c->activeSelf() || !rt) continue;
        int col = startAxis == Axis::horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::horizontal ? i / cols : i % rows;
        ++i;
        if (startCorner == Corner::upperRight || startCorner == Corner::lowerRight) col = cols - 1 - col;
        if (startCorner == Corner::lowerLeft || startCorner == Corner::lowerRight) row = rows - 1 - row;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {static_cast<float>(col) * stepX + rt->pivot.x * cellSize.x,
                                -(static_cast<float>(row) * stepY + (1 - rt->pivot.y) * cellSize.y)};
        rt->driven_ = true;
    }
}

// ------------------------------------------------------------ graphics

TypeInfo Graphic::Table() {
    return MakeType<Graphic>("Graphic", Field("color", &Graphic::color),
                             Field("raycastTarget", &Graphic::raycastTarget));
}

bool Graphic::ScreenQuad(const View& view, Quad& out) const {
    const GameObject& obj = gameObject();
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt) return false;
    UIRect r = rt->rect();
    Vec3 scale = obj.lossyScale();
    float ppu = view.pixelsPerUnit();
    float sx = scale.x * ppu, sy = scale.y * ppu;
    // Edges relative to the pivot in screen pixels (screen y points down).
    float xa = r.x * sx, xb = (r.x + r.width) * sx;
    float ya = -(r.y + r.height) * sy, yb = -r.y * sy;
    float left = std::min(xa, xb), right = std::max(xa, xb);
    float top = std::min(ya, yb), bottom = std::max(ya, yb);
    if (right - left <= 0 || bottom - top <= 0) return false;
    Vec2 p = view.WorldToScreen(obj.position());
    out.dst = {p.x + left, p.y + top, right - left, bottom - top};
    out.pivotPx = {-left, -top};
    out.angleDeg = -obj.rotation().ZDegrees();
    out.flip = (scale.x < 0 ? 1 : 0) | (scale.y < 0 ? 2 : 0);
    return true;
}

TypeInfo Image::Table() {
    return MakeType<Image>("Image", Base(Graphic::StaticType()), Field("sprite", &Image::sprite),
                           Field("fillAmount", &Image::fillAmount), Field("fillMethod", &Image::fillMethod),
                           Field("fillOrigin", &Image::fillOrigin), Field("preserveAspect", &Image::preserveAspect));
}

namespace {

// A pie of the texture clockwise from 12 o'clock, as a fan of triangles.
void DrawRadial(Renderer& r, SDL_Texture* tex, const PixelRect& dst, float amount, Color c) {
    constexpr int kMaxSteps = 72;
    SDL_Vertex verts[kMaxSteps + 2];
    int indices[kMaxSteps * 3];
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    float hw = dst.w * 0.5f, hh = dst.h * 0.5f;
    SDL_FPoint center{dst.x + hw, dst.y + hh};
    verts[0] = {center, col, {0.5f, 0.5f}};
    int steps = std::max(1, static_cast<int>(std::ceil(amount * kMaxSteps)));
    for (int i = 0; i <= steps; ++i) {
        float a = amount * 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(steps);
        float dx = std::sin(a), dy = -std::cos(a);
        // Out along the ray to the rectangle's edge.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        float ex = dx * t, ey = dy * t;
        // SDL refuses the whole fan when a coordinate strays below 0 by a rounding error.
        SDL_FPoint uv{std::clamp(0.5f + ex / dst.w, 0.0f, 1.0f), std::clamp(0.5f + ey / dst.h, 0.0f, 1.0f)};
        verts[i + 1] = {{center.x + ex, center.y + ey}, col, uv};
    }
    for (int i = 0; i < steps; ++i) {
        indices[i * 3] = 0;
        indices[i * 3 + 1] = i + 1;
        indices[i * 3 + 2] = i + 2;
    }
    r.DrawGeometry(tex, verts, steps + 2, indices, steps * 3, col.a);
}

}  // namespace

void Image::Draw(Renderer& r, const DrawItem& item) {
    if (const Mask* m = gameObject().GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) return;
    Quad q;
    if (!ScreenQuad(r.view(), q)) return;
    SDL_Texture* tex = sprite ? r.TextureOf(sprite) : r.WhiteTexture();
    if (!tex) return;
    Color c = color;
    c.a *= item.groupAlpha;
    if (c.a <= 0) return;
    int texW = sprite ? sprite->widthPx : 0, texH = sprite ? sprite->heightPx : 0;
    if (texW <= 0 || texH <= 0) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    if (sprite) {
        if (preserveAspect && texW > 0 && texH > 0) {
            // Fit the picture inside the rectangle, centred.
            float k = std::min(q.dst.w / static_cast<float>(texW), q.dst.h / static_cast<float>(texH));
            float w = static_cast<float>(texW) * k, h = static_cast<float>(texH) * k;
            float dx = (q.dst.w - w) * 0.5f, dy = (q.dst.h - h) * 0.5f;
            q.dst = {q.dst.x + dx, q.dst.y + dy, w, h};
            q.pivotPx = {q.pivotPx.x - dx, q.pivotPx.y - dy};
        }
    }
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) {
        // A flat colour is a filled rectangle unless it is turned: a shade
        // over the whole screen then costs a fill, not a stretched copy.
        if (!sprite && q.angleDeg == 0.0f && !r.blendEverything()) r.FillRect(q.dst, c);
        else r.DrawTexture(tex, nullptr, q.dst, q.angleDeg, q.pivotPx, q.flip, c);
        return;
    }
    int src[4] = {0, 0, texW, texH};
    switch (fillMethod) {
        case FillMethod::horizontal: {
            float cut = q.dst.w * (1 - amount);
            src[2] = std::max(1, static_cast<int>(std::lround(static_cast<float>(texW) * amount)));
            if (fillOrigin == 1) {
                src[0] = texW - src[2];
                q.dst.x += cut;
                q.pivotPx.x -= cut;
            }
            q.dst.w -= cut;
            break;
        }
        case FillMethod::vertical: {
            float cut = q.dst.h * (1 - amount);
            src[3] = std::max(1, static_cast<int>(std::lround(static_cast<float>(texH) * amount)));
            if (fillOrigin == 1) {  // from the top
                q.dst.h -= cut;
            } else {
                src[1] = texH - src[3];
                q.dst.y += cut;
                q.pivotPx.y -= cut;
                q.dst.h -= cut;
            }
            break;
        }
        default:
            DrawRadial(r, tex, q.dst, amount, c);
            return;
    }
    r.DrawTexture(tex, src, q.dst, q.angleDeg, q.pivotPx, q.flip, c);
}

// ------------------------------------------------------------ picking

namespace {

// False when an enabled CanvasGroup on obj or above it lets rays through.
bool GroupsBlockRaycasts(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* cg = dynamic_cast<const CanvasGroup*>(c.get()); cg && cg->enabled() && !cg->blocksRaycasts) return false;
    return true;
}

// The graphics a pointer may hit, topmost first, from the draw list. Kept
// while neither the hierarchy nor the layout changes, so a frame with many
// pointer moves builds it once; what may change in between without either
// (raycastTarget, blocksRaycasts) is read at each pick.
const std::vector<UIFrameState::Target>& PickTargets(Engine& engine) {
    Renderer& r = engine.renderer();
    UIFrameState& st = r.uiState();
    auto bounds = [&st](const RectTransform& rt) {
        PixelRect b = rt.ScreenRectIn(st.viewSeen);
        return PixelRect{b.x - 1, b.y - 1, b.w + 2, b.h + 2};
    };
    if (st.targetsStructure == engine.structureVersion() && st.targetsGeneration == st.generation && !st.tooManyMoved) {
        // Only a few objects moved (nothing was created, destroyed or
        // switched, or the objects would be gone from the hierarchy): the
        // candidates below them get new bounds.
        if (!st.movedSinceTargets.empty()) {
            for (UIFrameState::Target& t : st.targets) {
                const GameObject& obj = t.rect->gameObject();
                for (GameObject* moved : st.movedSinceTargets)
                    if (&obj == moved || obj.IsChildOf(moved)) {
                        t.bounds = bounds(*t.rect);
                        break;
                    }
            }
            st.movedSinceTargets.clear();
        }
        return st.targets;
    }
    st.movedSinceTargets.clear();
    st.tooManyMoved = false;
    const std::vector<DrawItem>& items = r.BuildDrawList();
    st.clips = r.clipRects();
    st.targets.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* g = dynamic_cast<Graphic*>(it->drawable);
        if (!g) continue;
        RectTransform* rt = g->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        st.targets.push_back({g, rt, bounds(*rt), it->clip});
    }
    st.targetsStructure = engine.structureVersion();
    st.targetsGeneration = st.generation;
    return st.targets;
}

// The button a press on obj goes to: the nearest enabled Button from obj up.
const Button* ButtonAbove(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (const Button* b = o->GetComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

PixelRect Grown(const PixelRect& r, float minPx) {
    const float w = std::max(r.w, minPx), h = std::max(r.h, minPx);
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

// Distance from p to the rectangle (0 inside).
float DistanceTo(const PixelRect& r, Vec2 p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
    return std::sqrt(dx * dx + dy * dy);
}

float MinTouchPx(Engine& engine) {
    return engine.input().minButtonTouchDp() * engine.renderer().PixelsPerDp();
}

bool Pickable(const UIFrameState& st, const UIFrameState::Target& t, Vec2 screenPx) {
    if (!t.graphic->raycastTarget) return false;
    if (t.clip >= 0 && !st.clips[static_cast<std::size_t>(t.clip)].Contains(screenPx)) return false;
    return GroupsBlockRaycasts(t.graphic->gameObject());
}

// Among the candidates drawn above the one at index end (all when end is the
// count), the interactable button whose grown touch rectangle holds the point
// and whose drawn rectangle lies nearest; null when none.
GameObject* NearestGrownButton(const UIFrameState& st, const std::vector<UIFrameState::Target>& targets,
                               std::size_t end, Vec2 screenPx, float minPx) {
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const UIFrameState::Target& t = targets[i];
        // The candidates' bounds are a pixel wider than drawn on each side.
        const PixelRect drawn{t.bounds.x + 1, t.bounds.y + 1, t.bounds.w - 2, t.bounds.h - 2};
        if (!Grown(drawn, minPx).Contains(screenPx) || !Pickable(st, t, screenPx)) continue;
        const Button* button = ButtonAbove(t.graphic->gameObject());
        if (!button || !button->IsInteractable()) continue;
        const float d = DistanceTo(drawn, screenPx);
        if (!best || d < bestDistance) {
            best = &t.graphic->gameObject();
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

GameObject* PickUI(Engine& engine, Vec2 screenPx, CanvasGroup** blocker) {
    if (blocker) *blocker = nullptr;
    LayoutUI(engine);
    const std::vector<UIFrameState::Target>& targets = PickTargets(engine);
    const UIFrameState& st = engine.renderer().uiState();
    GameObject* hit = nullptr;
    std::size_t hitIndex = targets.size();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const UIFrameState::Target& t = targets[i];
        if (!t.bounds.Contains(screenPx) || !Pickable(st, t, screenPx)) continue;
        if (!t.rect->ContainsIn(st.viewSeen, screenPx)) continue;
        hit = &t.graphic->gameObject();
        hitIndex = i;
        break;
    }
    // A press on a button's own picture stays its own; elsewhere a grown
    // button area drawn above what was hit takes it.
    if (const float minPx = MinTouchPx(engine); minPx > 0 && !(hit && ButtonAbove(*hit)))
        if (GameObject* grown = NearestGrownButton(st, targets, hitIndex, screenPx, minPx)) hit = grown;
    if (hit && blocker) {
        for (GameObject* o = hit; o; o = o->parent())
            if (CanvasGroup* cg = o->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
                *blocker = cg;
                break;
            }
    }
    return hit;
}

PixelRect TouchRectOf(Engine& engine, RectTransform& rect) { return Grown(rect.ScreenRect(), MinTouchPx(engine)); }

bool PointBlockedByUI(Engine& engine, Vec2 screenPx) { return PickUI(engine, screenPx) != nullptr; }

bool GroupsAllowInteraction(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (CanvasGroup* cg : o->GetComponents<CanvasGroup>())
            if (cg->enabled() && !cg->interactable) return false;
    return true;
}

// ------------------------------------------------------------ text anchor

namespace {
struct AnchorName {
    const char* name;
    TextAnchor anchor;
};
constexpr AnchorName kAnchorNames[] = {
    {"upperLeft", TextAnchor::upperLeft},     {"upperCenter", TextAnchor::upperCenter},
    {"upperRight", TextAnchor::upperRight},   {"middleLeft", TextAnchor::middleLeft},
    {"middleCenter", TextAnchor::middleCenter}, {"middleRight", TextAnchor::middleRight},
    {"lowerLeft", TextAnchor::lowerLeft},     {"lowerCenter", TextAnchor::lowerCenter},
    {"lowerRight", TextAnchor::lowerRight},   {"left", TextAnchor::middleLeft},
    {"center", TextAnchor::middleCenter},     {"right", TextAnchor::middleRight},
    {"upper", TextAnchor::upperCenter},       {"lower", TextAnchor::lowerCenter},
};
}  // namespace

void FieldCodec<TextAnchor>::Write(TextAnchor a, DataOut out) { out.String(kAnchorNames[static_cast<int>(a)].name); }

void FieldCodec<TextAnchor>::Read(DataView j, TextAnchor& out, LoadContext& ctx, std::string_view where) {
    if (int v = -1; j.IsInteger() && NumberAs(j, v)) {
        if (v >= 0 && v <= 8) {
            out = static_cast<TextAnchor>(v);
            return;
        }
    } else if (j.IsString()) {
        const std::string& s = j.String();
        for (const AnchorName& n : kAnchorNames)
            if (s == n.name) {
                out = n.anchor;
                return;
            }
    }
    detail::WarnType(ctx, where, "a text alignment (upperLeft ... lowerRight, left, center, right)", j);
}

}  // namespace tidy
