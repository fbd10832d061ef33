#ifndef CTARGETCHOOSER_H
#define CTARGETCHOOSER_H

#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/RefCntPtr.h"
#include "Utils/XmlDocument.h"

class CBullet;
class CPhysical;

// Chooses the targets of a "retarget" effect around its target, and the
// target a homing bullet steers for. It reads its element as soon as the
// effect is compiled; so far it reads nothing of it and chooses nothing, how
// it chooses is still to come.
class CTargetChooser
{
public:
    virtual ~CTargetChooser() = default;

    void Load(const XmlDocument& document, xml_node* element);
    // The physical the bullet should home on, searched around it (the bullet
    // itself excluded), or null.
    virtual CPhysical* ChooseAroundBullet(const RefCntPtr<CExecutionContext>& context, CBullet* bullet);
};

#endif
