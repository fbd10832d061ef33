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

void CDetector::Update(float /*secondsElapsed*/)
{
    if (mDead)
        return;
    const CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    if (mActive && (mFlags & kApplyOnContact) && mEffectCell >= 0 && tree)
    {
        std::vector<CPhysical*> found;
        tree->FindInRadius(mPosition, mRadius, mFilter, found);
        // What it runs may remove others of what it found.
        std::vector<CSafePtrNode<CPhysical>> touched;
        touched.reserve(found.size());
        for (CPhysical* physical : found)
            if (physical != this)
                touched.emplace_back(physical);
        RefCntPtr<CEffectSource> source = CEffectSource::Init(eskDetector, this);
        source->SetSecondaryChained(mCause);
        CSafePtrNode<CPhysical> self(this);
        for (const CSafePtrNode<CPhysical>& physical : touched)
        {
            if (physical && !physical->mDead)
                CEffectManager::GetSingleton()->Execute(physical.Get(), mEffectCell, source, mContext, {});
            if (!self)
                return;
        }
    }
    if (--mUpdatesLeft <= 0)
        mDead = true;
}
