/*
 * Decides whether a monster's ability is worth using at this moment, from limits read out of XML.
 * Loading replaces missing limits with values that Check treats as switched off. Check then runs
 * as a chain of vetoes, where the first failed test returns false.
 */
#include "Logic/AI/CAIAbilityHint.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Utils/EngineAssert.h"
#include "Utils/MathsFunc.h"

#include <algorithm>
#include <cmath>

namespace
{
float ReadChild(const XmlDocument& document, xml_node* element, const char* name, float defaultValue)
{
    xml_node* child = document.GetChild(name, element);
    return child ? document.GetFloat("", child, defaultValue) : defaultValue;
}
} // namespace

void CAIAbilityHint::LoadFromXml(const XmlDocument& document, xml_node* element)
{
    // Without an element the limits keep their present values.
    if (!element)
        return;
    mPlayerDistance = ReadChild(document, element, "player-distance", -1.0f);
    mPlayerAngle = ReadChild(document, element, "player-angle", -1.0f);
    mHpLess = std::clamp(ReadChild(document, element, "hp-less", 1.0f), 0.0f, 1.0f);
    mHpMore = std::clamp(ReadChild(document, element, "hp-more", 0.0f), 0.0f, 1.0f);
}

bool CAIAbilityHint::Check(CPhysical* player, CActor* actor) const
{
    HV_ASSERT_AT(mAbility != nullptr, "mAbility != NULL", __FILE__, __LINE__);
    if (!player || !actor)
        return false;
    if (mAbility->mClass == acMelee)
    {
        CAbilityPerformer& performer = actor->mAbilityPerformer;
        // The performer's context for this ability goes into the reach test, so the result depends
        // on the actor's own state.
        if (!CAbility::IsTargetInReach(player, mAbility, actor,
                                       performer.GetContext(performer.FindAbilityIndex(mAbility))))
            return false;
    }
    const sf::Vector2f toPlayer = player->mPosition - actor->mPosition;
    if (mPlayerDistance >= 0.0f && VectorLength(toPlayer) > mPlayerDistance)
        return false;
    // The absolute value makes the limit apply to both sides of the facing direction.
    if (mPlayerAngle >= 0.0f &&
        std::fabs(AngleBetweenVectors(AngleToDirection(static_cast<float>(actor->mRotation)), toPlayer)) >
            mPlayerAngle)
        return false;
    if (mHpLess < 1.0f || mHpMore > 0.0f)
    {
        const float maxHp = actor->mStats.mBase.Get(aMaxHP);
        // No share of nothing: an actor without maximum HP is never healthy
        // or wounded enough.
        if (!(maxHp > 0.0f))
            return false;
        const float share = actor->mStats.mHP / maxHp;
        // Lower bound of the share: with 0.5, 50 of 100 HP passes and 49 fails.
        if (mHpLess < 1.0f && !(share >= mHpLess))
            return false;
        // Upper bound: with 0.25, 25 of 100 HP passes and 26 fails.
        if (mHpMore > 0.0f && !(share <= mHpMore))
            return false;
    }
    return true;
}
