// Placeholder until the physics module lands.
#include "tidy/physics.h"

namespace tidy {
Physics2D::Physics2D(Engine& engine) : engine_(engine) {}
Physics2D::~Physics2D() = default;
}  // namespace tidy
