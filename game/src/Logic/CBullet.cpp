#include "Logic/CBullet.h"

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectSource.h"

CBullet::CBullet(const std::wstring& name) : CPhysical(name), mAppliedEffects(this) {}

void CBullet::Update(float secondsElapsed)
{
    // What its effects run may remove the bullet.
    CSafePtrNode<CPhysical> alive(this);
    mAppliedEffects.Update(secondsElapsed);
    if (alive)
        CPhysical::Update(secondsElapsed);
}

void CBullet::OnHit(CPhysical* other)
{
    if (other && !(other->mCategory & mHitFilter))
        return;
    if (mHitEffect && other)
        mHitEffect->ApplyToPhysical(other, CEffectSource::CEffectSourceFromBullet(this));
    Explode();
    mDead = true;
}

void CBullet::Explode()
{
    if (mExplosionEffect)
        mExplosionEffect->ApplyAtPoint(mPosition, CEffectSource::CEffectSourceFromBullet(this));
}
