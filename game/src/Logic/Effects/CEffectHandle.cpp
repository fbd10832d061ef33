/*
 * Hands a compiled effect, known only by its first cell, to the singleton CEffectManager, which
 * does the work; the three methods differ in target and in how long the effect runs.
 */
#include "Logic/Effects/CEffectHandle.h"

#include "Logic/Effects/CEffectManager.h"

#include <limits>

void CEffectHandle::ApplyAtPoint(const sf::Vector2f& point, RefCntPtr<CEffectSource> source,
                                 RefCntPtr<CExecutionContext> context) const
{
    CEffectManager::GetSingleton()->ExecuteAtPoint(point, mFirstCell, source, context, {});
}

void CEffectHandle::ApplyToActor(CPhysical* target, RefCntPtr<CEffectSource> source,
                                 RefCntPtr<CExecutionContext> context) const
{
    // Infinity asks for an effect that stays until it is removed; NaN would mean once.
    CEffectManager::GetSingleton()->ExecuteOnActor(target, mFirstCell, std::numeric_limits<float>::infinity(),
                                                   source, context, {});
}

void CEffectHandle::ApplyToPhysical(CPhysical* target, RefCntPtr<CEffectSource> source,
                                    RefCntPtr<CExecutionContext> context, RefCntPtr<CFocusObject> focus) const
{
    CEffectManager::GetSingleton()->Execute(target, mFirstCell, source, context, focus);
}
