#ifndef CABILITYPERFORMER_H
#define CABILITYPERFORMER_H

#include "Logic/Abilities/SAbilityRecord.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Utils/Memory/RefCntPtr.h"

#include <vector>

class CAbiCodes;
class CAbility;
class CActor;
class CAppliedEffectContainer;
struct SAnimation;

enum EUseAbilityResult
{
    uarStarted = 0,
    // Or no stats to pay from.
    uarNotEnoughMana = 1,
    uarNoSuchAbility = 2,
    uarCoolingDown = 3,
    uarBusy = 4,
    uarNotEnoughHealth = 5
};

// The abilities one actor knows and its run-time state of each: paying an
// ability's cost, its cast time, the moment it is performed, its delay and
// its cooldown, the channel of a focus ability and the pose held while a key
// sequence is typed. The lists of abilities and of their animation slots
// belong to whoever made the actor (its template, or the player); the
// performer points at them and keeps one entry of its own per ability.
class CAbilityPerformer
{
public:
    struct CAbilityEntry
    {
        // As evaluated at the last start.
        float manaCost = 0.0f;
        float cooldown = 0.0f;
        float delay = 0.0f;
        float castTime = 0.0f;
        // 0 when ready.
        float cooldownLeft = 0.0f;
        RefCntPtr<CExecutionContext> context;
        // The ability kind naming the ability, with the owner as its
        // secondary half: what the ability's passive effect came from.
        RefCntPtr<CEffectSource> source;
    };

    enum EState
    {
        stIdle,
        stCasting,
        stDelay,
        stHolding
    };

    explicit CAbilityPerformer(CActor* owner) : mOwner(owner) {}
    ~CAbilityPerformer();
    CAbilityPerformer(const CAbilityPerformer&) = delete;
    CAbilityPerformer& operator=(const CAbilityPerformer&) = delete;

    // Points at the lists, with a fresh entry per ability already in them
    // (passive ones acting at once).
    void SetAbilityLists(std::vector<SAbilityRecord>* abilities, std::vector<int>* animationSlots);
    // Appends the record and its slot; -1, changing nothing, for a record
    // without an ability.
    int AddAbility(const SAbilityRecord& ability, int animationSlot);
    // Replaces the first ability with that trigger, or adds the record.
    void SetAbilityByTrigger(const SAbilityRecord& ability, const std::string& trigger);
    // The index of the first record of the ability; -1 when none.
    int FindAbilityIndex(const CAbility* ability) const;
    // One level more, with a passive ability's effect applied anew.
    void IncreaseAbilityLevel(int index);
    // `preparedTime` is the time already spent getting ready (the typing of
    // the key sequence); 0 for none.
    EUseAbilityResult UseAbility(int index, float preparedTime);
    void Update(float dt);
    // The world stopped in the middle of this ability's use: its strike
    // began a conversation. The next Recover finishes it, cooldown and all.
    void MarkInterrupted(const CAbility* ability);
    // Ready again once the world runs after standing still: a delay under
    // way ends, with its effect, and the ability the world interrupted is
    // ready at once. Every other cooldown, a cast and a channel go on from
    // where they stood.
    void Recover();
    // Holds the animation while a key sequence is typed; null lets go. Only
    // when no ability is being used.
    void SetHolding(const SAnimation* animation);
    // Ends the channel; false when there was none.
    bool BreakFocus();
    // The times of the ability being used or last used; false when none.
    bool GetCurrentAbilityTimes(float& cooldown, float& delay, float& castTime) const;
    // Appends the index of every ability ready now; returns how many there are.
    int GetReadyAbilities(std::vector<int>& ready) const;
    // Picks the default attack among the abilities that can be used.
    void RandomizeDefaultAttack();
    // The context of the ability at the index, made anew when it no longer
    // fits; for a negative index a context of the owner at no level.
    RefCntPtr<CExecutionContext> GetContext(int index);

    EState GetState() const { return mState; }
    // The animation slot of the ability being used; -1 for none.
    int GetAnimationSlot() const { return mAnimationSlot; }
    // The animation held while a key sequence is typed; null for none.
    const SAnimation* GetHoldingAnimation() const { return mHoldingAnimation; }
    float GetBusyTime() const { return mBusyTime; }
    // The ability whose use the world stopped in the middle of; null for
    // none.
    const CAbility* GetInterrupted() const { return mInterrupted.Get(); }

    CActor* mOwner;
    std::vector<SAbilityRecord>* mAbilities = nullptr;
    std::vector<CAbilityEntry> mEntries;
    std::vector<int>* mAnimationSlots = nullptr;
    // The ability of the default attack.
    int mDefaultAttack = 0;
    EState mState = stIdle;
    int mAnimationSlot = -1;
    // Set whenever an ability is added or replaced; the player clears it.
    bool mAbilitiesChanged = false;
    SAbilityRecord* mCurrentRecord = nullptr;
    int mCurrentIndex = -1;
    RefCntPtr<CFocusObject> mFocus;
    System::Resource::ResourceRef<CAbility> mFocusedAbility;
    float mFocusTimeLeft = 0.0f;

private:
    EUseAbilityResult StartAbility(SAbilityRecord* record, int index, float preparedTime);
    // An entry of the record at the index: its context and source, with a
    // passive ability's effect acting on the owner.
    CAbilityEntry MakeEntry(int index);
    RefCntPtr<CExecutionContext> MakeContext(int level);
    void ApplyPassive(const CAbilityEntry& entry, const CAbility* ability);
    // Ends what the source applied to the owner.
    void RemoveEffectsOf(const RefCntPtr<CEffectSource>& source);
    // The cast-time or delay effect of the running phase ends.
    void EndPhase();
    void StartPhase(EEffectSourceKind kind, const CAbility* ability,
                    const RefCntPtr<CExecutionContext>& context);
    CAbiCodes* GetOwnerAbilityCodes() const;
    CAppliedEffectContainer* GetOwnerEffects() const;

    float mBusyTime = 0.0f;
    RefCntPtr<CEffectSource> mPhaseSource;
    const SAnimation* mHoldingAnimation = nullptr;
    System::Resource::ResourceRef<const CAbility> mInterrupted;
};

#endif
