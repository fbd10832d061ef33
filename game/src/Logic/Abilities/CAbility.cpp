#include "Logic/Abilities/CAbility.h"

#include "Utils/XmlDocument.h"

bool CAbility::Load(System::Resource::ParamMap& params)
{
    XmlDocument document(params["name"], "root");
    return document.GetRoot() && document.GetString("type") == "ability";
}
