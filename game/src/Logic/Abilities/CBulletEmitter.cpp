#include "Logic/Abilities/CBulletEmitter.h"

#include "Logic/Effects/CEffectManager.h"

void CBulletEmitter::Load(const XmlDocument& document, xml_node* element)
{
    if (!element)
        return;
    if (xml_node* effect = document.GetChild("effect", element))
        mEffect.reset(CEffectManager::GetSingleton()->LoadEffect(document, effect));
}

// Bullets do not fly yet: a volley fires nothing.
void CBulletEmitter::Fire(CPhysical* /*shooter*/, RefCntPtr<CExecutionContext> /*context*/,
                          RefCntPtr<CEffectSource> /*source*/)
{
}
