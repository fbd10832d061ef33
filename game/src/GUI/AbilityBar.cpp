#include "GUI/AbilityBar.h"

#include "GUI/CAbilitySlot.h"
#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"
#include "resourcemanager/CResourceManager.h"

namespace GUI
{
void AbilityBar::RefreshSlotSprites(const std::string& imageName)
{
    System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(imageName);
    for (const WidgetRef<CAbilitySlot>& slot : mSlots)
    {
        if (!slot)
            continue;
        if (!slot->mBackground)
            slot->mBackground = NewSprite(slot->mZ);
        if (image && slot->mBackground)
            slot->mBackground->SetImage(image);
    }
}
} // namespace GUI
