#include "input/CPlayerController.h"

#include "Utils/Diagnostics.h"

CPlayerController::CPlayerController(CActor* actor) : CActorController(actor)
{
    Diagnostics::Line("CPlayerController::CPlayerController()");
}

CPlayerController::~CPlayerController()
{
    Diagnostics::Line("CPlayerController::~CPlayerController()");
}
