/*
 * Keeps the particle templates and the live systems made from them. Templates are found by the
 * hash of their name; NewSystem builds a system from one and puts it at the back of mSystems, and
 * the Create methods then place its emitter. Update steps the systems and deletes finished ones,
 * while Draw only shows them. Templates must be loaded before a system can be created, and Cleanup
 * drops both.
 */
#include "Rendering/Particles/CParticleManager.h"

#include "CGame.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CSceneDigest.h"
#include "Rendering/Particles/CEmiter.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/affectors/IAffector.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"
#include "Utils/Hash.h"

namespace part
{
CParticleManager::CParticleManager()
{
    Diagnostics::Line("CParticleManager::CParticleManager()");
    CGame::GetSingleton()->AddFrameListener(this);
    CDrawableManager::GetSingleton()->AddDrawable(this, kLayer);
}

CParticleManager::~CParticleManager()
{
    Diagnostics::Line("CParticleManager::~CParticleManager()");
}

void CParticleManager::Cleanup()
{
    Diagnostics::Line("CParticleManager::Cleanup()");
    // Systems first: they hold their templates' affectors and emitters.
    mSystems.clear();
    // System templates hold plain pointers into the two maps cleared below, so they go before what
    // they point to.
    mSystemTemplates.clear();
    mAffectors.clear();
    mEmiterTemplates.clear();
}

// Returns a pointer that the list still owns; it is valid until the system is retired. An unknown
// handle is reported and gives null.
CParticleSystem* CParticleManager::NewSystem(uint64_t handle, float lifetime)
{
    const auto found = mSystemTemplates.find(handle);
    if (found == mSystemTemplates.end())
    {
        Diagnostics::Line("ERROR: CParticleManager - invalid particle system template handle");
        return nullptr;
    }
    mSystems.push_back(std::make_unique<CParticleSystem>(*found->second));
    CParticleSystem* system = mSystems.back().get();
    // Zero or a negative value leaves the system with the lifetime it was constructed with.
    if (lifetime > 0.0f)
        system->SetLifetime(lifetime);
    return system;
}

bool CParticleManager::CreateSystem(uint64_t handle, float lifetime)
{
    // The emitter is not placed here, unlike in the two methods below.
    return NewSystem(handle, lifetime) != nullptr;
}

bool CParticleManager::CreateSystemAt(const sf::Vector2f& tiles, uint64_t handle, float lifetime)
{
    CParticleSystem* system = NewSystem(handle, lifetime);
    if (!system)
        return false;
    system->GetEmiter()->SetPosition(tiles);
    return true;
}

bool CParticleManager::CreateSystemOn(CPhysical* physical, uint64_t handle, float lifetime)
{
    HV_ASSERT_AT(physical != nullptr, "physical != NULL", __FILE__, __LINE__);
    CParticleSystem* system = NewSystem(handle, lifetime);
    if (!system)
        return false;
    system->GetEmiter()->SetPhysical(physical);
    return true;
}

void CParticleManager::Update(float secondsElapsed)
{
    for (auto it = mSystems.begin(); it != mSystems.end();)
    {
        (*it)->Update(secondsElapsed);
        // Retiring is deleting: the system returns its particles to the pool
        // and lets go of an affector of its own, once.
        if ((*it)->GetState() == IParticleSystem::StateFinished)
            it = mSystems.erase(it);
        else
            ++it;
    }
}

void CParticleManager::Draw(sf::RenderTarget* target)
{
    if (!target)
        return;
    // New systems are appended, so older ones are drawn first and later ones go over them.
    for (const auto& system : mSystems)
        system->Draw(*target);
    renderer::CSpriteRenderer::GetSingleton()->Flush();
}

void CParticleManager::DetachFromPhysical(CPhysical* physical)
{
    HV_ASSERT_AT(physical != nullptr, "physical != NULL", __FILE__, __LINE__);
    for (const auto& system : mSystems)
    {
        emiter::CEmiter* emiter = system->GetEmiter();
        // Compares addresses, so it has to be called while the emitter's pointer to the physical
        // still holds.
        if (emiter->GetPlacement() == emiter::CEmiter::PlacementPhysical && emiter->GetPhysical() == physical)
            emiter->Detach();
    }
}

void CParticleManager::ClearAll()
{
    mSystems.clear();
}

void CParticleManager::ClearUnattached()
{
    mSystems.remove_if(
        [](const std::unique_ptr<CParticleSystem>& system)
        {
            const emiter::CEmiter* emiter = system->GetEmiter();
            // The placement alone is not enough: it stays PlacementPhysical after the physical is
            // deleted until the next Emit notices. Detached emitters have PlacementNone, so their
            // systems are retired here too.
            return emiter->GetPlacement() != emiter::CEmiter::PlacementPhysical || !emiter->GetPhysical();
        });
}

affector::IAffector* CParticleManager::FindAffector(const std::string& name) const
{
    // Only the hash is compared, never the text. The map keeps ownership, so the result is valid
    // until Cleanup.
    const auto found = mAffectors.find(SuperFastHash64(name));
    return found == mAffectors.end() ? nullptr : found->second.get();
}

const ParticleSystemTemplate* CParticleManager::FindSystemTemplate(uint64_t handle) const
{
    const auto found = mSystemTemplates.find(handle);
    return found == mSystemTemplates.end() ? nullptr : found->second.get();
}

const EmiterTemplate* CParticleManager::FindEmiterTemplate(const std::string& name) const
{
    const auto found = mEmiterTemplates.find(SuperFastHash64(name));
    return found == mEmiterTemplates.end() ? nullptr : found->second.get();
}

bool CParticleManager::AddToDigest(CSceneDigest&) const
{
    // Particles move every frame while there are any.
    return mSystems.empty();
}
} // namespace part
