/*
 * Holds the quest items as a plain list searched by id. Adding does not check for duplicates, so
 * an id added twice needs two removals.
 */
#include "Logic/CEquipment.h"

#include "Utils/Diagnostics.h"

#include <algorithm>

namespace
{
// The predicate refers to the caller's string, which must outlive it.
auto WithId(const std::wstring& id)
{
    return [&id](const SEquipmentItem& item) { return item.id == id; };
}
} // namespace

CEquipment::CEquipment()
{
    Diagnostics::Line("CEquipment::CEquipment()");
}

CEquipment::~CEquipment()
{
    Diagnostics::Line("CEquipment::~CEquipment()");
}

void CEquipment::AddItem(const std::wstring& id, const std::wstring& name)
{
    mItems.push_back(SEquipmentItem{id, name});
}

void CEquipment::RemoveItem(const std::wstring& id)
{
    const auto item = std::find_if(mItems.begin(), mItems.end(), WithId(id));
    if (item != mItems.end())
        mItems.erase(item);
}

bool CEquipment::HasItem(const std::wstring& id) const
{
    return std::any_of(mItems.begin(), mItems.end(), WithId(id));
}
