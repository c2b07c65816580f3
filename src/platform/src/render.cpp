// Placeholder until the rendering module lands.
#include "tidy/render.h"

#include "tidy/engine.h"

namespace tidy {

Renderer::Renderer(Engine& engine) : engine_(engine) {}
Renderer::~Renderer() = default;
bool Renderer::Init() { return true; }
void Renderer::Render() {}
void Renderer::Present() {}
bool Renderer::SaveScreenshot(const std::string&) { return false; }
Vec2 Renderer::screenSize() const { return {static_cast<float>(engine_.config().width), static_cast<float>(engine_.config().height)}; }
void Renderer::ToggleFullscreen() {}

const TypeInfo& Camera::StaticType() {
    static const TypeInfo info = MakeType<Camera>("Camera", Field("orthographicSize", &Camera::orthographicSize),
                                                  Field("backgroundColor", &Camera::backgroundColor));
    return info;
}

Camera* Camera::Main(const Engine& engine) { return engine.FindObjectOfType<Camera>(); }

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

void RegisterRenderTypes(Engine& engine) { engine.RegisterType(Camera::StaticType()); }

}  // namespace tidy
