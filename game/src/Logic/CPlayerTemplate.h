#ifndef CPLAYERTEMPLATE_H
#define CPLAYERTEMPLATE_H

#include "Logic/CActorTemplate.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CAbilityTree;
class CTriggerEffects;

// A player's template ("type" "player", the file "data/player/player" and the
// player's number): the player's key-sequence effects, ability trees and the
// images of its HUD, which the file must have.
class CPlayerTemplate : public CActorTemplate
{
public:
    static constexpr size_t kHudImageCount = 19;
    // The names of the HUD images, in their order.
    static const char* const kHudImageNames[kHudImageCount];

    CPlayerTemplate();
    ~CPlayerTemplate() override;

    const char* GetTypeName() const override { return "CPlayerTemplate"; }
    bool ReadXml(const XmlDocument& document) override;
    CPhysical* CreatePhysical(const std::wstring& name) override;
    bool AlwaysSpawn() const override { return true; }

    std::unique_ptr<CTriggerEffects> mTriggerEffects;
    std::vector<std::unique_ptr<CAbilityTree>> mAbilityTrees;
    std::vector<std::string> mAbilityTreeCodes;
    std::array<std::string, kHudImageCount> mHudImages;
};

#endif
