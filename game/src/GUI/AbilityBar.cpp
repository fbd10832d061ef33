#include "GUI/AbilityBar.h"

#include "CLocale.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/ScreenTexts.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/CHudStaticText.h"
#include "input/CBindManager.h"
#include "input/CPlayerController.h"

using System::Input::CBindManager;

namespace GUI
{
namespace
{
// The holder, the slot frames in front of it and the slots (always at 21) in
// front of those each have a layer of their own.
constexpr int kBarZ = 23;
constexpr int kFrameZ = 22;
// The label fills the lower part of the slot, its text small enough to fit
// there with its descenders.
constexpr float kKeyTextSize = 13.0f;
constexpr float kKeyOutline = 1.0f;
constexpr const char* kHolderImage = "data/GUI/abilities-holder.png";
} // namespace

void AbilityBar::Build(int player)
{
    mPlayer = player;
    std::string name = "pl";
    name += std::to_string(player);
    name += "-abi-bar";
    mWindow = CRoot::GetSingleton()->CreateWindow(name, kBarZ);
    Place();
    for (int i = 0; i < kSlotCount; ++i)
    {
        const size_t at = static_cast<size_t>(i);
        CWindow* frame = mWindow->CreateWindow("slot-bg-" + std::to_string(i), kFrameZ);
        frame->mRelPos = sf::Vector2f(0.06f + 0.30f * static_cast<float>(i), 0.1f);
        frame->mRelSize = sf::Vector2f(0.28f, 0.8f);
        mSlotWindows[at] = frame;

        CTextArea* key = frame->CreateTextArea("key");
        key->mRelPos = sf::Vector2f(0.03f, 0.62f);
        key->mRelSize = sf::Vector2f(0.94f, 0.36f);
        key->SetTextSize(1, LocaleFont(CLocale::FontDialog), kKeyTextSize);
        // White outlined in black reads on every slot, on the dark empty
        // frame as on a light icon or the lit frame of a drag.
        if (key->mLabel)
        {
            key->mLabel->mText.setFillColor(sf::Color::White);
            key->mLabel->mText.setOutlineColor(sf::Color::Black);
            key->mLabel->mText.setOutlineThickness(kKeyOutline);
        }
        mKeyLabels[at] = key;

        CAbilitySlot* slot = frame->CreateAbilitySlot("slot");
        slot->mRelSize = sf::Vector2f(1.0f, 1.0f);
        mSlots[at] = slot;
    }
    UpdateKeyLabels();
    mWindow->SetVisible(false, true);
}

void AbilityBar::SetPictures()
{
    if (mWindow)
        mWindow->SetImage(kHolderImage);
    RefreshSlotSprites(CRoot::kSlotImage);
}

void AbilityBar::Place()
{
    if (!mWindow)
        return;
    mWindow->mRelPos = sf::Vector2f(mPlayer == 0 ? 0.0f : 1.0f, 1.0f);
    mWindow->mRelSize = sf::Vector2f(0.0f, 0.0f);
    mWindow->mAbsPos = sf::Vector2f(mPlayer == 0 ? kWidth : -2.0f * kWidth, -kHeight);
    mWindow->mAbsSize = sf::Vector2f(kWidth, kHeight);
}

void AbilityBar::UpdateKeyLabels()
{
    const CBindManager* binds = CBindManager::GetActualBindManager(mPlayer);
    for (int i = 0; i < kSlotCount; ++i)
    {
        CTextArea* label = mKeyLabels[static_cast<size_t>(i)].Get();
        if (!label)
            continue;
        // A scheme with keys of its own for the slots binds "Slot-<i>".
        const std::wstring key =
            ActionKeyName(binds, "Abi-" + std::to_string(i), "Slot-" + std::to_string(i));
        if (key.empty())
            continue;
        label->mText = key;
        label->mDirty = true;
    }
}

void AbilityBar::ApplySlotsToPlayer()
{
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(mPlayer);
    if (!player)
        return;
    CPlayerController* controller = player->GetController();
    if (!controller)
        return;
    for (int i = 0; i < kSlotCount; ++i)
    {
        const size_t at = static_cast<size_t>(i);
        controller->mSlotAbility[at] = -1;
        const CAbilitySlot* slot = mSlots[at].Get();
        if (!slot || !slot->mAbility)
            continue;
        for (size_t r = 0; r < player->mAbilities.size(); ++r)
        {
            if (player->mAbilities[r].ability == slot->mAbility)
            {
                controller->mSlotAbility[at] = static_cast<int>(r);
                break;
            }
        }
    }
}

void AbilityBar::RefreshSlotSprites(const std::string& imageName)
{
    for (const WidgetRef<CWindow>& frame : mSlotWindows)
        if (frame)
            frame->SetImage(imageName);
}
} // namespace GUI
