#ifndef CNPCTEMPLATE_H
#define CNPCTEMPLATE_H

#include "Logic/CActorTemplate.h"

#include <string>
#include <vector>

// Non-player characters of one kind ("type" "npc") with their dialogue
// files.
class CNPCTemplate : public CActorTemplate
{
public:
    const char* GetTypeName() const override { return "CNPCTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    bool AlwaysSpawn() const override { return true; }

    std::vector<std::string> mDialogFiles;
};

#endif
