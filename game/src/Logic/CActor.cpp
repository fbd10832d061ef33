#include "Logic/CActor.h"

#include "Logic/CActorController.h"

CActor::CActor(const std::wstring& name)
    : CPhysical(name), mStats(this), mAppliedEffects(this), mAbilityPerformer(this)
{
    mHasShadow = true;
    mSummonContainer = &mSummons;
}

// Out of line: the controller's class is complete only here.
CActor::~CActor() = default;

void CActor::UpdateAnimationSet(AnimSet* animationSet)
{
    mAnimationSet = animationSet;
}

void CActor::AssignNamedEntry(const std::string& name, System::Resource::CSound* sound)
{
    mSounds[name].push_back(sound);
}

// The least forms: the amount reaches the stats; resistances, difficulty,
// bleeding, the wounded look and the controller come with the actors' rules.
void CActor::TakeDamage(float amount, EDamageType /*type*/, RefCntPtr<CEffectSource> /*source*/)
{
    mStats.SubtractHP(amount);
}

void CActor::Heal(float amount)
{
    mStats.AddHP(amount);
}

void CActor::ApplyKnockback(float ix, float iy)
{
    mKnockbackVelocity[0] += ix;
    mKnockbackVelocity[1] += iy;
}
