#ifndef CAPPLIEDEFFECTCONTAINER_H
#define CAPPLIEDEFFECTCONTAINER_H

#include "Utils/Memory/RefCntPtr.h"

#include <cstddef>
#include <vector>

class CAppliedEffect;
class CEffectSource;
class CPhysical;

// The effects that act on one physical over time (actors, bullets, hooks),
// advanced by the physical's own update: it re-applies them on their
// period, ends them when their time is up or their focus breaks, removes
// them on request, and reports the damage they deal to the owner's bleeder
// at most once a second per effect.
//
// What the effects run may reach back into the container: it may attach new
// effects (they start in the next update), ask for removals (they wait for
// the end of the update) or remove the owner altogether (the update stops
// at once).
class CAppliedEffectContainer
{
public:
    struct Entry
    {
        RefCntPtr<CAppliedEffect> effect;
        // Damage dealt under the effect since the last report.
        float damage = 0.0f;
        // Seconds until the next report.
        float countdown = 1.0f;
        // Asked to end; it ends at the end of the update or of the removal.
        bool ending = false;
    };

    // Re-applications of one effect in one update: a shorter period than
    // the step allows is cut here (and reported once per effect).
    static constexpr int kMaxReapplicationsPerUpdate = 100;

    // The attached physical must exist.
    explicit CAppliedEffectContainer(CPhysical* attached);
    // Detaches every effect without ending it: the owner is going anyway.
    ~CAppliedEffectContainer();
    CAppliedEffectContainer(const CAppliedEffectContainer&) = delete;
    CAppliedEffectContainer& operator=(const CAppliedEffectContainer&) = delete;

    // Adds the effect; it is first due one period from now. It gets the
    // source that stands for it, chained to its own cause.
    void Attach(const RefCntPtr<CAppliedEffect>& effect);
    void Update(float secondsElapsed);
    // Ends every effect caused by that very source.
    void RemoveBySource(const RefCntPtr<CEffectSource>& source);
    // Ends every effect whose cell lies in first .. last. While the
    // container updates nothing is removed: false when an effect matches.
    bool RemoveInRange(int first, int last);
    // Adds damage dealt under an applied effect to that effect's entry; false
    // when the effect is not attached here.
    bool AccumulateDamage(const CAppliedEffect* effect, float amount);
    // Reports the gathered damage of each entry whose second has run out to
    // the owner's bleeder, when it has one.
    void FlushDamage(float secondsElapsed);

    CPhysical* GetAttached() const { return mAttached; }
    const std::vector<Entry>& GetEntries() const { return mEntries; }

private:
    // Ends the entries asked to end, until none is left.
    void EndPending();

    CPhysical* mAttached;
    std::vector<Entry> mEntries;
    bool mUpdating = false;
    bool mPendingEnds = false;
};

#endif
