#ifndef CPLAYERCONTROLLER_H
#define CPLAYERCONTROLLER_H

#include "Logic/CActorController.h"

class CTriggerEffects;

// Turns a player's bound actions into movement and ability use. So far it
// holds what the player's template gives it; reading the actions is still to
// come.
class CPlayerController : public CActorController
{
public:
    explicit CPlayerController(CActor* actor);
    ~CPlayerController() override;

    // The player's key-sequence effects, owned by the player's template.
    CTriggerEffects* mTriggerEffects = nullptr;
};

#endif
