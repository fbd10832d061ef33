#ifndef ABILITYBAR_H
#define ABILITYBAR_H

#include "GUI/WidgetRef.h"

#include <array>
#include <string>

namespace GUI
{
class CAbilitySlot;

// The record of one player's ability bar: its three slot widgets (any may be
// missing). The game screens hold one per player.
class AbilityBar
{
public:
    static constexpr int kSlotCount = 3;

    // Gives every existing slot the named background image, creating the
    // background at the slot's z when it has none; a name that names no image
    // leaves the backgrounds as they are.
    void RefreshSlotSprites(const std::string& imageName);

    std::array<WidgetRef<CAbilitySlot>, kSlotCount> mSlots;
};
} // namespace GUI

#endif
