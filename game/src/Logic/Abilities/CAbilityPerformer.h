#ifndef CABILITYPERFORMER_H
#define CABILITYPERFORMER_H

#include "Logic/Abilities/SAbilityRecord.h"

#include <vector>

class CActor;

// The abilities one actor knows and its run-time state of each. The lists
// of abilities and of their animation slots belong to whoever made the
// actor (its template, or the player); the performer points at them and
// keeps one entry of its own per ability.
class CAbilityPerformer
{
public:
    struct CAbilityEntry
    {
        float manaCost = 0.0f;
        float cooldown = 0.0f;
        float delay = 0.0f;
        float castTime = 0.0f;
        float cooldownLeft = 0.0f;
    };

    explicit CAbilityPerformer(CActor* owner) : mOwner(owner) {}

    // Points at the lists, with one fresh entry per ability already in them.
    void SetAbilityLists(std::vector<SAbilityRecord>* abilities, std::vector<int>* animationSlots);
    // Appends to the lists pointed at, with a fresh entry.
    void AddAbility(const SAbilityRecord& ability, int animationSlot);
    void Update(float dt);
    // The times of the ability being used or last used; false when none.
    bool GetCurrentAbilityTimes(float& cooldown, float& delay, float& castTime) const;

    enum EState
    {
        stIdle,
        stCasting,
        stDelay,
        stHolding
    };
    EState GetState() const { return mState; }
    // The animation slot of the ability being used; -1 for none.
    int GetAnimationSlot() const { return mAnimationSlot; }
    // The animation held while a key sequence is typed; 0 for none.
    int GetHoldingAnimation() const { return mHoldingAnimation; }

    CActor* mOwner;
    std::vector<SAbilityRecord>* mAbilities = nullptr;
    std::vector<CAbilityEntry> mEntries;
    std::vector<int>* mAnimationSlots = nullptr;
    // The ability of the default attack.
    int mDefaultAttack = 0;
    EState mState = stIdle;
    int mAnimationSlot = -1;
    int mHoldingAnimation = 0;
};

#endif
