#include "GUI/AbilityBar.h"

#include "CGameOptions.h"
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
constexpr int kBarZ = 22;
constexpr float kKeyTextSize = 15.0f;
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
        CWindow* frame = mWindow->CreateWindow("slot-bg-" + std::to_string(i));
        frame->mRelPos = sf::Vector2f(0.06f + 0.30f * static_cast<float>(i), 0.1f);
        frame->mRelSize = sf::Vector2f(0.28f, 0.8f);
        mSlotWindows[at] = frame;

        CTextArea* key = frame->CreateTextArea("key");
        key->mRelPos = sf::Vector2f(0.03f, 0.67f);
        key->mRelSize = sf::Vector2f(0.94f, 0.27f);
        key->SetTextSize(1, LocaleFont(CLocale::FontDialog), kKeyTextSize);
        if (key->mLabel)
            key->mLabel->mText.setFillColor(sf::Color(255, 255, 255, 150));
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
    const CGameOptions* options = CGameOptions::GetSingleton();
    const float width = static_cast<float>(options->GetWidth());
    const float height = static_cast<float>(options->GetHeight());
    mWindow->mAbsPos = sf::Vector2f(mPlayer == 0 ? kWidth : width - 2.0f * kWidth, height - kHeight);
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
        const std::wstring key = ActionKeyName(binds, "Abi-" + std::to_string(i));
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
