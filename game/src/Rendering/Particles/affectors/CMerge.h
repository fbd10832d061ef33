#ifndef CMERGE_H
#define CMERGE_H

#include "Rendering/Particles/affectors/IAffector.h"

namespace part
{
namespace affector
{
// Applies two affectors one after the other; it does not own them.
class CMerge : public IAffector
{
public:
    CMerge(IAffector* a, IAffector* b);
    void Apply(Particle& particle, float secondsElapsed) override;
    std::string GetName() const override { return "Merge"; }

    IAffector* m_a;
    IAffector* m_b;
};
} // namespace affector
} // namespace part

#endif
