#include "Logic/Effects/CEffectHandle.h"

#include "Logic/Effects/CEffectManager.h"

void CEffectHandle::ApplyAtPoint(const sf::Vector2f& point, RefCntPtr<CEffectSource> /*source*/,
                                 RefCntPtr<CExecutionContext> /*context*/) const
{
    CEffectManager::GetSingleton()->ExecuteAtPoint(mFirstCell, point);
}

void CEffectHandle::ApplyToActor(CPhysical* target, RefCntPtr<CEffectSource> /*source*/,
                                 RefCntPtr<CExecutionContext> /*context*/) const
{
    CEffectManager::GetSingleton()->ExecuteOn(mFirstCell, target);
}

void CEffectHandle::ApplyToPhysical(CPhysical* target, RefCntPtr<CEffectSource> /*source*/,
                                    RefCntPtr<CExecutionContext> /*context*/) const
{
    CEffectManager::GetSingleton()->ExecuteOn(mFirstCell, target);
}
