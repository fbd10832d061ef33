#include "Logic/Abilities/CTriggerEffects.h"

#include "Utils/Diagnostics.h"
#include "Utils/XmlDocument.h"

void CTriggerEffects::Load(const std::string& file, AnimSet* animationSet)
{
    mFile = file;
    mAnimationSet = animationSet;
    XmlDocument document(file, "root");
    const std::string type = document.GetString("type");
    if (type != "trigger-effects")
        Diagnostics::Printf(
            "WARNING: trying to load file %s as \"trigger-effects\", but its \"%s\". ABORTING\n",
            file.c_str(), type.c_str());
}
