#pragma once
// 2D colliders on named physics layers and overlap queries.
//
// (Skeleton written with the engine core; the physics module fills it in.)

#include <vector>

#include "tidy/math.h"
#include "tidy/object.h"

namespace tidy {

class Engine;
class Collider2D;

class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();

private:
    Engine& engine_;
};

}  // namespace tidy
