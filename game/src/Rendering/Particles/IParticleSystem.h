#ifndef IPARTICLESYSTEM_H
#define IPARTICLESYSTEM_H

#include <SFML/Graphics/Rect.hpp>

#include <cstdint>
#include <memory>

namespace sf
{
class RenderTarget;
}

class CPhysical;

namespace part
{
namespace affector
{
class IAffector;
}
namespace emiter
{
class CEmiter;
}

// One live particle effect, as the manager sees it.
class IParticleSystem
{
public:
    enum State
    {
        StateRunning = 0,
        StateHidden = 1,
        StateFrozen = 2,
        StateEnding = 3,
        StateFinished = 4
    };

    virtual ~IParticleSystem() = default;
    // Hands the living particles to the renderer, which has drawn them at the
    // latest when its Flush returns.
    virtual void Draw(sf::RenderTarget& target) = 0;
    virtual void Update(float secondsElapsed) = 0;
    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    virtual int32_t GetCount() const = 0;
    virtual int32_t GetUsedCount() const = 0;
    // The system uses that affector and does not own it.
    virtual void SetAffector(affector::IAffector* affector) = 0;
    // The system uses that affector and deletes it when it goes.
    virtual void SetAffector(std::unique_ptr<affector::IAffector> affector) = 0;
    virtual emiter::CEmiter* GetEmiter() const = 0;
    virtual sf::FloatRect GetRect() const { return sf::FloatRect(); }
    virtual void SetLifetime(float seconds) = 0;
    virtual float GetLifetime() const = 0;
    virtual float GetAge() const = 0;
    virtual void ResetAge() = 0;
    virtual void AddToPointMass(CPhysical* physical) {}
    virtual uint64_t GetHandle() const = 0;
};
} // namespace part

#endif
