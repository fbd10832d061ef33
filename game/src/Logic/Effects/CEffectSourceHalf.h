#ifndef CEFFECTSOURCEHALF_H
#define CEFFECTSOURCEHALF_H

#include "Logic/Abilities/CAbility.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/EEffectSourceKind.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Memory/RefCntPtr.h"
#include "resourcemanager/ResourceRef.h"

class CEffectSource;

// One half of an effect source: its kind and what it holds. A bullet,
// detector, actor or other physical is held through a safe pointer, since a
// source commonly outlives the bullet or the actor behind it; it then reads
// null.
struct CEffectSourceHalf
{
    EEffectSourceKind kind = eskNone;
    CSafePtrNode<CPhysical> object;
    // The ability of the ability kinds, held: a source outlives the cast
    // that made it (a bullet in flight, an effect that lasts).
    System::Resource::ResourceRef<CAbility> ability;
    RefCntPtr<CAppliedEffect> effect;
    RefCntPtr<CEffectSource> next;
};

#endif
