#include "Logic/Effects/CAppliedEffect.h"

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Effects/SEffectCounters.h"

CAppliedEffect::CAppliedEffect()
{
    ++gEffectCounters.appliedEffects;
}

CAppliedEffect::~CAppliedEffect()
{
    --gEffectCounters.appliedEffects;
    mFocus.Release();
    mContext.Release();
    meAsSource.Release();
    mSource.Release();
}

void CAppliedEffect::Detach()
{
    mAlive = 0;
    if (meAsSource)
    {
        meAsSource->mValid = 0;
        meAsSource->SetSecondaryChained(mSource);
    }
    // The source that stands for it holds it: letting go of that source here
    // is what lets both go once nothing else holds them.
    meAsSource.Release();
    mSource.Release();
}

RefCntPtr<CAppliedEffect> CAppliedEffect::Create()
{
    return RefCntPtr<CAppliedEffect>(GetPool().Allocate());
}

Memory::CPool<CAppliedEffect>& CAppliedEffect::GetPool()
{
    // Never destroyed: objects of the pool are still held by physicals that
    // singletons destroy at exit, after function statics are gone.
    static auto* pool = new Memory::CPool<CAppliedEffect>();
    return *pool;
}
