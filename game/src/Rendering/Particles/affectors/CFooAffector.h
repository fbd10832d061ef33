#ifndef CFOOAFFECTOR_H
#define CFOOAFFECTOR_H

#include "Rendering/Particles/affectors/IAffector.h"

namespace part
{
namespace affector
{
// Leaves particles to their own velocities.
class CFooAffector : public IAffector
{
public:
    void Apply(Particle& particle, float secondsElapsed) override {}
    std::string GetName() const override { return "Foo"; }
};
} // namespace affector
} // namespace part

#endif
