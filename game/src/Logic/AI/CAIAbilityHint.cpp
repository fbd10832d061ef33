#include "Logic/AI/CAIAbilityHint.h"

#include <algorithm>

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
    if (!element)
        return;
    mPlayerDistance = ReadChild(document, element, "player-distance", -1.0f);
    mPlayerAngle = ReadChild(document, element, "player-angle", -1.0f);
    mHpLess = std::clamp(ReadChild(document, element, "hp-less", 1.0f), 0.0f, 1.0f);
    mHpMore = std::clamp(ReadChild(document, element, "hp-more", 0.0f), 0.0f, 1.0f);
}
