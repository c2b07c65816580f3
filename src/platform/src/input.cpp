// Placeholder until the input module lands.
#include "tidy/input.h"

#include "tidy/engine.h"

namespace tidy {

Input::Input(Engine& engine) : engine_(engine) {}
Input::~Input() = default;
void Input::BeginFrame() { backPressed_ = false; }
void Input::InjectPress(Vec2 p, int) { pointer_ = p; }
void Input::InjectMove(Vec2 p, int) { pointer_ = p; }
void Input::InjectRelease(Vec2 p, int) { pointer_ = p; }
void Input::InjectBack() {}

void RegisterInputTypes(Engine&) {}

}  // namespace tidy
