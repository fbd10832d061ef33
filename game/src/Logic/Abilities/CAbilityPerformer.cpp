#include "Logic/Abilities/CAbilityPerformer.h"

#include "Utils/EngineAssert.h"

void CAbilityPerformer::SetAbilityLists(std::vector<SAbilityRecord>* abilities,
                                        std::vector<int>* animationSlots)
{
    HV_ASSERT(abilities && animationSlots && abilities->size() == animationSlots->size());
    mAbilities = abilities;
    mAnimationSlots = animationSlots;
    mEntries.assign(abilities->size(), CAbilityEntry());
}

void CAbilityPerformer::AddAbility(const SAbilityRecord& ability, int animationSlot)
{
    HV_ASSERT(mAbilities && mAnimationSlots);
    mAbilities->push_back(ability);
    mAnimationSlots->push_back(animationSlot);
    mEntries.push_back(CAbilityEntry());
}

// Abilities are not used yet: the performer stays idle.
void CAbilityPerformer::Update(float /*dt*/) {}

bool CAbilityPerformer::GetCurrentAbilityTimes(float& /*cooldown*/, float& /*delay*/,
                                               float& /*castTime*/) const
{
    return false;
}
