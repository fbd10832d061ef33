/*
 * Takes an ability from a request to its end: checks, payment, cast, performance, delay and
 * cooldown. UseAbility starts a use through StartAbility, and Update carries it on by counting
 * mBusyTime down, calling CAbility::Perform once the cast part is over. The record list, the slot
 * list and mEntries are parallel: one index addresses all three, so they must grow and be replaced
 * together. SetAbilityLists has to come before abilities are added or replaced. Effects are taken
 * off by the source they were applied with, the entry's for a passive ability and mPhaseSource for
 * a cast or delay.
 */
#include "Logic/Abilities/CAbilityPerformer.h"

#include "CRand.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"

CAbilityPerformer::~CAbilityPerformer()
{
    mEntries.clear();
    // The focus object is reference counted and was handed to Perform, so it may outlive the
    // performer. Clearing the flag before letting go tells any remaining holder that the channel
    // is over.
    if (mFocus)
        mFocus->mActive = 0;
    mFocus.Release();
    mPhaseSource.Release();
}

CAbiCodes* CAbilityPerformer::GetOwnerAbilityCodes() const
{
    return mOwner ? mOwner->GetAbilityCodes() : nullptr;
}

CAppliedEffectContainer* CAbilityPerformer::GetOwnerEffects() const
{
    return mOwner ? mOwner->GetAppliedEffects() : nullptr;
}

// Does nothing without an owner, an effect container or a source, so EndPhase may be called even
// when the phase had no effect.
void CAbilityPerformer::RemoveEffectsOf(const RefCntPtr<CEffectSource>& source)
{
    if (CAppliedEffectContainer* effects = GetOwnerEffects(); effects && source)
        effects->RemoveBySource(source);
}

RefCntPtr<CExecutionContext> CAbilityPerformer::MakeContext(int level)
{
    return CExecutionContext::Create(mOwner, mOwner, GetOwnerAbilityCodes(), &level);
}

// Abilities of other classes and records without an ability pass through untouched, which lets
// callers hand over any record without checking its class.
void CAbilityPerformer::ApplyPassive(const CAbilityEntry& entry, const CAbility* ability)
{
    if (ability && ability->mClass == acPassive && ability->mEffect && mOwner)
        ability->mEffect->ApplyToActor(mOwner, entry.source, entry.context);
}

// The record must already be in the list, but its entry need not be in mEntries yet: the caller
// stores the result.
CAbilityPerformer::CAbilityEntry CAbilityPerformer::MakeEntry(int index)
{
    // Copied: the passive effect may run commands that change the list.
    const SAbilityRecord record = (*mAbilities)[index];
    CAbilityEntry entry;
    entry.context = MakeContext(record.level);
    entry.source = CAbility::MakeSource(record.ability.Get(), mOwner);
    ApplyPassive(entry, record.ability.Get());
    return entry;
}

void CAbilityPerformer::SetAbilityLists(std::vector<SAbilityRecord>* abilities,
                                        std::vector<int>* animationSlots)
{
    HV_ASSERT(abilities && animationSlots && abilities->size() == animationSlots->size());
    mAbilities = abilities;
    mAnimationSlots = animationSlots;
    mEntries.clear();
    for (size_t i = 0; i < abilities->size(); ++i)
        mEntries.push_back(MakeEntry(static_cast<int>(i)));
    // Both refer to the previous list. Kept, they would let Update carry on a use with a record
    // that no longer belongs to the entries.
    mCurrentRecord = nullptr;
    mCurrentIndex = -1;
}

int CAbilityPerformer::AddAbility(const SAbilityRecord& ability, int animationSlot)
{
    HV_ASSERT(mAbilities && mAnimationSlots);
    if (!ability.ability)
        return -1;
    // The record goes in first because MakeEntry reads it back from the list by index.
    mAbilities->push_back(ability);
    mAnimationSlots->push_back(animationSlot);
    mEntries.push_back(MakeEntry(static_cast<int>(mAbilities->size()) - 1));
    mAbilitiesChanged = true;
    // The list may have moved.
    if (mCurrentRecord && mCurrentIndex >= 0)
        mCurrentRecord = &(*mAbilities)[mCurrentIndex];
    return static_cast<int>(mAbilities->size()) - 1;
}

void CAbilityPerformer::SetAbilityByTrigger(const SAbilityRecord& ability, const std::string& trigger)
{
    HV_ASSERT(mAbilities && mAnimationSlots);
    for (size_t i = 0; i < mAbilities->size(); ++i)
    {
        const SAbilityRecord& known = (*mAbilities)[i];
        if (!known.ability || known.GetTrigger() != trigger)
            continue;
        // What the old ability still applies goes with it, or its passive
        // effects would stack with each replacement.
        RemoveEffectsOf(mEntries[i].source);
        (*mAbilities)[i] = ability;
        (*mAnimationSlots)[i] = 1;
        // The old context and source are let go before the new passive effect runs. The new entry
        // also starts with no cooldown, so the replacement is ready at once even if the old
        // ability was not.
        mEntries[i] = CAbilityEntry();
        mEntries[i] = MakeEntry(static_cast<int>(i));
        mAbilitiesChanged = true;
        return;
    }
    AddAbility(ability, 1);
}

int CAbilityPerformer::FindAbilityIndex(const CAbility* ability) const
{
    if (!mAbilities)
        return -1;
    for (size_t i = 0; i < mAbilities->size(); ++i)
        if ((*mAbilities)[i].ability == ability)
            return static_cast<int>(i);
    return -1;
}

void CAbilityPerformer::IncreaseAbilityLevel(int index)
{
    if (!mAbilities || index < 0 || index >= static_cast<int>(mAbilities->size()))
        return;
    SAbilityRecord& record = (*mAbilities)[index];
    CAbilityEntry& entry = mEntries[index];
    ++record.level;
    // The level is changed inside the existing context, and before the passive effect is applied
    // again below; in the other order a passive going from level 2 to 3 would be applied at 2 once
    // more.
    if (entry.context)
        entry.context->mAspects.Set(aLevel, static_cast<float>(record.level));
    if (record.ability && record.ability->mClass == acPassive)
    {
        // Removed before being applied again, or the effects of the old and the new level would
        // add up.
        RemoveEffectsOf(entry.source);
        ApplyPassive(entry, record.ability.Get());
    }
}

RefCntPtr<CExecutionContext> CAbilityPerformer::GetContext(int index)
{
    // An index past the end is treated like a negative one.
    if (index < 0 || !mAbilities || index >= static_cast<int>(mAbilities->size()))
        return CExecutionContext::Create(mOwner, mOwner, GetOwnerAbilityCodes(), nullptr);
    CAbilityEntry& entry = mEntries[index];
    const int level = (*mAbilities)[index].level;
    const bool pendingBonus = mOwner && mOwner->mPendingLevelBonus != 0;
    // A waiting level bonus forces a new context even if the old one still fits, because the bonus
    // is taken when a context is made. Otherwise the entry's context is reused.
    if (!entry.context || pendingBonus || !CExecutionContext::IsCurrent(mOwner, entry.context.Get(), level))
        entry.context = MakeContext(level);
    return entry.context;
}

EUseAbilityResult CAbilityPerformer::UseAbility(int index, float preparedTime)
{
    if (!mAbilities || index < 0 || index >= static_cast<int>(mAbilities->size()) ||
        !(*mAbilities)[index].ability)
        return uarNoSuchAbility;
    // Checked before StartAbility, so a request for an ability still cooling down costs nothing
    // and leaves a running channel alone.
    if (mEntries[index].cooldownLeft > 0.0f)
        return uarCoolingDown;
    const EUseAbilityResult result = StartAbility(&(*mAbilities)[index], index, preparedTime);
    if (result != uarStarted)
        return result;
    CAbilityEntry& entry = mEntries[index];
    // The cooldown runs from the start of the use, alongside the cast, and not from its end. With
    // a cast of 2, a delay of 0.5 and a cooldown of 3, the actor is busy for 2.5 seconds and the
    // ability is ready after 3.5.
    entry.cooldownLeft = entry.delay + entry.cooldown;
    mAnimationSlot = (*mAnimationSlots)[index];
    return uarStarted;
}

// Only one phase source is remembered, so a running phase must be ended before the next starts;
// otherwise its source is overwritten and EndPhase can no longer remove its effect.
void CAbilityPerformer::StartPhase(EEffectSourceKind kind, const CAbility* ability,
                                   const RefCntPtr<CExecutionContext>& context)
{
    const CEffectHandle* effect =
        kind == eskCastingAbility ? ability->mCastTimeEffect.get() : ability->mDelayEffect.get();
    if (!effect)
        return;
    mPhaseSource = CEffectSource::Init(kind, const_cast<CAbility*>(ability));
    effect->ApplyToActor(mOwner, mPhaseSource, context);
}

void CAbilityPerformer::EndPhase()
{
    RemoveEffectsOf(mPhaseSource);
    mPhaseSource.Release();
}

EUseAbilityResult CAbilityPerformer::StartAbility(SAbilityRecord* record, int index, float preparedTime)
{
    // Comes before the checks below, so an attempt refused as busy or for lack of mana still ends
    // the channel.
    BreakFocus();
    if (!record || !record->ability)
        return uarNoSuchAbility;
    if (mBusyTime > 0.0f)
        return uarBusy;
    CAbility* ability = record->ability.Get();
    CAbilityEntry& entry = mEntries[index];
    RefCntPtr<CExecutionContext> context = GetContext(index);
    // Evaluated once per use: the times go into the entry further down, and Update works with
    // those even if the owner's aspects change meanwhile.
    const float manaCost = ability->mManaCost.Evaluate(context);
    const float castTime = ability->mCastTime.Evaluate(context);
    const float delay = ability->mDelay.Evaluate(context);
    const float cooldown = ability->mCooldown.Evaluate(context);

    if (manaCost != 0.0f)
    {
        CStats* stats = mOwner ? mOwner->GetStats() : nullptr;
        if (!stats)
        {
            Diagnostics::Printf("WARNING while performing ability %s: tried to drain mana on object not "
                                "having any. aborting\n",
                                WStringToUtf8(ability->mDisplayName).c_str());
            return uarNotEnoughMana;
        }
        // While the count is above zero the same cost is paid in health instead of mana. A failed
        // payment returns before the current index, state or times are touched.
        if (mOwner->mHealthcastCount > 0)
        {
            if (!stats->ConsumeHP(manaCost))
                return uarNotEnoughHealth;
        }
        else if (!stats->ConsumeMana(manaCost))
            return uarNotEnoughMana;
    }

    mCurrentIndex = index;
    if (ability->mFocus)
    {
        // Made before Perform, which takes it. Its time starts now and also runs during the cast:
        // with a maximum of 5 seconds and a cast of 1, about 4 remain for the channel itself.
        mFocus = CFocusObject::Create();
        mFocusedAbility = ability;
        mFocusTimeLeft = ability->mFocusMaxDuration.Evaluate(context);
    }

    mCurrentRecord = record;
    // Ready already (or with nothing to wait for): performed now.
    if (preparedTime >= castTime)
    {
        CAbility::Perform(mOwner, ability, context, mFocus);
        mState = stDelay;
        StartPhase(eskDelayingAbility, ability, context);
    }
    else
    {
        mState = stCasting;
        StartPhase(eskCastingAbility, ability, context);
    }

    // Cast and delay share one countdown, and preparation shortens it. With a cast of 1 and a
    // delay of 0.5, preparing for 0.4 leaves 1.1 seconds, of which 0.6 are cast; preparing for 1.2
    // performs at once and leaves 0.3 of the delay.
    mBusyTime = delay + castTime - preparedTime;
    entry.manaCost = manaCost;
    entry.castTime = castTime;
    entry.delay = delay;
    entry.cooldown = cooldown;
    if (mBusyTime <= 0.0f && mState == stDelay)
    {
        // Nothing left to wait for: the delay is over before it began.
        EndPhase();
        mBusyTime = 0.0f;
        mState = stIdle;
    }
    return uarStarted;
}

void CAbilityPerformer::Update(float dt)
{
    if (mFocus)
    {
        CStats* stats = mOwner ? mOwner->GetStats() : nullptr;
        // An owner without stats pays nothing, and its channel is bound by the time limit alone.
        if (stats && mFocusedAbility)
        {
            RefCntPtr<CExecutionContext> context;
            if (mCurrentIndex >= 0 && mCurrentIndex < static_cast<int>(mEntries.size()))
                context = mEntries[mCurrentIndex].context;
            const float drain = mFocusedAbility->mFocusManaCost.Evaluate(context) * dt;
            // The mana must exceed the drain of this step; having exactly enough ends the channel
            // too.
            if (drain < stats->mMana)
                stats->DrainMana(drain);
            else
                BreakFocus();
        }
        // Asked again because the drain above may just have broken the focus.
        if (mFocus)
        {
            mFocusTimeLeft -= dt;
            if (mFocusTimeLeft < 0.0f)
                BreakFocus();
        }
    }

    if (mBusyTime != 0.0f)
    {
        mBusyTime -= dt;
        const bool validIndex = mCurrentIndex >= 0 && mCurrentIndex < static_cast<int>(mEntries.size());
        CAbility* ability = mCurrentRecord ? mCurrentRecord->ability.Get() : nullptr;
        if (mBusyTime < 0.0f)
        {
            // Reached while still casting when one step jumps past the whole delay: with 0.25
            // left, a delay of 0.2 and a step of 0.3, the countdown lands at -0.05. The ability
            // must still be performed, but no delay phase is started.
            if (mState == stCasting && validIndex && ability)
            {
                CAbilityEntry& entry = mEntries[mCurrentIndex];
                // The level the cast began at, with the next-cast bonus it
                // took: a context made again for changed aspects keeps it,
                // and takes no bonus that waits for the next cast.
                const int level = entry.context ? static_cast<int>(entry.context->mAspects.Get(aLevel))
                                                : mCurrentRecord->level;
                if (!CExecutionContext::IsCurrent(mOwner, entry.context.Get(), level))
                    entry.context =
                        CExecutionContext::CreateAtLevel(mOwner, mOwner, GetOwnerAbilityCodes(), level);
                CAbility::Perform(mOwner, ability, entry.context, mFocus);
                EndPhase();
                mCurrentRecord = nullptr;
            }
            else if (mState == stDelay)
                EndPhase();
            mState = stIdle;
            mBusyTime = 0.0f;
        }
        else if (mState == stCasting && validIndex && mEntries[mCurrentIndex].delay > mBusyTime)
        {
            // The cast is over: performed now, then the delay.
            EndPhase();
            mState = stDelay;
            if (ability)
            {
                // A reference of its own keeps the context alive should performing the ability
                // change the entries.
                const RefCntPtr<CExecutionContext> context = mEntries[mCurrentIndex].context;
                StartPhase(eskDelayingAbility, ability, context);
                // A focus ability whose channel ended during the cast is not performed; BreakFocus
                // sets the time left to 0.
                if (!ability->mFocus || mFocusTimeLeft > 0.0f)
                    CAbility::Perform(mOwner, ability, context, mFocus);
            }
        }
    }

    for (CAbilityEntry& entry : mEntries)
    {
        // Held at exactly 0, since GetReadyAbilities compares with 0 for equality.
        entry.cooldownLeft -= dt;
        if (entry.cooldownLeft < 0.0f)
            entry.cooldownLeft = 0.0f;
    }
}

void CAbilityPerformer::MarkInterrupted(const CAbility* ability)
{
    mInterrupted = ability;
}

void CAbilityPerformer::Recover()
{
    if (mState == stDelay)
    {
        EndPhase();
        mState = stIdle;
        mBusyTime = 0.0f;
    }
    // Only the interrupted use is owed its time: a cooldown cut short for
    // every ability would make each conversation a way to have them all
    // back.
    const int interrupted = mInterrupted ? FindAbilityIndex(mInterrupted.Get()) : -1;
    // Forgotten whether or not the ability is still known, so one interruption is made good at
    // most once.
    mInterrupted = nullptr;
    // If the same ability is being cast again, the cooldown belongs to that new use and stays.
    if (interrupted >= 0 && (mState != stCasting || interrupted != mCurrentIndex))
        mEntries[static_cast<size_t>(interrupted)].cooldownLeft = 0.0f;
}

void CAbilityPerformer::SetHolding(const SAnimation* animation)
{
    // A cast or delay keeps its state. Set to idle or holding in the middle of a cast, it would no
    // longer be recognised by Update and the ability would not be performed.
    if (mState != stIdle && mState != stHolding)
        return;
    mState = animation ? stHolding : stIdle;
    mHoldingAnimation = animation;
}

bool CAbilityPerformer::BreakFocus()
{
    if (!mFocus)
        return false;
    // Cleared before the release, since other holders share this object and learn of the end only
    // through it.
    mFocus->mActive = 0;
    mFocus.Release();
    mFocusTimeLeft = 0.0f;
    mFocusedAbility = nullptr;
    Diagnostics::Write("Focus broken!\n");
    return true;
}

bool CAbilityPerformer::GetCurrentAbilityTimes(float& cooldown, float& delay, float& castTime) const
{
    if (!mCurrentRecord || mCurrentIndex < 0 || mCurrentIndex >= static_cast<int>(mEntries.size()))
        return false;
    const CAbilityEntry& entry = mEntries[mCurrentIndex];
    cooldown = entry.cooldown;
    delay = entry.delay;
    castTime = entry.castTime;
    return true;
}

// The indices are added to what the vector already holds, and the result counts all entries, not
// just the ready ones.
int CAbilityPerformer::GetReadyAbilities(std::vector<int>& ready) const
{
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (mEntries[i].cooldownLeft == 0.0f)
            ready.push_back(static_cast<int>(i));
    return static_cast<int>(mEntries.size());
}

void CAbilityPerformer::RandomizeDefaultAttack()
{
    if (!mAbilities)
        return;
    std::vector<int> candidates;
    for (size_t i = 0; i < mAbilities->size(); ++i)
    {
        const CAbility* ability = (*mAbilities)[i].ability.Get();
        if (ability &&
            (ability->mClass == acMelee || ability->mClass == acBullet || ability->mClass == acSelf))
            candidates.push_back(static_cast<int>(i));
    }
    if (candidates.empty())
        return;
    CRand::GetSingleton();
    // Picks a position among the candidates, not an ability index: with candidates 0, 2 and 3, a
    // random 7 gives position 1 and so ability 2. Without candidates the default attack stays as
    // it was.
    mDefaultAttack = candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
    Diagnostics::Printf("Ability set to %s\n", (*mAbilities)[mDefaultAttack].ability->GetName().c_str());
}
