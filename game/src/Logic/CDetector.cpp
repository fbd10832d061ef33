#include "Logic/CDetector.h"

#include "GUI/CDialogDisplayer.h"
#include "Logic/CActor.h"
#include "Logic/CNPC.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"

CDetector::CDetector(const std::wstring& name) : CPhysical(name)
{
    mHasDisplayable = false;
    mCategory = PHYSICAL_DETECTOR;
    mDestructionCallbacks.owner = this;
}

CDetector::~CDetector()
{
    CActor::RunDestructionCallbacks(mDestructionCallbacks);
    mTouchers.clear();
    mPreviousTouchers.clear();
    // Whatever still holds the detector's source must not trust where it was.
    if (mOwnSource)
        mOwnSource->mValid = 0;
}

void CDetector::MakeOwnSource()
{
    if (!mOwnSource)
        mOwnSource = CEffectSource::Init(eskDetector, this);
}

void CDetector::SetCauseSource(const RefCntPtr<CEffectSource>& cause)
{
    MakeOwnSource();
    mCauseSource = cause;
    mOwnSource->SetSecondaryChained(cause);
}

void CDetector::SetParentSource(const RefCntPtr<CExecutionContext>& context)
{
    mParentContext = context;
}

void CDetector::Update(float secondsElapsed)
{
    if ((mFlags & kTalk) && mTalkTarget)
    {
        CActor* npc = mTalkTarget.Get();
        // One that started dying since it was touched has nothing to say.
        if (!npc->IsDead())
        {
            Diagnostics::Write("I want to talk to you!\n");
            GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
            dialog->StartDialog(dynamic_cast<CNPC*>(npc));
            // The world stops in the middle of the strike that began the
            // conversation; the key that lets it run again finishes it.
            CActor* striker = mCauseSource ? mCauseSource->GetPhysical() : nullptr;
            if (dialog->IsRunning() && striker)
                striker->mAbilityPerformer.MarkInterrupted(mCauseSource->mPrimary.ability.Get());
        }
    }
    // Time runs out at 0: only NaN means no limit, so a detector given no
    // time at all does not live on for ever.
    if (mFramesLeft == 0 || mTimeLeft <= 0.0f)
    {
        mDead = true;
        mActive = false;
        return;
    }
    if (mFramesLeft > 0)
        --mFramesLeft;
    if (mTimeLeft > 0.0f)
        mTimeLeft -= secondsElapsed;
    mTriggeredBefore = mTriggered;
    mTriggered = false;
    mTalkTarget = nullptr;
    mPreviousTouchers.swap(mTouchers);
    mTouchers.clear();
    CPhysical::Update(secondsElapsed);
}

bool CDetector::IsInCone(const CPhysical& other) const
{
    const sf::Vector2f d = other.mPosition - mPosition;
    const float reach = mRadius + other.mRadius;
    if (d.x * d.x + d.y * d.y > reach * reach)
        return false;
    const sf::Vector2f facing = AngleToDirection(static_cast<float>(mRotation));
    return IsInSector(other.mPosition, mPosition, facing, mConeAngle, other.mRadius);
}

void CDetector::OnContact(CPhysical* other)
{
    if (!other || !mActive || mDead || !(other->mCategory & mFilter))
        return;
    if ((mFlags & kConeTest) && !IsInCone(*other))
        return;
    if (mFlags & kMarkTriggered)
        mTriggered = true;
    if (mFlags & kRemember)
        mTouchers.emplace_back(other);
    if ((mFlags & kApplyEffect) && mEffect >= 0)
    {
        if (!mOwnSource)
        {
            MakeOwnSource();
            if (mCauseSource)
                mOwnSource->SetSecondaryChained(mCauseSource);
        }
        // What the effect does may end the detector or the other.
        CSafePtrNode<CPhysical> self(this);
        CSafePtrNode<CPhysical> touched(other);
        const RefCntPtr<CEffectSource> source = mOwnSource;
        const RefCntPtr<CExecutionContext> context = mParentContext;
        CEffectManager::GetSingleton()->Execute(other, mEffect, source, context, {});
        if (!self || !touched)
            return;
    }
    if ((mFlags & kTalk) && other->mCategory == PHYSICAL_NPC)
        if (CActor* npc = dynamic_cast<CActor*>(other))
            mTalkTarget = npc;
}
