#include "Logic/Effects/CAppliedEffectContainer.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CFocusObject.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"

#include <cmath>
#include <utility>

namespace
{
// Times are summed step by step in floats: a second of 40 steps of 0.025 s
// may come out a hair above 0. What falls due, or runs out, within this
// much of the step counts as happening in it, so that a repeat due as its
// effect ends still runs.
constexpr float kDueTolerance = 1e-4f;
} // namespace

CAppliedEffectContainer::CAppliedEffectContainer(CPhysical* attached) : mAttached(attached)
{
    HV_ASSERT_AT(mAttached != nullptr, "mAttached!=NULL", __FILE__, __LINE__);
}

CAppliedEffectContainer::~CAppliedEffectContainer()
{
    for (Entry& entry : mEntries)
        entry.effect->Detach();
    mEntries.clear();
}

void CAppliedEffectContainer::Attach(const RefCntPtr<CAppliedEffect>& effect)
{
    if (!effect)
        return;
    effect->mTimer = effect->mPeriod;
    Entry& entry = mEntries.emplace_back();
    entry.effect = effect;
    effect->meAsSource = CEffectSource::CEffectSourceFromAppliedEffect(effect);
    effect->meAsSource->SetSecondaryChained(effect->mSource);
}

void CAppliedEffectContainer::Update(float secondsElapsed)
{
    // Most of a crowd carries nothing: no guard pointer, no bleeder lookup.
    if (mEntries.empty() && !mPendingEnds)
        return;
    CEffectManager* manager = CEffectManager::GetSingleton();
    // What an effect runs may remove the owner, and with it this container.
    CSafePtrNode<CPhysical> owner(mAttached);
    mUpdating = true;
    // Effects attached from here on start in the next update; entries are
    // read by index after every call, since the vector may grow under us.
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (mEntries[i].ending)
            continue;
        const RefCntPtr<CAppliedEffect> effect = mEntries[i].effect;
        const float period = effect->mPeriod;
        if (period <= 0.0f)
        {
            // Every step; a negative period too, rather than never again.
            manager->Reapply(mAttached, effect, effect->mWhole ? 1.0f : secondsElapsed);
            if (!owner)
                return;
        }
        else
        {
            effect->mTimer -= secondsElapsed;
            int applied = 0;
            while (effect->mTimer <= kDueTolerance && !mEntries[i].ending)
            {
                if (++applied > kMaxReapplicationsPerUpdate)
                {
                    if (!effect->mCapReported)
                    {
                        Diagnostics::Printf("warning: the effect at cell %d repeats every %g s, more than "
                                            "%d times in a step of %g s; the rest of each step is dropped\n",
                                            effect->mOffset, static_cast<double>(period),
                                            kMaxReapplicationsPerUpdate, static_cast<double>(secondsElapsed));
                        effect->mCapReported = 1;
                    }
                    effect->mTimer = period;
                    break;
                }
                effect->mTimer += period;
                manager->Reapply(mAttached, effect, effect->mWhole ? 1.0f : period);
                if (!owner)
                    return;
            }
        }
        if (mEntries[i].ending)
            continue;
        effect->mTimeLeft -= secondsElapsed;
        const bool timeUp = !(effect->mTimeLeft > kDueTolerance) && !std::isnan(effect->mTimeLeft);
        const bool focusLost = effect->mFocus && !effect->mFocus->mActive;
        if (timeUp || focusLost)
        {
            mEntries[i].ending = true;
            mPendingEnds = true;
        }
    }
    FlushDamage(secondsElapsed);
    EndPending();
    mUpdating = false;
}

void CAppliedEffectContainer::EndPending()
{
    CEffectManager* manager = CEffectManager::GetSingleton();
    while (mPendingEnds)
    {
        mPendingEnds = false;
        for (size_t i = 0; i < mEntries.size();)
        {
            if (!mEntries[i].ending)
            {
                ++i;
                continue;
            }
            // Out of the container first, so that undoing it (a modifier
            // recomputed) no longer counts it; the last entry takes its place.
            RefCntPtr<CAppliedEffect> effect = std::move(mEntries[i].effect);
            if (i + 1 != mEntries.size())
                mEntries[i] = std::move(mEntries.back());
            mEntries.pop_back();
            manager->EndAppliedEffect(mAttached, effect);
            effect->Detach();
        }
    }
}

void CAppliedEffectContainer::RemoveBySource(const RefCntPtr<CEffectSource>& source)
{
    for (Entry& entry : mEntries)
        if (!entry.ending && entry.effect->mSource == source)
        {
            entry.ending = true;
            mPendingEnds = true;
        }
    if (!mUpdating)
        EndPending();
}

bool CAppliedEffectContainer::RemoveInRange(int first, int last)
{
    for (Entry& entry : mEntries)
    {
        if (entry.ending || entry.effect->mOffset < first || entry.effect->mOffset > last)
            continue;
        if (mUpdating)
            return false;
        entry.ending = true;
        mPendingEnds = true;
    }
    EndPending();
    return true;
}

bool CAppliedEffectContainer::AccumulateDamage(const CAppliedEffect* effect, float amount)
{
    for (Entry& entry : mEntries)
        if (entry.effect.Get() == effect)
        {
            entry.damage += amount;
            return true;
        }
    return false;
}

void CAppliedEffectContainer::FlushDamage(float secondsElapsed)
{
    CBleeder* bleeder = mAttached->GetBleeder();
    if (!bleeder)
        return;
    IEffectWorld* world = CEffectManager::GetSingleton()->GetWorld();
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        Entry& entry = mEntries[i];
        if (entry.damage == 0.0f)
            continue;
        entry.countdown -= secondsElapsed;
        if (entry.countdown >= 0.0f)
            continue;
        entry.countdown = 1.0f;
        const float damage = std::exchange(entry.damage, 0.0f);
        const RefCntPtr<CEffectSource> source = entry.effect->meAsSource;
        world->Bleed(bleeder, damage, source);
    }
}
