#ifndef ABILITYBAR_H
#define ABILITYBAR_H

#include "GUI/WidgetRef.h"

#include <array>
#include <string>

namespace GUI
{
class CWindow;
class CTextArea;
class CAbilitySlot;

// One player's bar of three ability slots at the bottom of the screen, shown
// beside the open ability window. Abilities are dragged into its slots; the
// bar writes them back to the player's controller when the window closes.
class AbilityBar
{
public:
    static constexpr int kSlotCount = 3;
    static constexpr float kWidth = 180.0f;
    static constexpr float kHeight = 60.0f;

    // The window "pl<p>-abi-bar" with three slot frames, each holding the
    // key label "key" and the slot "slot"; hidden. The pictures come with
    // SetPictures.
    void Build(int player);
    // The holder's and the slot frames' pictures, loaded when the bar is
    // first shown.
    void SetPictures();
    // Player 0's bar 180 pixels from the left, player 1's 360 pixels from the
    // right, 60 pixels above the bottom; anchored to those edges, so it stays
    // there when the window is resized.
    void Place();
    // Each label names the key of "Abi-<i>", or of "Slot-<i>" for a scheme
    // that binds the slots separately; a label whose slot has no key keeps
    // its text.
    void UpdateKeyLabels();
    // The player's controller takes, per slot, the index of the slot's
    // ability among the player's abilities, or -1 (an empty slot, or an
    // ability the player has not learnt).
    void ApplySlotsToPlayer();
    // Gives each slot frame the named background picture.
    void RefreshSlotSprites(const std::string& imageName);

    int mPlayer = 0;
    WidgetRef<CWindow> mWindow;
    std::array<WidgetRef<CWindow>, kSlotCount> mSlotWindows;
    std::array<WidgetRef<CTextArea>, kSlotCount> mKeyLabels;
    std::array<WidgetRef<CAbilitySlot>, kSlotCount> mSlots;
};
} // namespace GUI

#endif
