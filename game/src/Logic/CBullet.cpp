#include "Logic/CBullet.h"

CBullet::CBullet(const std::wstring& name) : CPhysical(name), mAppliedEffects(this) {}

void CBullet::Update(float secondsElapsed)
{
    // What its effects run may remove the bullet.
    CSafePtrNode<CPhysical> alive(this);
    mAppliedEffects.Update(secondsElapsed);
    if (alive)
        CPhysical::Update(secondsElapsed);
}
