/*
 * Carries out what an effect asks for by passing each request to the object or singleton that does
 * the work. The class has no fields, so whatever lasts beyond a call lives in its target, such as
 * an actor, a graphic or a detector. Actors, bleeders, emitters and choosers are used without a
 * null check, so callers must pass live ones. A missing sound, quadtree or detector makes the call
 * do nothing. A shown graphic comes back as a handle, which StopGraphicalEffect takes later.
 */
#include "Logic/Effects/CEffectWorld.h"

#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/Abilities/CSummoner.h"
#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/CActor.h"
#include "Logic/CBleeder.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/CResourceManager.h"

void CEffectWorld::TakeDamage(CActor* actor, float amount, EDamageType type,
                              const RefCntPtr<CEffectSource>& source)
{
    actor->TakeDamage(amount, type, source);
}

void CEffectWorld::Heal(CActor* actor, float amount)
{
    actor->Heal(amount);
}

void CEffectWorld::ApplyKnockback(CActor* actor, float ix, float iy)
{
    actor->ApplyKnockback(ix, iy);
}

void CEffectWorld::Bleed(CBleeder* bleeder, float amount, const RefCntPtr<CEffectSource>& source)
{
    bleeder->OnDamage(amount, source);
}

uint64_t CEffectWorld::ShowGraphicalEffect(const std::string& name, float life, float offsetX, float offsetY,
                                           const sf::Vector2f& point, CPhysical* on, CPhysical* linkedTo)
{
    // The name supplies the descriptor, then the caller's life and offsets replace whatever the
    // setup put there.
    GraphicalEffectDesc desc = CGraphicalEffect::Setup(name);
    desc.life = life;
    desc.offsetX = offsetX;
    desc.offsetY = offsetY;
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    const CGraphicalEffect* shown = effects->ShowEffect(desc, point, on, linkedTo);
    // 0 means that nothing was shown, so a caller must not take it for a running graphic.
    return shown ? shown->GetHandle() : 0;
}

void CEffectWorld::StopGraphicalEffect(uint64_t handle)
{
    CGraphicalEffects::GetSingleton()->StopEffect(handle);
}

void CEffectWorld::PlaySound(const std::string& name, const sf::Vector2f& point)
{
    // A name without a sound is skipped silently.
    if (System::Resource::CSound* sound = System::Resource::CResourceManager::GetSingleton()->GetSound(name))
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->PlaySound(sound, point.x, point.y);
}

void CEffectWorld::FindAlongSegment(const sf::Vector2f& a, const sf::Vector2f& b, float width, uint32_t mask,
                                    std::vector<CPhysical*>& out)
{
    // The list is not cleared here, and without a quadtree it keeps exactly what the caller had in
    // it.
    if (const CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree())
        tree->FindAlongSegment(a, b, width, mask, out);
}

void CEffectWorld::CreateAreaDetector(const sf::Vector2f& point, float radius, uint32_t mask, int cell,
                                      const RefCntPtr<CEffectSource>& source,
                                      const RefCntPtr<CExecutionContext>& context)
{
    CDetector* detector = CPhysicalManager::GetSingleton()->Create<CDetector>(L"");
    // Without a detector the area effect is dropped, and the caller is not told.
    if (!detector)
        return;
    detector->SetPosition(point, true);
    detector->SetRadius(radius);
    detector->mFilter = mask;
    // Assigned, not or-ed in, so this is the detector's whole set of flags.
    detector->mFlags = CDetector::kApplyEffect;
    detector->mEffect = cell;
    detector->mFramesLeft = 1;
    detector->mActive = true;
    // The source says what caused the effect and the context carries the cast's frozen aspects;
    // the detector is given both because this call returns before it has done its work.
    detector->SetCauseSource(source);
    detector->SetParentSource(context);
}

void CEffectWorld::FireBullets(CBulletEmitter* emitter, CPhysical* shooter,
                               const RefCntPtr<CExecutionContext>& context,
                               const RefCntPtr<CEffectSource>& source)
{
    emitter->Fire(shooter, context, source);
}

// The cast to int drops the fraction of the rotation towards zero: 45.9 fires at 45 and -0.5 at 0.
void CEffectWorld::FireBulletsFrom(CBulletEmitter* emitter, const sf::Vector2f& point, float rotation,
                                   const RefCntPtr<CExecutionContext>& context,
                                   const RefCntPtr<CEffectSource>& source)
{
    // Bullets leave a point with no body to clear.
    emitter->FireFrom(point, static_cast<int>(rotation), 0.0f, context, source);
}

// The cast also gives null for a null physical, so that case summons nothing either.
void CEffectWorld::Summon(CSummoner* summoner, CPhysical* summoning,
                          const RefCntPtr<CExecutionContext>& context)
{
    // Only an actor keeps summons.
    if (CActor* actor = dynamic_cast<CActor*>(summoning))
        summoner->Summon(actor, context);
}

void CEffectWorld::Retarget(CTargetChooser* chooser, CPhysical* origin, int cell,
                            const RefCntPtr<CExecutionContext>& context,
                            const RefCntPtr<CEffectSource>& source)
{
    chooser->Retarget(origin, cell, context, source);
}
