#ifndef CEFFECTSOURCEHALF_H
#define CEFFECTSOURCEHALF_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/EEffectSourceKind.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Memory/RefCntPtr.h"

class CAbility;
class CEffectSource;

// One half of an effect source: its kind and what it holds. A bullet,
// detector, actor or other physical is held through a safe pointer, since a
// source commonly outlives the bullet or the actor behind it; it then reads
// null.
struct CEffectSourceHalf
{
    EEffectSourceKind kind = eskNone;
    CSafePtrNode<CPhysical> object;
    // The ability of the ability kinds; abilities live as long as the
    // resource manager.
    CAbility* ability = nullptr;
    RefCntPtr<CAppliedEffect> effect;
    RefCntPtr<CEffectSource> next;
};

#endif
