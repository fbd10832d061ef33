#ifndef CENEMYTEMPLATE_H
#define CENEMYTEMPLATE_H

#include "Logic/CActorTemplate.h"

#include <string>
#include <vector>

// Monsters of one kind ("type" "enemy"): each takes one of the template's AI
// schemes at random.
class CEnemyTemplate : public CActorTemplate
{
public:
    const char* GetTypeName() const override { return "CEnemyTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    bool AlwaysSpawn() const override { return false; }

    std::vector<std::wstring> mAISchemes;
    // A scheme name no scheme answers is reported once per template: a
    // monster given it stands still.
    bool mReportedUnknownScheme = false;
    // Locale keys or texts of the bestiary.
    std::string mBestiaryName;
    std::string mBestiaryDesc;
    // The range of the monsters' sight in tiles ("sight"); without it they
    // see every player wherever they are.
    bool mHasSight = false;
    float mSightMin = 0.0f;
    float mSightMax = 0.0f;
};

#endif
