#include "Logic/CEnemy.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CDropManager.h"

CEnemy::CEnemy(const std::wstring& name) : CActor(name)
{
    mController = new CActorAI(this);
}

CActorAI* CEnemy::GetAI() const
{
    return static_cast<CActorAI*>(mController);
}

void CEnemy::Kill()
{
    if (!mDead)
        CDropManager::GetSingleton()->DropItem(mPosition);
    CActor::Kill();
}
