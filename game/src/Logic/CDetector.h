#ifndef CDETECTOR_H
#define CDETECTOR_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>

// An invisible circle that runs an effect on the physicals of its filter
// that it touches, for a number of updates, and then dies. An "area" effect
// makes one that lives for a single update. This is its least form: it
// looks for what it touches in its own update; contact through the
// collision sweep, its other flags and its destruction callbacks come with
// the detectors' own rules.
class CDetector : public CPhysical
{
public:
    // Runs the effect on everything it touches.
    static constexpr uint32_t kApplyOnContact = 0x1;

    explicit CDetector(const std::wstring& name);

    void Update(float secondsElapsed) override;

    // Categories it acts on.
    uint32_t mFilter = 0;
    uint32_t mFlags = 0;
    // The effect cell it runs; -1 for none.
    int mEffectCell = -1;
    // Updates left before it dies.
    int mUpdatesLeft = 1;
    bool mActive = false;
    // What caused it, and the cast its effect belongs to.
    RefCntPtr<CEffectSource> mCause;
    RefCntPtr<CExecutionContext> mContext;
};

#endif
