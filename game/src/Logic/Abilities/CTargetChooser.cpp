#include "Logic/Abilities/CTargetChooser.h"

void CTargetChooser::Load(const XmlDocument&, xml_node*) {}

CPhysical* CTargetChooser::ChooseAroundBullet(const RefCntPtr<CExecutionContext>& /*context*/,
                                              CBullet* /*bullet*/)
{
    return nullptr;
}
