#ifndef CITEM_H
#define CITEM_H

#include "Logic/CPhysical.h"

struct SItemDesc;

// A small pick-up lying in the world; a player who touches it uses it.
class CItem : public CPhysical
{
public:
    static constexpr int kLayer = 55;

    explicit CItem(const std::wstring& name);

    // Runs the item's effect on the actor; whoever calls it removes the item.
    virtual void Use(CPhysical* actor);

    // Its template's, not owned.
    const SItemDesc* mItemDesc = nullptr;
};

#endif
