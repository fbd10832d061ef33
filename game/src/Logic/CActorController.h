#ifndef CACTORCONTROLLER_H
#define CACTORCONTROLLER_H

#include "Logic/Effects/CEffectSource.h"
#include "Utils/Memory/RefCntPtr.h"

class CActor;

// Steers one actor; owned and deleted by the actor. The AI and the player
// controller derive from it: they set the inputs, then move and turn the
// actor once a frame, which only a free actor does.
class CActorController
{
public:
    explicit CActorController(CActor* actor) : mActor(actor) {}
    CActorController(const CActorController&) = delete;
    CActorController& operator=(const CActorController&) = delete;
    virtual ~CActorController() = default;

    // A held or dying actor stands still; the inputs and the move kind are
    // cleared for the next frame.
    virtual void Update(float secondsElapsed);
    // The actor took that damage from the source.
    virtual void OnDamaged(float damage, RefCntPtr<CEffectSource> source);

    // Sets the velocity from the inputs, relative to the facing: diagonal
    // moves are no faster. With no input the velocity stays.
    void Move(float speed);
    // Turns by the step (degrees, signed), kept within 0 to 360; a step that
    // is no number turns nothing.
    void Turn(float step);

    CActor* mActor;
    // -1, 0 or 1; positive to the actor's right.
    int mStrafe = 0;
    // -1, 0 or 1.
    int mForward = 0;
    // Facing in degrees, the controller's running copy of the rotation.
    float mAngle = 0.0f;
};

#endif
