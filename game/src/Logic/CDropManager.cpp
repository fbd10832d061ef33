/*
 * Keeps item templates sorted by level and draws from them when a drop is asked for. LoadItems
 * fills the list only while it is empty, so ClearItems has to come before a reload. DropItem picks
 * one template and rolls against its drop rate plus a bonus, which grows with each miss and
 * returns to zero on a hit; ClearItems leaves that bonus as it is.
 */
#include "Logic/CDropManager.h"

#include "Logic/CItem.h"
#include "Logic/CItemTemplate.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Utils/Diagnostics.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>

CDropManager::CDropManager()
{
    Diagnostics::Line("CDropManager::CDropManager()");
}

CDropManager::~CDropManager()
{
    Diagnostics::Line("CDropManager::~CDropManager()");
}

CDropManager::ELoadResult CDropManager::LoadItems(const std::string& file)
{
    if (!mDropList.empty())
    {
        Diagnostics::Printf(
            "warning: CDropManager::LoadItems - a drop list is already loaded, %s not read; clear the "
            "items first\n",
            file.c_str());
        return AlreadyLoaded;
    }
    XmlDocument document(file, "root");
    if (document.GetString("type") != "droplist")
    {
        Diagnostics::Printf("warning: CDropManager::LoadItems - %s is no drop list\n", file.c_str());
        return Failed;
    }
    Diagnostics::Printf("CDropManage loading items data from %s ...", file.c_str());
    int count = 0;
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    for (xml_node* entry = document.GetChild("item"); entry; entry = entry->next_sibling("item"))
    {
        ++count;
        const std::string itemFile = document.GetString("filename", entry);
        // An entry that is no item template is still counted, so the closing line can tell the
        // difference: 10 entries with 8 item templates report 8 loaded and 2 skipped.
        if (CItemTemplate* item = dynamic_cast<CItemTemplate*>(resources->GetTemplate(itemFile)))
            mDropList.emplace_back(item);
        else
            Diagnostics::Printf("CDropManager::LoadItems - can't locate item file (%s)\n", itemFile.c_str());
    }
    // DropItem's search depends on this order; the stable sort keeps templates of equal level in
    // file order.
    std::stable_sort(mDropList.begin(), mDropList.end(),
                     [](const System::Resource::ResourceRef<CItemTemplate>& a,
                        const System::Resource::ResourceRef<CItemTemplate>& b)
                     { return a->mItem.mLevel < b->mItem.mLevel; });
    Diagnostics::Printf("Loading items data finished, loaded %d items (skipped %d items)\n",
                        static_cast<int>(mDropList.size()), count - static_cast<int>(mDropList.size()));
    return Loaded;
}

void CDropManager::ClearItems()
{
    mDropList.clear();
}

CItem* CDropManager::DropItem(const sf::Vector2f& position)
{
    if (mDropList.empty())
        return nullptr;
    // The list is sorted: the templates that may drop come first.
    const auto eligible = std::find_if(mDropList.begin(), mDropList.end(),
                                       [](const System::Resource::ResourceRef<CItemTemplate>& item)
                                       { return item->mItem.mLevel >= kDropLevelLimit; });
    // The position of the first template at the limit is also the number below it: levels 1, 5, 11
    // and 12 give a count of 2, the upper bound for the draw.
    const uint32_t count = static_cast<uint32_t>(eligible - mDropList.begin());
    CItemTemplate* chosen = mDropList[count > 0 ? RandomRange(0, count) : 0].Get();
    const float r = RandomFloat() * 1.1f;
    // For a rate of 0.05 after ten misses, r has to fall below 0.05 + 10 * 0.002 = 0.07. An equal
    // value is a miss.
    if (!(r < chosen->mItem.mDropRate + mDropBonus))
    {
        mDropBonus += kBonusPerMiss;
        return nullptr;
    }
    mDropBonus = 0.0f;
    CItem* item = dynamic_cast<CItem*>(chosen->CreatePhysical(L""));
    if (!item)
        return nullptr;
    item->SetPosition(position, false);
    CGraphicalEffects::GetSingleton()->ShowEffectOn(CGraphicalEffect::Setup("item-circle"), item, nullptr);
    Diagnostics::Printf("Item drop - %s\n", WStringToUtf8(chosen->mItem.mName).c_str());
    return item;
}
