#ifndef CACTORAI_H
#define CACTORAI_H

#include "Logic/CActorController.h"

class CAIScheme;

// The controller of a monster or an NPC, acting by its AI scheme. The
// behaviour of schemes is still to come; the scheme and its parameter are
// kept.
class CActorAI : public CActorController
{
public:
    explicit CActorAI(CActor* actor) : CActorController(actor) {}

    // Detaches the old scheme and attaches the new one (which may be null).
    static void SetScheme(CActorAI* ai, CAIScheme* scheme, float parameter);

    CAIScheme* mScheme = nullptr;
    float mSchemeParameter = 0.0f;
    // Set for NPCs: the AI carries out no order and uses no ability.
    int mHold = 0;
};

#endif
