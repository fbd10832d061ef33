#ifndef CITEMTEMPLATE_H
#define CITEMTEMPLATE_H

#include "Logic/CPhysicalTemplate.h"
#include "Logic/SItemDesc.h"

// Items of one kind ("type" "item"): what the item is (level, effect, drop
// rate, name, image). Every item is a quarter of a tile wide.
class CItemTemplate : public CPhysicalTemplate
{
public:
    static constexpr float kItemRadius = 0.125f;
    static constexpr float kItemSize = 0.25f;

    const char* GetTypeName() const override { return "CItemTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    // The item's image.
    void SetupPreview(CDisplayable* cursor) override;
    bool AlwaysSpawn() const override { return false; }

    SItemDesc mItem;
};

#endif
