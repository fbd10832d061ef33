#ifndef PARTICLESYSTEMTEMPLATE_H
#define PARTICLESYSTEMTEMPLATE_H

#include <cstdint>

namespace part
{
struct EmiterTemplate;

namespace affector
{
class IAffector;
}

// What every system of one template shares; each system keeps a copy.
struct ParticleSystemTemplate
{
    // Shared by all systems of the template; the manager owns it.
    affector::IAffector* mAffector = nullptr;
    int32_t count = 0;
    const EmiterTemplate* emiter = nullptr;
    float lifetimeMin = 10.0f; // seconds
    float lifetimeMax = 15.0f;
    // 0 alpha blending, 1 additive, 2 multiplicative, 3 none.
    int32_t blendMode = 0;
    // SuperFastHash64 of the template's name.
    uint64_t handle = 0;
};
} // namespace part

#endif
