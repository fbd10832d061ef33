#include "Logic/Abilities/CTargetChooser.h"

void CTargetChooser::Load(const XmlDocument&, xml_node*) {}
