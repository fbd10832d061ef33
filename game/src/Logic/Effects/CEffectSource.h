#ifndef CEFFECTSOURCE_H
#define CEFFECTSOURCE_H

#include "Logic/Effects/CEffectSourceHalf.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>

class CAbility;
class CActor;
class CBullet;

// The record of what caused an effect (a bullet, an ability, a detector, an
// applied effect, an actor, a physical), chained to what caused that in
// turn: damage, knockback and linked graphics read it to find who did it and
// where it came from. The primary half is the direct cause; the secondary
// half is, as a rule, chained to the source of the cause. Sources live on
// the heap and go when their last reference does.
class CEffectSource : public Memory::CRefPoolable
{
public:
    CEffectSource();
    // Lets go of the secondary half, then the primary (in each, the next
    // source before the applied effect).
    ~CEffectSource() override;

    // A source whose primary half is the physical (bullet, detector, actor
    // or generic physical kinds) or the ability (the ability kinds).
    static RefCntPtr<CEffectSource> Init(EEffectSourceKind kind, CPhysical* object);
    static RefCntPtr<CEffectSource> Init(EEffectSourceKind kind, CAbility* ability);
    static RefCntPtr<CEffectSource> CEffectSourceFromBullet(CBullet* bullet);
    static RefCntPtr<CEffectSource> CEffectSourceFromAppliedEffect(const RefCntPtr<CAppliedEffect>& effect);

    // Each turns the half into its kind, first letting go of what that kind
    // does not use.
    static void SetBullet(CEffectSourceHalf& half, CBullet* bullet);
    static void SetChained(CEffectSourceHalf& half, const RefCntPtr<CEffectSource>& next);
    static void SetAppliedEffect(CEffectSourceHalf& half, const RefCntPtr<CAppliedEffect>& effect);
    // Chains the secondary half to the cause, so the chain of causes of a
    // derived source stays whole.
    void SetSecondaryChained(const RefCntPtr<CEffectSource>& cause);

    // The actor behind the source: an actor half, or the actor behind a
    // chained half's next source. When both halves lead to one, the
    // secondary half's wins (with a line on the standard error stream).
    CActor* GetPhysical() const;
    // Whether the half's kind holds a physical (chained halves count, with
    // no physical of their own).
    static bool HasPhysical(const CEffectSourceHalf& half);
    // Both halves to the standard error stream, each line behind `indent`
    // tabs; a chained half's source follows one tab further in.
    void Dump(int indent) const;

    // 0 once the cause is gone (its position can no longer be trusted).
    uint8_t mValid = 1;
    CEffectSourceHalf mPrimary;
    CEffectSourceHalf mSecondary;

private:
    static void SetObject(CEffectSourceHalf& half, EEffectSourceKind kind, CPhysical* object,
                          CAbility* ability);
    static CActor* GetHalfPhysical(const CEffectSourceHalf& half);
    static void DumpHalf(const CEffectSourceHalf& half, int indent);
};

#endif
