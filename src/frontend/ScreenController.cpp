/*
 * Collects handles to the main camera object's components first, then casts them one at a time and
 * calls the callback for those that are screen controllers, so collecting is finished before any
 * call.
 */
#include "frontend/ScreenController.h"

#include <vector>

#include "tidy/engine.h"
#include "tidy/render.h"

namespace tidy {

void ForEachScreenController(const Engine& engine, const std::function<void(ScreenController&)>& fn) {
    Camera* cam = Camera::Main(engine);
    if (!cam) return;
    // Handles: a controller's answer may add or remove components.
    std::vector<Handle<Component>> targets;
    for (const auto& c : cam->gameObject().components()) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets)
        if (auto* controller = dynamic_cast<ScreenController*>(h.Get())) fn(*controller);
}

}  // namespace tidy
