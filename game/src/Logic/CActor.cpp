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
