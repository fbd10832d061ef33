#include "Logic/CDetector.h"

#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"

#include <vector>

CDetector::CDetector(const std::wstring& name) : CPhysical(name)
{
    mHasDisplayable = false;
    mCategory = PHYSICAL_DETECTOR;
}

CDetector::~CDetector()
{
    // Whatever still holds the detector's source must not trust where it was.
    if (mOwnSource)
        mOwnSource->mValid = 0;
}

void CDetector::SetCauseSource(const RefCntPtr<CEffectSource>& cause)
{
    if (!mOwnSource)
        mOwnSource = CEffectSource::Init(eskDetector, this);
    mCauseSource = cause;
    mOwnSource->SetSecondaryChained(cause);
}

void CDetector::SetParentSource(const RefCntPtr<CExecutionContext>& context)
{
    mParentContext = context;
}

void CDetector::Update(float /*secondsElapsed*/)
{
    if (mDead)
        return;
    const CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    if (mActive && (mFlags & kApplyEffect) && mEffect >= 0 && tree)
    {
        std::vector<CPhysical*> found;
        tree->FindInRadius(mPosition, mRadius, mFilter, found);
        // What it runs may remove others of what it found.
        std::vector<CSafePtrNode<CPhysical>> touched;
        touched.reserve(found.size());
        for (CPhysical* physical : found)
            if (physical != this)
                touched.emplace_back(physical);
        if (!mOwnSource)
            SetCauseSource(mCauseSource);
        const RefCntPtr<CEffectSource> source = mOwnSource;
        CSafePtrNode<CPhysical> self(this);
        for (const CSafePtrNode<CPhysical>& physical : touched)
        {
            if (physical && !physical->mDead)
                CEffectManager::GetSingleton()->Execute(physical.Get(), mEffect, source, mParentContext, {});
            if (!self)
                return;
        }
    }
    if (mFramesLeft > 0 && --mFramesLeft == 0)
        mDead = true;
}
