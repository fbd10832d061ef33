#ifndef IDEFFERDLOADABLE_H
#define IDEFFERDLOADABLE_H

#include "Utils/XmlDocument.h"

// An object an effect owns that reads its element only after the effect
// around it has been compiled, because its element may hold effects of its
// own and the effect table must stay contiguous.
class IDefferedLoadable
{
public:
    virtual ~IDefferedLoadable() = default;
    virtual void Load(const XmlDocument& document, xml_node* element) = 0;
};

#endif
