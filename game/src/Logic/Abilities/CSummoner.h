#ifndef CSUMMONER_H
#define CSUMMONER_H

#include "Logic/Effects/IDefferedLoadable.h"

// Summons the monsters of a "summon" effect. So far it reads nothing of its
// element; what it summons is still to come.
class CSummoner : public IDefferedLoadable
{
public:
    void Load(const XmlDocument& document, xml_node* element) override;
};

#endif
