#pragma once
// Lends out three particle systems, one task flight at a time.

#include "tidy/engine.h"

namespace tidy {

class ParticleSystem;

class ParticlesController : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<ParticleSystem> PS1, PS2, PS3;
    bool bPS1Active = false, bPS2Active = false, bPS3Active = false;
    Vec3 ps1Start, ps1End, ps2Start, ps2End, ps3Start, ps3End;  // carried; unused
};

}  // namespace tidy
