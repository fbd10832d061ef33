#ifndef CBULLETTEMPLATE_H
#define CBULLETTEMPLATE_H

#include "Logic/CPhysicalTemplate.h"

#include <string>
#include <vector>

struct SAnimation;

// Bullets of one kind ("type" "bullet"): size, radius and picture of the
// bullets that abilities fire. The damage and effect names serve the owners
// of the bullets; creating one does not use them. Bullets are unnamed.
class CBulletTemplate : public CPhysicalTemplate
{
public:
    const char* GetTypeName() const override { return "CBulletTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    bool AlwaysSpawn() const override { return false; }

    float mDamageMin = 0.0f;
    float mDamageMax = 0.0f;
    const SAnimation* mAnimation = nullptr;
    std::vector<std::string> mImages;
    std::vector<std::string> mEffects;
    std::vector<std::string> mDestroyEffects;
};

#endif
