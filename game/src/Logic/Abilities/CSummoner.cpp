#include "Logic/Abilities/CSummoner.h"

void CSummoner::Load(const XmlDocument&, xml_node*) {}
