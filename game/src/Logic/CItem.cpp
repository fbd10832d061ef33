/*
 * Sets an item's layer and category, and applies its description's effect, if any, on use.
 */
#include "Logic/CItem.h"

#include "Logic/PhysicalCategory.h"
#include "Logic/SItemDesc.h"

CItem::CItem(const std::wstring& name) : CPhysical(name)
{
    SetLayer(kLayer);
    mCategory = PHYSICAL_ITEM;
}

void CItem::Use(CPhysical* actor)
{
    if (mItemDesc && mItemDesc->mEffect)
        mItemDesc->mEffect->ApplyToPhysical(actor);
}
