#include "input/CPlayerController.h"

#include <cstdio>

CPlayerController::CPlayerController(CActor* actor) : CActorController(actor)
{
    std::fprintf(stderr, "CPlayerController::CPlayerController()\n");
}

CPlayerController::~CPlayerController()
{
    std::fprintf(stderr, "CPlayerController::~CPlayerController()\n");
}
