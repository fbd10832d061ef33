#ifndef CTARGETCHOOSER_H
#define CTARGETCHOOSER_H

#include "Utils/XmlDocument.h"

// Chooses the targets of a "retarget" effect around its target. It reads its
// element as soon as the effect is compiled; so far it reads nothing of it,
// how it chooses is still to come.
class CTargetChooser
{
public:
    void Load(const XmlDocument& document, xml_node* element);
};

#endif
