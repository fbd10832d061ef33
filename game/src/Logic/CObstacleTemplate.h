#ifndef COBSTACLETEMPLATE_H
#define COBSTACLETEMPLATE_H

#include "Logic/CPhysicalTemplate.h"
#include "Logic/Stats/CStats.h"

struct SAnimation;

// Obstacles of one kind ("type" "obstacle"): their animations, colour and
// the range of their stats.
class CObstacleTemplate : public CPhysicalTemplate
{
public:
    const char* GetTypeName() const override { return "CObstacleTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    // The standing animation.
    void SetupPreview(CDisplayable* cursor) override;
    void AddAnimations(CAnimationPictures& pictures) const override;
    bool AlwaysSpawn() const override { return false; }

    const SAnimation* mDefAnim = nullptr;
    const SAnimation* mDieAnim = nullptr;
    CStats mMinStats;
    CStats mMaxStats;
};

#endif
