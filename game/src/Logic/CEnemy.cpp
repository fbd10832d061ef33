#include "Logic/CEnemy.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CBestiary.h"
#include "Logic/CDropManager.h"
#include "Logic/boss/CBossManager.h"

#include <memory>

CEnemy::CEnemy(const std::wstring& name) : CActor(name)
{
    mController = std::make_unique<CActorAI>(this);
}

CActorAI* CEnemy::GetAI() const
{
    return static_cast<CActorAI*>(mController.get());
}

void CEnemy::Update(float secondsElapsed)
{
    if (mController)
        mController->Update(secondsElapsed);
    CActor::Update(secondsElapsed);
}

void CEnemy::Kill()
{
    // One death is paid for once: hit twice in one sweep, or killed while
    // dying, it neither drops again nor tells anyone again.
    if (IsDead())
        return;
    CDropManager::GetSingleton()->DropItem(mPosition);
    CBossManager::GetSingleton()->ForgetDeadBoss(this);
    CBestiary::GetSingleton()->EnableMonster(dynamic_cast<const CActorTemplate*>(mTemplate.Get()));
    CActor::Kill();
}
