#ifndef CDOORTEMPLATE_H
#define CDOORTEMPLATE_H

#include "Logic/CPhysicalTemplate.h"

struct SAnimation;

// Doors of one kind ("type" "door"): their animations by state. A map object
// gives a door its condition ("cond") and its opening effect
// ("effect-on-open").
class CDoorTemplate : public CPhysicalTemplate
{
public:
    const char* GetTypeName() const override { return "CDoorTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    // The door shows its closed animation from the start.
    CPhysical* CreatePhysical(const std::wstring& name) override;
    // The open animation.
    void SetupPreview(CDisplayable* cursor) override;
    void AddAnimations(CAnimationPictures& pictures) const override;
    bool AlwaysSpawn() const override { return true; }

    std::unique_ptr<PhysicalParams> ReadParams(const XmlDocument& document, xml_node* element,
                                               std::unique_ptr<PhysicalParams> params) override;
    void ApplyParams(CPhysical* physical, const PhysicalParams* params) override;
    void WriteParams(std::ostream& out, const PhysicalParams* params, int depth) override;

    const SAnimation* mClosedAnim = nullptr;
    const SAnimation* mOpenAnim = nullptr;
    const SAnimation* mClosingAnim = nullptr;
    const SAnimation* mOpeningAnim = nullptr;
};

#endif
