#ifndef CACTORCONTROLLER_H
#define CACTORCONTROLLER_H

class CActor;

// Steers one actor; owned and deleted by the actor. The AI and the player
// controller derive from it.
class CActorController
{
public:
    explicit CActorController(CActor* actor) : mActor(actor) {}
    CActorController(const CActorController&) = delete;
    CActorController& operator=(const CActorController&) = delete;
    virtual ~CActorController() = default;

    CActor* mActor;
    // -1, 0 or 1; positive to the actor's right.
    int mStrafe = 0;
    // -1, 0 or 1.
    int mForward = 0;
    // Facing in degrees, the controller's running copy of the rotation.
    float mAngle = 0.0f;
};

#endif
