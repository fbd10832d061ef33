/*
 * Reads an item's description into mItem and builds items that point back to it. An item holds
 * only the address of that description, so the template has to stay alive for as long as its items
 * are used.
 */
#include "Logic/CItemTemplate.h"

#include "CLocalizator.h"
#include "Logic/CItem.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectManager.h"
#include "Rendering/CDisplayable.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

bool CItemTemplate::ReadXml(const XmlDocument& document)
{
    CPhysicalTemplate::ReadXml(document);
    if (!HasType(document, "item"))
        return false;
    mItem.mName =
        CLocalizator::GetSingleton()->Translate(document.GetString("value", document.GetChild("name")));
    mItem.mDropRate = document.GetFloat("value", document.GetChild("droprate"), 0.0f);
    mItem.mLevel = document.GetInt("value", document.GetChild("level"), 0);
    mItem.mImage = document.GetString("filename", document.GetChild("image"));
    // Cleared first, so that rereading cannot keep an old effect. An item without one is still
    // accepted, and CItem::Use then does nothing.
    mItem.mEffect.reset();
    if (xml_node* effect = document.GetChild("effect"))
        mItem.mEffect.reset(CEffectManager::GetSingleton()->LoadEffect(document, effect));
    else
        Diagnostics::Printf("Item %s doesn't have any effect\n", WStringToUtf8(mItem.mName).c_str());
    return true;
}

CPhysical* CItemTemplate::CreatePhysical(const std::wstring& name)
{
    CItem* item = CPhysicalManager::GetSingleton()->Create<CItem>(name);
    if (!item)
        return nullptr;
    item->mTemplate.Reset(this);
    item->SetImage(mItem.mImage);
    item->SetRadius(kItemRadius);
    if (item->mDisplayable)
        item->mDisplayable->SetUniformSize(kItemSize);
    // The description is shared, not copied: reading the template again also changes what existing
    // items do when used.
    item->mItemDesc = &mItem;
    item->mGenre = mGenre;
    return item;
}

void CItemTemplate::SetupPreview(CDisplayable* cursor)
{
    cursor->SetUniformSize(kItemSize);
    cursor->SetStaticImage(mItem.mImage, -1, 0.0f);
}
