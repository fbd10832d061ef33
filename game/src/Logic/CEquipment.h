#ifndef CEQUIPMENT_H
#define CEQUIPMENT_H

#include "Logic/SEquipmentItem.h"
#include "Utils/CSingleton.h"

#include <string>
#include <vector>

// The quest items the players share: what NPCs hand over in conversations
// and ask back. Kept in memory only, in the order given; one id may be held
// more than once.
class CEquipment : public CSingleton<CEquipment>
{
    friend class CSingleton<CEquipment>;

public:
    void AddItem(const std::wstring& id, const std::wstring& name);
    // Removes the first item of that id, if any.
    void RemoveItem(const std::wstring& id);
    bool HasItem(const std::wstring& id) const;
    // Drops every item: a new or loaded game starts with none.
    void Clear() { mItems.clear(); }

    const std::vector<SEquipmentItem>& GetItems() const { return mItems; }

private:
    CEquipment();
    ~CEquipment() override;

    std::vector<SEquipmentItem> mItems;
};

#endif
