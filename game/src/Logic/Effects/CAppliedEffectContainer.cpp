#include "Logic/Effects/CAppliedEffectContainer.h"

#include "Utils/EngineAssert.h"

CAppliedEffectContainer::CAppliedEffectContainer(CPhysical* attached) : mAttached(attached)
{
    HV_ASSERT_AT(mAttached != nullptr, "mAttached!=NULL", __FILE__, __LINE__);
}

void CAppliedEffectContainer::Update(float secondsElapsed) {}

bool CAppliedEffectContainer::AccumulateDamage(const CAppliedEffect* /*effect*/, float /*amount*/)
{
    return false;
}

// Nothing is held yet, so nothing is removed.
void CAppliedEffectContainer::RemoveBySource(const RefCntPtr<CEffectSource>& /*source*/) {}
