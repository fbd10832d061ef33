#ifndef CHOOKTEMPLATE_H
#define CHOOKTEMPLATE_H

#include "Logic/CPhysicalTemplate.h"
#include "Logic/Effects/CEffectHandle.h"

#include <memory>

// Hooks of one kind ("type" "hook"): an effect run on every new hook. Hooks
// are unnamed.
class CHookTemplate : public CPhysicalTemplate
{
public:
    static constexpr int kPreviewLayer = 40;

    const char* GetTypeName() const override { return "CHookTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    // The hook's editor icon, in front of the physicals.
    void SetupPreview(CDisplayable* cursor) override;
    bool AlwaysSpawn() const override { return true; }

    std::unique_ptr<CEffectHandle> mEffect;
};

#endif
