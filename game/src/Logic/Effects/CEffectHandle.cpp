#include "Logic/Effects/CEffectHandle.h"

#include "Logic/Effects/CEffectManager.h"

void CEffectHandle::ApplyAtPoint(const sf::Vector2f& point) const
{
    CEffectManager::GetSingleton()->ExecuteAtPoint(mFirstCell, point);
}

void CEffectHandle::ApplyToActor(CPhysical* target) const
{
    CEffectManager::GetSingleton()->ExecuteOn(mFirstCell, target);
}

void CEffectHandle::ApplyToPhysical(CPhysical* target) const
{
    CEffectManager::GetSingleton()->ExecuteOn(mFirstCell, target);
}
