/*
 * Runs three affectors, none of them null, on one particle in the order given, each starting from
 * what the one before left.
 */
#include "Rendering/Particles/affectors/CMerge3.h"

#include "Utils/EngineAssert.h"

namespace part
{
namespace affector
{
CMerge3::CMerge3(IAffector* a, IAffector* b, IAffector* c) : m_a(a), m_b(b), m_c(c)
{
    HV_ASSERT(m_a != nullptr);
    HV_ASSERT(m_b != nullptr);
    HV_ASSERT(m_c != nullptr);
}

void CMerge3::Apply(Particle& particle, float dt)
{
    m_a->Apply(particle, dt);
    m_b->Apply(particle, dt);
    m_c->Apply(particle, dt);
}
} // namespace affector
} // namespace part
