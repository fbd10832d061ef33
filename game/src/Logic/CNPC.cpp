/*
 * Gives an actor its own AI and runs that AI ahead of the actor's update.
 */
#include "Logic/CNPC.h"

#include "Logic/AI/CActorAI.h"

#include <memory>

CNPC::CNPC(const std::wstring& name) : CActor(name)
{
    auto ai = std::make_unique<CActorAI>(this);
    ai->mHold = 1;
    mController = std::move(ai);
}

CActorAI* CNPC::GetAI() const
{
    // The cast is unchecked, so mController must hold a CActorAI or nothing.
    return static_cast<CActorAI*>(mController.get());
}

void CNPC::Update(float secondsElapsed)
{
    if (mController)
        mController->Update(secondsElapsed);
    CActor::Update(secondsElapsed);
}
