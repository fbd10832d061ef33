#ifndef CAIABILITYHINT_H
#define CAIABILITYHINT_H

#include "Utils/XmlDocument.h"

class CAbility;
class CActor;
class CPhysical;

// How monsters use one ability: the distance, angle and share of health at
// which the ability is worth trying. Held by the ability; a negative
// distance or angle, "hp-less" 1 and "hp-more" 0 test nothing.
class CAIAbilityHint
{
public:
    explicit CAIAbilityHint(CAbility* ability) : mAbility(ability) {}

    // Reads the children of the "ai-hint" element; missing ones keep their
    // defaults, and the two health shares are taken into 0 .. 1.
    void LoadFromXml(const XmlDocument& document, xml_node* element);
    // Whether the actor should use the ability against the player now: in
    // reach for a melee ability, then every test the hint sets. An actor
    // without maximum HP fails the health tests.
    bool Check(CPhysical* player, CActor* actor) const;

    CAbility* mAbility;
    float mPlayerDistance = -1.0f;
    float mPlayerAngle = -1.0f;
    float mHpLess = 1.0f;
    float mHpMore = 0.0f;
};

#endif
