#ifndef CEMITER_H
#define CEMITER_H

#include "Rendering/Particles/EmiterTemplate.h"
#include "Rendering/Particles/IEmiter.h"
#include "Utils/Memory/CSafePtrable.h"

#include <SFML/System/Vector2.hpp>

class CPhysical;

namespace part
{
namespace emiter
{
// The emitter of one system: it emits at a fixed point, follows a physical,
// or (detached) emits nothing.
class CEmiter : public IEmiter
{
public:
    enum Placement
    {
        PlacementNone = -1,
        PlacementFixed = 0,
        PlacementPhysical = 1
    };

    explicit CEmiter(const EmiterTemplate& emiterTemplate) : mTemplate(emiterTemplate) {}

    int32_t Emit(Particle* particles, int32_t used, int32_t count, float secondsElapsed) override;
    void SetInterval(float seconds) override { mTemplate.interval = seconds; }
    float GetInterval() const override { return mTemplate.interval; }

    // Emits at that point (tiles) from now on.
    void SetPosition(const sf::Vector2f& tiles);
    // Emits wherever the physical is, until it is gone.
    void SetPhysical(CPhysical* physical);
    // Emits nothing any more.
    void Detach();

    CPhysical* GetPhysical() const { return mPhysical.Get(); }
    int GetPlacement() const { return mPlacement; }
    const sf::Vector2f& GetPosition() const { return mPosition; }
    const EmiterTemplate& GetTemplate() const { return mTemplate; }

private:
    // Brings slots into use for the time passed; the new count.
    int32_t GrowSlots(int32_t used, int32_t count, float secondsElapsed);
    void GiveBirth(Particle& particle, float distance) const;

    EmiterTemplate mTemplate;
    sf::Vector2f mPosition;
    CSafePtrNode<CPhysical> mPhysical;
    int mPlacement = PlacementNone;
    float mAccumulator = 0.0f;
};
} // namespace emiter
} // namespace part

#endif
