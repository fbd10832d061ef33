/*
 * Applies a bullet's hit effect to a physical its filter lets through, then explodes it and marks
 * it dead, using sources made from the bullet.
 */
#include "Logic/CBullet.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectSource.h"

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
