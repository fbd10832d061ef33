#include "Logic/CNPC.h"

#include "Logic/AI/CActorAI.h"

CNPC::CNPC(const std::wstring& name) : CActor(name)
{
    CActorAI* ai = new CActorAI(this);
    ai->mHold = 1;
    mController = ai;
}

CActorAI* CNPC::GetAI() const
{
    return static_cast<CActorAI*>(mController);
}
