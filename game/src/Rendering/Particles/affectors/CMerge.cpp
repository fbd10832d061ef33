/*
 * Chains two affectors on one particle, so m_b sees the changes m_a has just made; neither may be
 * null.
 */
#include "Rendering/Particles/affectors/CMerge.h"

#include "Utils/EngineAssert.h"

namespace part
{
namespace affector
{
CMerge::CMerge(IAffector* a, IAffector* b) : m_a(a), m_b(b)
{
    HV_ASSERT(m_a != nullptr);
    HV_ASSERT(m_b != nullptr);
}

void CMerge::Apply(Particle& particle, float dt)
{
    m_a->Apply(particle, dt);
    m_b->Apply(particle, dt);
}
} // namespace affector
} // namespace part
