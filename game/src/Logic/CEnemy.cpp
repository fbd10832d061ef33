#include "Logic/CEnemy.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CDropManager.h"

#include <memory>

CEnemy::CEnemy(const std::wstring& name) : CActor(name)
{
    mController = std::make_unique<CActorAI>(this);
}

CActorAI* CEnemy::GetAI() const
{
    return static_cast<CActorAI*>(mController.get());
}

void CEnemy::Kill()
{
    // One drop per death: a monster lying dying drops nothing more.
    if (!IsDead())
        CDropManager::GetSingleton()->DropItem(mPosition);
    CActor::Kill();
}
