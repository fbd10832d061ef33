#ifndef CAPPLIEDEFFECT_H
#define CAPPLIEDEFFECT_H

#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>

class CEffectSource;
class CExecutionContext;
class CFocusObject;

// One running instance of an effect on one physical: a damage over time, a
// modifier, a stun, a repeated or delayed sub-effect. It keeps what caused
// it, the cast it belongs to and the focus of a channelled ability.
class CAppliedEffect : public Memory::CRefPoolable
{
public:
    CAppliedEffect();
    // Lets go of the focus, the context, its own source and the cause, in
    // that order.
    ~CAppliedEffect() override;

    static RefCntPtr<CAppliedEffect> Create();
    static Memory::CPool<CAppliedEffect>& GetPool();

    // It leaves its physical: no longer alive, and the source that stands
    // for it reports its cause as gone (still chained to what caused it).
    void Detach();

    // 0 once detached from its physical.
    uint8_t mAlive = 1;
    // Seconds left; NaN or +infinity never run out.
    float mTimeLeft = 0.0f;
    // Seconds until the next re-application.
    float mTimer = 0.0f;
    // 0 re-applies every step, +infinity never again.
    float mPeriod = 0.0f;
    // The effect cell it runs.
    int32_t mOffset = 0;
    RefCntPtr<CEffectSource> mSource;
    // The source that stands for the applied effect itself once attached.
    RefCntPtr<CEffectSource> meAsSource;
    RefCntPtr<CExecutionContext> mContext;
    RefCntPtr<CFocusObject> mFocus;
    // The graphical effect it shows; 0 for none.
    uint64_t mGraphicalEffect = 0;
    // It carries the sub-effect of a "recastable" or a "delayed": each time
    // it is due it runs that sub-effect anew rather than being it.
    uint8_t mCarrier = 0;
    // A "delayed" runs its sub-effect whole once; a "recastable" runs it
    // with its period as the factor (amounts per second).
    uint8_t mWhole = 0;
    // Its re-applications per update were cut and that was reported.
    uint8_t mCapReported = 0;
};

#endif
