/*
 * Runs one particle effect: the constructor picks a random lifetime, takes an array from the pool
 * and builds the emitter, then Update emits, moves and ages particles and Draw passes the whole
 * array to the sprite renderer. An affector must be in place before Update, from the template or
 * SetAffector. The state steers both calls: running emits and moves, ending only moves, and other
 * states skip Update, while Draw skips only the hidden one.
 */
#include "Rendering/Particles/CParticleSystem.h"

#include "Rendering/Particles/CEmiter.h"
#include "Rendering/Particles/CParticlePool.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Particle.h"
#include "Rendering/Particles/ParticleRandom.h"
#include "Rendering/Particles/affectors/CPointMass.h"
#include "Utils/EngineAssert.h"

#include <algorithm>

namespace part
{
namespace
{
void StepParticle(Particle& p, float dt)
{
    p.life -= p.fade * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.rotation += p.rotationSpeed * dt;
    p.scale += p.scaleSpeed * dt;
    // Life 0.5 gives alpha 127; life above 1 stays fully opaque until it fades below 1.
    p.color.a = static_cast<sf::Uint8>(std::clamp(p.life * 255.0f, 0.0f, 255.0f));
}
} // namespace

CParticleSystem::CParticleSystem(const ParticleSystemTemplate& systemTemplate) : mParam(systemTemplate)
{
    HV_ASSERT(mParam.emiter != nullptr);
    mLifetime = RandomIn(mParam.lifetimeMin, mParam.lifetimeMax);
    mParticles = CParticlePool::GetSingleton()->Allocate(mParam.count);
    mEmiter = std::make_unique<emiter::CEmiter>(*mParam.emiter);
}

CParticleSystem::~CParticleSystem()
{
    // The pool counts what comes back; when it is already gone (shutdown),
    // the array is simply freed.
    if (mParticles)
        if (CParticlePool* pool = CParticlePool::GetSingletonIfExists())
            pool->Release(std::move(mParticles), mParam.count);
}

void CParticleSystem::SetAffector(affector::IAffector* affector)
{
    // Passing the affector already owned must not delete it, or mParam.mAffector would dangle.
    if (affector != mOwnedAffector.get())
        mOwnedAffector.reset();
    mParam.mAffector = affector;
}

void CParticleSystem::SetAffector(std::unique_ptr<affector::IAffector> affector)
{
    // The raw pointer is read first because the move empties the unique_ptr.
    mParam.mAffector = affector.get();
    mOwnedAffector = std::move(affector);
}

void CParticleSystem::AddToPointMass(CPhysical* physical)
{
    if (mParam.mAffector && mParam.mAffector->GetName() == "PointMass")
        static_cast<affector::CPointMass*>(mParam.mAffector)->AddPhysical(physical);
}

void CParticleSystem::Update(float dt)
{
    HV_ASSERT_AT(mParticles != nullptr, "mParticles != NULL", __FILE__, __LINE__);
    HV_ASSERT_AT(mEmiter != nullptr, "mEmiter != NULL", __FILE__, __LINE__);
    HV_ASSERT_AT(mParam.mAffector != nullptr, "mParam.mAffector != NULL", __FILE__, __LINE__);

    if (mState == StateRunning)
    {
        mAge += dt;
        if (mLifetime < mAge)
            mState = StateEnding;
        // The update that passes the lifetime still emits once, since the state change takes
        // effect on the next call.
        mUsed = mEmiter->Emit(mParticles.get(), mUsed, mParam.count, dt);
    }
    else if (mState != StateEnding)
        return;

    int32_t dead = 0;
    for (int32_t i = 0; i < mParam.count; ++i)
    {
        Particle& p = mParticles[i];
        if (p.life <= 0.0f)
        {
            ++dead;
            continue;
        }
        StepParticle(p, dt);
        mParam.mAffector->Apply(p, dt);
    }
    // Fresh slots start with life -1 and count as dead, so the mUsed test keeps a system that has
    // emitted nothing from finishing at once.
    if (dead == mParam.count && mUsed != 0)
        mState = StateFinished;
}

void CParticleSystem::Draw(sf::RenderTarget& target)
{
    HV_ASSERT_AT(mParticles != nullptr, "mParticles != NULL", __FILE__, __LINE__);
    if (mState == StateHidden)
        return;
    renderer::CSpriteRenderer::GetSingleton()->Render(target, mParam.count, mParticles.get(),
                                                      mParam.blendMode);
}
} // namespace part
