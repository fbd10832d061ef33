/*
 * Reads an optional effect and applies it once to each hook it creates.
 */
#include "Logic/CHookTemplate.h"

#include "Logic/CHook.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

bool CHookTemplate::ReadXml(const XmlDocument& document)
{
    CPhysicalTemplate::ReadXml(document);
    if (!HasType(document, "hook"))
        return false;
    // Dropped first, so that rereading a description without an effect leaves no old one behind.
    mEffect.reset();
    if (xml_node* effect = document.GetChild("effect"))
        mEffect.reset(CEffectManager::GetSingleton()->LoadEffect(document, effect));
    return true;
}

CPhysical* CHookTemplate::CreatePhysical(const std::wstring& name)
{
    CHook* hook = CPhysicalManager::GetSingleton()->Create<CHook>(L"");
    if (!hook)
        return nullptr;
    hook->mTemplate.Reset(this);
    hook->mCategory = PHYSICAL_HOOK;
    // Applied last, so the effect meets a hook that already has its template and category.
    if (mEffect)
        mEffect->ApplyToActor(hook);
    return hook;
}

void CHookTemplate::SetupPreview(CDisplayable* cursor)
{
    cursor->SetStaticImage(CHook::kEditorIcon, -1, 0.0f);
    // A cursor already on the preview layer is not added to it again.
    if (cursor->GetZIndex() != kPreviewLayer)
        CDrawableManager::GetSingleton()->AddDrawable(cursor, kPreviewLayer);
}
