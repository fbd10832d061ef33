#ifndef CDETECTOR_H
#define CDETECTOR_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cmath>
#include <limits>

// An invisible physical that reacts to what touches it: melee strikes and
// "area" effects make one that lives a single step. This is its least form:
// it looks for what it touches in its own update; contact through the
// collision sweep, its other flags and its destruction callbacks come with
// the detectors' own rules.
class CDetector : public CPhysical
{
public:
    // Flag bits.
    static constexpr int kMarkTriggered = 1;
    static constexpr int kRemember = 2;
    static constexpr int kApplyEffect = 4;
    static constexpr int kConeTest = 8;
    static constexpr int kTalk = 16;

    explicit CDetector(const std::wstring& name);
    ~CDetector() override;

    // Runs its effect on what it touches, then counts down its life.
    void Update(float secondsElapsed) override;

    // Makes the detector's own source when it has none and chains it to
    // what created the detector.
    void SetCauseSource(const RefCntPtr<CEffectSource>& cause);
    // The context the detector's effect runs in.
    void SetParentSource(const RefCntPtr<CExecutionContext>& context);

    uint32_t mFilter = 0;
    int mFlags = 0;
    // Updates left; -1 for no limit.
    int mFramesLeft = -1;
    float mTimeLeft = std::numeric_limits<float>::quiet_NaN();
    // The first cell of the effect; below 0 for none.
    int mEffect = -1;
    float mConeAngle = 0.0f;
    bool mActive = true;
    RefCntPtr<CEffectSource> mCauseSource;
    RefCntPtr<CEffectSource> mOwnSource;
    RefCntPtr<CExecutionContext> mParentContext;
};

#endif
