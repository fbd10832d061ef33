#include "Logic/Abilities/CTriggerEffects.h"

#include "Utils/XmlDocument.h"

#include <cstdio>

void CTriggerEffects::Load(const std::string& file, AnimSet* animationSet)
{
    mFile = file;
    mAnimationSet = animationSet;
    XmlDocument document(file, "root");
    const std::string type = document.GetString("type");
    if (type != "trigger-effects")
        std::fprintf(stderr,
                     "WARNING: trying to load file %s as \"trigger-effects\", but its \"%s\". ABORTING\n",
                     file.c_str(), type.c_str());
}
