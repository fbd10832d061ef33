/*
 * Builds the frozen frame of a cast: the caster, its ability table and a copy of its aspects. Both
 * factories take a context from the pool and run Init; CreateAtLevel then writes the level itself,
 * so Init leaves the pending bonus alone. IsCurrent later compares the copy's change counter with
 * the caster's to decide on reuse.
 */
#include "Logic/Effects/CExecutionContext.h"

#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/CActor.h"
#include "Logic/CPlayer.h"
#include "Logic/Effects/SEffectCounters.h"
#include "Logic/Stats/CStats.h"

CExecutionContext::CExecutionContext()
{
    ++gEffectCounters.contexts;
    mAspects.SetDefaults();
}

CExecutionContext::~CExecutionContext()
{
    --gEffectCounters.contexts;
    mCaster.Unlink();
    mCodesOwner.Unlink();
}

RefCntPtr<CExecutionContext> CExecutionContext::Create(CActor* caster, CPhysical* casterPhysical,
                                                       CAbiCodes* abilityCodes, const int* level)
{
    RefCntPtr<CExecutionContext> context(GetPool().Allocate());
    context->Init(caster, casterPhysical, abilityCodes, level);
    return context;
}

RefCntPtr<CExecutionContext> CExecutionContext::CreateAtLevel(CActor* caster, CPhysical* casterPhysical,
                                                              CAbiCodes* abilityCodes, int level)
{
    RefCntPtr<CExecutionContext> context(GetPool().Allocate());
    context->Init(caster, casterPhysical, abilityCodes, nullptr);
    context->SetLevel(level);
    return context;
}

// The caster is not compared, so the physical passed must be the one the context was made from. A
// context copied at change 7 is refused once the caster is at 8.
bool CExecutionContext::IsCurrent(CPhysical* casterPhysical, const CExecutionContext* context, int level)
{
    if (!context)
        return false;
    const CStats* stats = casterPhysical ? casterPhysical->GetStats() : nullptr;
    // Without stats the -1 exceeds no counter from 0 up, which leaves the level to decide.
    const int32_t changes = stats ? stats->mCurrent.mChanges : -1;
    if (changes > context->mAspects.mChanges)
        return false;
    return context->mAspects.Get(aLevel) == static_cast<float>(level);
}

Memory::CPool<CExecutionContext>& CExecutionContext::GetPool()
{
    // Never destroyed: objects of the pool are still held by physicals that
    // singletons destroy at exit, after function statics are gone.
    static auto* pool = new Memory::CPool<CExecutionContext>();
    return *pool;
}

void CExecutionContext::Init(CActor* caster, CPhysical* casterPhysical, CAbiCodes* abilityCodes,
                             const int* level)
{
    mCaster.PointAt(caster);
    mCasterPhysical = casterPhysical;
    mAbilityCodes = abilityCodes;
    CPlayer* owner = abilityCodes ? abilityCodes->mPlayer : nullptr;
    // Tells a table that never had a player from one whose player is gone, since mCodesOwner reads
    // null for both.
    mCodesOwned = owner != nullptr;
    mCodesOwner.PointAt(owner);
    if (const CStats* stats = casterPhysical ? casterPhysical->GetStats() : nullptr)
        mAspects = stats->mCurrent;
    // Returning here keeps the caster's pending bonus for a later cast.
    if (!level)
        return;
    int bonus = 0;
    if (caster)
    {
        // Read and cleared together so that it counts once: level 3 with a bonus of 2 casts at 5,
        // and the next cast at 3 again.
        bonus = caster->mPendingLevelBonus;
        caster->mPendingLevelBonus = 0;
    }
    SetLevel(*level + bonus);
}

void CExecutionContext::SetLevel(int level)
{
    // Written past the change counter: the copy's counter must stay the
    // caster's, or the caster's next change would not make the copy stale.
    mAspects.Get(aLevel) = static_cast<float>(level);
}
