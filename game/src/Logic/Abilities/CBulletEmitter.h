#ifndef CBULLETEMITTER_H
#define CBULLETEMITTER_H

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/IDefferedLoadable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <memory>

class CPhysical;

// Fires the bullets of a "bullet" effect or a bullet ability. So far it reads
// only the effect its bullets carry; how it fires is still to come.
class CBulletEmitter : public IDefferedLoadable
{
public:
    // Reads the child "effect" of the element, when there is one.
    void Load(const XmlDocument& document, xml_node* element) override;
    // Fires one volley from the shooter, in the context and under the source.
    void Fire(CPhysical* shooter, RefCntPtr<CExecutionContext> context, RefCntPtr<CEffectSource> source);

    std::unique_ptr<CEffectHandle> mEffect;
};

#endif
