#ifndef CMERGE3_H
#define CMERGE3_H

#include "Rendering/Particles/affectors/IAffector.h"

namespace part
{
namespace affector
{
// Applies three affectors one after the other; it does not own them.
class CMerge3 : public IAffector
{
public:
    CMerge3(IAffector* a, IAffector* b, IAffector* c);
    void Apply(Particle& particle, float secondsElapsed) override;
    std::string GetName() const override { return "Merge3"; }

    IAffector* m_a;
    IAffector* m_b;
    IAffector* m_c;
};
} // namespace affector
} // namespace part

#endif
