#ifndef CABILITY_H
#define CABILITY_H

#include "resourcemanager/IResource.h"

// The definition of one ability, read from its file (root "type"
// "ability") and shared by every actor that knows it. So far only the file's
// kind is checked; what the ability does is still to come.
class CAbility : public System::Resource::IResource
{
public:
    const char* GetTypeName() const override { return "CAbility"; }
    // Reads the file named by the parameter "name".
    bool Load(System::Resource::ParamMap& params) override;
};

#endif
