#include "Logic/CDetector.h"

#include "Logic/PhysicalCategory.h"

CDetector::CDetector(const std::wstring& name) : CPhysical(name)
{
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
