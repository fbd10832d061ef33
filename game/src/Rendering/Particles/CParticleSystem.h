#ifndef CPARTICLESYSTEM_H
#define CPARTICLESYSTEM_H

#include "Rendering/Particles/IParticleSystem.h"
#include "Rendering/Particles/ParticleSystemTemplate.h"

#include <memory>

namespace part
{
struct Particle;

// A fixed array of particles from the pool, an emitter that brings slots into
// use and gives birth to dead particles, and an affector applied to every
// living one. Running (emitting) until its lifetime passes, then ending until
// its last particle dies, then finished.
class CParticleSystem : public IParticleSystem
{
public:
    explicit CParticleSystem(const ParticleSystemTemplate& systemTemplate);
    ~CParticleSystem() override;
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    void Draw(sf::RenderTarget& target) override;
    void Update(float secondsElapsed) override;
    int GetState() const override { return mState; }
    void SetState(int state) override { mState = state; }
    int32_t GetCount() const override { return mParam.count; }
    int32_t GetUsedCount() const override { return mUsed; }
    void SetAffector(affector::IAffector* affector) override;
    void SetAffector(std::unique_ptr<affector::IAffector> affector) override;
    emiter::CEmiter* GetEmiter() const override { return mEmiter.get(); }
    void SetLifetime(float seconds) override { mLifetime = seconds; }
    float GetLifetime() const override { return mLifetime; }
    float GetAge() const override { return mAge; }
    void ResetAge() override { mAge = 0.0f; }
    void AddToPointMass(CPhysical* physical) override;
    uint64_t GetHandle() const override { return mParam.handle; }

    const ParticleSystemTemplate& GetParam() const { return mParam; }
    const Particle* GetParticles() const { return mParticles.get(); }
    Particle* GetParticles() { return mParticles.get(); }

private:
    // mParam.mAffector is the affector in use; this one, when set, is it and
    // belongs to the system.
    std::unique_ptr<affector::IAffector> mOwnedAffector;
    ParticleSystemTemplate mParam;
    std::unique_ptr<emiter::CEmiter> mEmiter;
    std::unique_ptr<Particle[]> mParticles;
    int mState = StateRunning;
    int32_t mUsed = 0;
    float mLifetime = 0.0f;
    float mAge = 0.0f;
};
} // namespace part

#endif
