#include "GUI/CAbilitySlot.h"

#include "Rendering/CHudSprite.h"

namespace GUI
{
CAbilitySlot::CAbilitySlot(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_ABILITY_SLOT, parent, z)
{
}

CAbilitySlot::~CAbilitySlot() = default;
} // namespace GUI
