#ifndef CDETECTOR_H
#define CDETECTOR_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/SDestructionCallbacks.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cmath>
#include <limits>
#include <vector>

class CActor;

// An invisible physical that reacts to what touches it in the collision
// sweep: melee strikes and "area" effects make one that lives a single step,
// and every lair keeps one on its spawn point. It filters its touchers by
// category, may demand that they stand in a cone in front of it, marks that
// it was touched and remembers by whom, applies its effect to each toucher
// under a source of its own, and can start a conversation with an NPC. Each
// update closes a frame: what touched it becomes what touched it before.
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
    // Tells the watchers first.
    ~CDetector() override;

    // Starts a pending conversation, counts its life down and closes the
    // frame of touches, then moves by its velocity.
    void Update(float secondsElapsed) override;
    // A physical of the sweep overlaps the detector.
    void OnContact(CPhysical* other);
    // Whether the other lies within reach and inside the cone of the
    // detector's rotation and opening.
    bool IsInCone(const CPhysical& other) const;

    // Makes the detector's own source when it has none and chains it to
    // what created the detector.
    void SetCauseSource(const RefCntPtr<CEffectSource>& cause);
    // The context the detector's effect runs in.
    void SetParentSource(const RefCntPtr<CExecutionContext>& context);

    uint32_t mFilter = 0;
    int mFlags = 0;
    // Updates left; -1 for no limit, 0 ends it at its next update.
    int mFramesLeft = -1;
    // Seconds left; NaN for no limit. It ends once this reaches 0.
    float mTimeLeft = std::numeric_limits<float>::quiet_NaN();
    // The first cell of the effect; below 0 for none.
    int mEffect = -1;
    float mConeAngle = 0.0f;
    bool mActive = true;
    // Touched in this frame, and in the frame before.
    bool mTriggered = false;
    bool mTriggeredBefore = false;
    RefCntPtr<CEffectSource> mCauseSource;
    RefCntPtr<CEffectSource> mOwnSource;
    RefCntPtr<CExecutionContext> mParentContext;
    // The NPC touched in this frame; what touched it in this frame and the
    // one before. Safe pointers: the registry may delete any of them before
    // the detector's next update.
    CSafePtrNode<CActor> mTalkTarget;
    std::vector<CSafePtrNode<CPhysical>> mTouchers;
    std::vector<CSafePtrNode<CPhysical>> mPreviousTouchers;
    SDestructionCallbacks mDestructionCallbacks;

private:
    void MakeOwnSource();
};

#endif
