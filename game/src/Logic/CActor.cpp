/*
 * Runs an actor's frame and the events that change it: damage, healing, knockback and death.
 * Update settles whether the actor may move, then advances animation, effects, mana and abilities,
 * adds the knockback to the velocity and moves last. Death takes two stages: Kill either sets the
 * dead flag at once or enters the dying state, and UpdateAnimation then plays the death animation
 * and sets the flag when its time is up. The animation timer is shared by death and abilities;
 * while it is not 0, no new animation is picked.
 */
#include "Logic/CActor.h"

#include "GUI/CMessageSystem.h"
#include "Logic/CActorController.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/AnimationState.h"
#include "Utils/MathsFunc.h"
#include "Utils/NumberLimits.h"
#include "Utils/Random.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/CSound.h"

#include <algorithm>
#include <cmath>

namespace
{
// Knockback: held while the push is this strong; its strength decays by
// this much a second; the extra speed a frame stays within these bounds.
constexpr float kKnockbackHold = 0.5f;
constexpr float kKnockbackDecay = 4.0f;
constexpr float kKnockbackMinSpeed = 1e-8f;
constexpr float kKnockbackMaxSpeed = 10.0f;
// A new push starts with a strength between these two, so at a decay of 4 a second it lasts
// between about 0.21 and 0.3 seconds.
constexpr float kKnockbackMinFactor = 0.85f;
constexpr float kKnockbackMaxFactor = 1.2f;

// The whole part of a score's experience as the unsigned number it is
// counted in; negative and NaN experience count nothing.
uint32_t WholeExperience(float xp)
{
    // Written as a negated test because comparisons with NaN are false, so NaN ends here as well.
    if (!(xp > 0.0f))
        return 0;
    // As a float this bound rounds up to 4294967296, one more than fits; converting such a value
    // would be undefined, so it is capped first.
    if (xp >= 4294967295.0f)
        return 4294967295u;
    return static_cast<uint32_t>(xp);
}

void SetStateProgress(CDisplayable* sprite, float progress, bool looping)
{
    if (!sprite)
        return;
    if (AnimationState* state = sprite->GetAnimationState())
    {
        state->looping = looping;
        state->SetProgress(progress);
    }
}
} // namespace

CActor::CActor(const std::wstring& name)
    : CPhysical(name), mStats(this), mAppliedEffects(this), mAbilityPerformer(this)
{
    mHasShadow = true;
    mSummonContainer = &mSummons;
    mDestructionCallbacks.owner = this;
}

CActor::~CActor()
{
    // Runs while all members still exist, so a callback can still use the actor's stats and
    // summons.
    RunDestructionCallbacks(mDestructionCallbacks);
    // Declared first among the members, the controller would otherwise be destroyed last; this
    // lets it go while the others are still there.
    mController.reset();
}

void CActor::AddDestructionCallback(void* object, SDestructionCallbacks::Function function,
                                    SDestructionCallbacks& callbacks, void* data)
{
    callbacks.records.push_back(SDestructionCallbacks::Record{function, object, data});
}

void CActor::RemoveDestructionCallbacks(SDestructionCallbacks& callbacks, void* object)
{
    // Drops every record of the object, whichever function it names.
    std::erase_if(callbacks.records,
                  [object](const SDestructionCallbacks::Record& record) { return record.object == object; });
}

void CActor::RunDestructionCallbacks(SDestructionCallbacks& callbacks)
{
    // A callback may remove records of the list: it works on a copy.
    const std::vector<SDestructionCallbacks::Record> records = callbacks.records;
    // Since the copy is walked, records added or removed by a callback do not change this run.
    for (const SDestructionCallbacks::Record& record : records)
        if (record.function)
            record.function(callbacks.owner, record.object, record.data);
}

void CActor::AssignNamedEntry(const std::string& name, System::Resource::CSound* sound)
{
    // The lookup creates the list when the name is new.
    mSounds[name].emplace_back(sound);
}

std::vector<System::Resource::ResourceRef<System::Resource::CSound>>&
CActor::GetSounds(const std::string& name)
{
    return mSounds[name];
}

void CActor::PlaySound(const std::string& name)
{
    const std::vector<System::Resource::ResourceRef<System::Resource::CSound>>& sounds = GetSounds(name);
    if (sounds.empty())
        return;
    // The test for an empty list above also keeps this remainder from dividing by 0.
    System::Resource::CSound* sound = sounds[static_cast<size_t>(EngineRand()) % sounds.size()].Get();
    if (sound)
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->PlaySound(sound, mPosition.x, mPosition.y);
}

void CActor::Update(float secondsElapsed)
{
    // Dying is left out, so neither a hold nor a condition can bring the actor back to a living
    // state.
    if (mMotionState == msFree || mMotionState == msHeld)
        UpdateMotionState();
    UpdateAnimation(secondsElapsed);
    mAppliedEffects.Update(secondsElapsed);
    mStats.AddMana(secondsElapsed * mStats.mCurrent.Get(aManaRegen));
    mAbilityPerformer.Update(secondsElapsed);

    // The push is scaled by the root of its strength: a velocity of (3, 4) has length 5, and at
    // strength 0.81 it adds 0.9 * 5 = 4.5 along its direction. The strength falls after use, so
    // the frame that takes it to 0 or below still moves the actor.
    if (mKnockbackFactor > 0.0f)
    {
        const sf::Vector2f knockback(mKnockbackVelocity[0], mKnockbackVelocity[1]);
        const float speed = std::clamp(std::sqrt(mKnockbackFactor) * VectorLength(knockback),
                                       kKnockbackMinSpeed, kKnockbackMaxSpeed);
        mVelocity += NormalizeVector(knockback) * speed;
        mKnockbackFactor -= kKnockbackDecay * secondsElapsed;
    }

    // Repeated each frame because mana, effects and Heal go on working on a dying actor, and a
    // heal would raise its health again.
    if (mMotionState == msDying)
        mStats.SetHP(0.0f);

    if (mDisplayable)
        if (AnimationState* state = mDisplayable->GetAnimationState())
        {
            // An actor drawn at no width (a template without a scale) keeps
            // the speed it had rather than playing infinitely fast.
            const float width = mDisplayable->GetSizeX();
            // Larger actors animate slower: a width of 2 gives speed 0.25, a width of 0.5 gives 4.
            // A very small width can make the square 0 and the speed infinite, hence the second
            // test below.
            const float speed = 1.0f / (width * width);
            if (width > 0.0f && std::isfinite(speed))
            {
                state->speed = speed;
                if (mShadow)
                    if (AnimationState* shadow = mShadow->GetAnimationState())
                        shadow->speed = speed;
            }
        }

    // Comes last so that the knockback added above counts in this frame.
    MoveBy(secondsElapsed);
}

void CActor::UpdateMotionState()
{
    // A hold or a strong push outranks the condition. A push of length 0.6 holds the actor at
    // strength 1 (0.6 is above 0.5) but no longer at 0.8 (0.48).
    const float knockback = VectorLength(mKnockbackVelocity[0], mKnockbackVelocity[1]) * mKnockbackFactor;
    if (mHoldCount > 0 || knockback > kKnockbackHold)
        mMotionState = msHeld;
    else if (CCondition* condition = mCondition.Get())
        mMotionState = condition->Check() ? msFree : msHeld;
    else
        mMotionState = msFree;
}

bool CActor::ShowSlot(int slot)
{
    const SAnimation* animation = GetAnimSetAnimation(mAnimationSet, slot);
    if (!animation)
        return false;
    SetAnimation(animation);
    return true;
}

int CActor::MoveSlot() const
{
    auto has = [this](int slot) { return GetAnimSetAnimation(mAnimationSet, slot) != nullptr; };
    switch (mMoveKind)
    {
    case mkWalking:
    case mkTurning:
        return has(kSlotMove) ? kSlotMove : kSlotDefault;
    case mkStrafing:
        // Falls back step by step: strafe, then move, then the default slot.
        if (has(kSlotStrafe))
            return kSlotStrafe;
        return has(kSlotMove) ? kSlotMove : kSlotDefault;
    default:
        return kSlotDefault;
    }
}

void CActor::UpdateAnimation(float secondsElapsed)
{
    const CAbilityPerformer::EState performer = mAbilityPerformer.GetState();
    const bool casting = performer == CAbilityPerformer::stCasting || performer == CAbilityPerformer::stDelay;
    // Exactly 0 means that nothing plays once. The timer is set to 0 outright when it runs out, so
    // the exact comparison works.
    if (mAnimationTimer != 0.0f)
    {
        mAnimationTimer -= secondsElapsed;
        // Tested before the timer is reset below; with the timer at 0 the dying branch further
        // down would start the death again.
        if (mMotionState == msDying && mAnimationTimer < 0.0f)
        {
            mDead = true;
            return;
        }
        if (mAnimationTimer < 0.0f)
        {
            // With the timer at 0 the code goes on past the check below and picks the next
            // animation in the same frame.
            mAnimationTimer = 0.0f;
            if (mOneShotAnimation)
            {
                ShowSlot(kSlotDefault);
                mOneShotAnimation = nullptr;
            }
        }
        else if (casting && mOneShotAnimation && mAnimationLength > 0.0f)
        {
            // The picture follows the timer while casting: with a length of 2 and 0.5 left,
            // progress is 1 - 0.25 = 0.75.
            for (CDisplayable* sprite : {mDisplayable, mShadow})
                if (sprite)
                    if (AnimationState* state = sprite->GetAnimationState())
                        state->SetProgress(1.0f - mAnimationTimer / mAnimationLength);
        }
    }
    if (mAnimationTimer != 0.0f)
        return;

    if (mMotionState == msDying)
    {
        const SAnimation* death = GetAnimSetAnimation(mAnimationSet, kSlotDeath);
        const float length = death ? death->GetLength() : 0.0f;
        // A death without frames (or without an animation) would start
        // again every frame and the actor would never go.
        if (!death || !(length > 0.0f))
        {
            mDead = true;
            return;
        }
        // Reached on the first update after Kill, which clears the timer. The animation starts at
        // its beginning and does not loop, so the body stays down.
        SetAnimation(death);
        for (CDisplayable* sprite : {mDisplayable, mShadow})
            SetStateProgress(sprite, 0.0f, false);
        mAnimationLength = length;
        mAnimationTimer = length;
        return;
    }
    if (performer == CAbilityPerformer::stIdle)
    {
        ShowSlot(MoveSlot());
        return;
    }
    // Without a holding animation the one already shown stays.
    if (performer == CAbilityPerformer::stHolding)
    {
        if (const SAnimation* holding = mAbilityPerformer.GetHoldingAnimation())
            SetAnimation(holding);
        return;
    }
    float cooldown = 0.0f;
    float delay = 0.0f;
    float castTime = 0.0f;
    mAbilityPerformer.GetCurrentAbilityTimes(cooldown, delay, castTime);
    // The animation is to cover cast and delay together, but is cut to its own length below: 0.5 +
    // 0.3 gives 0.8, and an animation of 0.6 makes it 0.6.
    mAnimationLength = castTime + delay;
    const int wanted = mAbilityPerformer.GetAnimationSlot();
    // An ability without a slot, or with one this set does not fill, uses the attack animation.
    const int slot = wanted >= 0 && GetAnimSetAnimation(mAnimationSet, wanted) ? wanted : kSlotAttack;
    if (const SAnimation* animation = GetAnimSetAnimation(mAnimationSet, slot))
    {
        SetAnimation(animation);
        mOneShotAnimation = animation;
        mAnimationLength = std::min(mAnimationLength, animation->GetLength());
    }
    // Set even when no animation was found, so the slot is not looked up again until cast and
    // delay have passed.
    mAnimationTimer = mAnimationLength;
}

void CActor::Kill()
{
    // Dying already, or gone: the death was paid for once.
    if (mMotionState == msDying || mDead)
        return;
    mKilled = true;
    if (!GetAnimSetAnimation(mAnimationSet, kSlotDeath))
        mDead = true;
    else
    {
        if (mLayer != kDyingLayer)
            SetLayer(kDyingLayer);
        // Cuts off an ability animation still playing, so that the next update starts the death.
        mAnimationTimer = 0.0f;
        mMotionState = msDying;
        PlaySound("death");
    }
    CPlayerManager::GetSingleton()->AddXp(false, mXpValue, false);
    if (!dynamic_cast<CPlayer*>(this))
    {
        CLogic* logic = CLogic::GetSingleton();
        // The fraction is dropped before and after scaling: 12.7 experience at difficulty 1.5
        // scores 12 * 1.5 = 18. The sum stops at its limit instead of wrapping round.
        const float score = static_cast<float>(WholeExperience(mXpValue)) * logic->GetDifficultyFactor();
        logic->mScore = AddSaturated(logic->mScore, WholeExperience(score));
    }
}

// Applies resistance, then difficulty, then lowers health; blood, the wounded look and the
// controller follow from the new state. The wounded set replaces only the template's first set, so
// it is not applied again while shown. With a maximum of 100 it appears below 50 health, not at
// 50.
void CActor::TakeDamage(float amount, EDamageType type, RefCntPtr<CEffectSource> source)
{
    // A dying actor, or one killed without a death to play that waits for
    // the registry's sweep, takes no more hits: no blood, no numbers.
    if (IsDead() || !std::isfinite(amount))
        return;
    const float reduced =
        CRPGCalc::GetSingleton()->CalculateResistedDamage(mStats.mCurrent, amount, static_cast<int>(type));
    // A factor above 1 makes the game harder both ways. Of 30 after resistance at 1.5, a player
    // loses 45 and sees 45; a monster loses 20 but shows 30.
    const float factor = CLogic::GetSingleton()->GetDifficultyFactor();
    float final = 0.0f;
    float shown = 0.0f;
    if (dynamic_cast<CPlayer*>(this))
    {
        final = reduced * factor;
        shown = final;
    }
    else
    {
        final = reduced / factor;
        shown = reduced;
    }
    mStats.SetHP(mStats.mHP - final);

    // Damage of a lasting effect shows through that effect's entry, when it
    // is attached here; everything else bleeds at once.
    const CAppliedEffect* applied =
        source && source->mPrimary.kind == eskAppliedEffect ? source->mPrimary.effect.Get() : nullptr;
    // The order matters: the bleeder is used only when no entry here took the damage. The entry
    // gets the health lost, the bleeder the number to show.
    if (!applied || !mAppliedEffects.AccumulateDamage(applied, final))
        mBleeder.OnDamage(shown, source);

    // Below half health the actor looks wounded, when its template has a
    // second set.
    if (const CActorTemplate* actorTemplate = dynamic_cast<const CActorTemplate*>(mTemplate.Get()))
        if (actorTemplate->mAnimSets.size() >= 2 && mAnimationSet == actorTemplate->mAnimSets[0].get() &&
            mStats.mCurrent.Get(aMaxHP) > 2.0f * mStats.mHP)
            UpdateAnimationSet(actorTemplate->mAnimSets[1].get());

    // Told last, so the controller finds health and animation set already up to date.
    if (mController)
        mController->OnDamaged(final, source);
}

void CActor::Heal(float amount)
{
    if (!std::isfinite(amount))
        return;
    mStats.SetHP(mStats.mHP + amount);
    // Shows the amount asked for, not the change in health.
    CMessageSystem::GetSingleton()->AddFloatingTextF(this, sf::Color(0, 255, 0, 255), L"%.0f",
                                                     static_cast<double>(amount));
}

void CActor::ApplyKnockback(float ix, float iy)
{
    const float mass = mStats.mCurrent.Get(aMass);
    // What is left of the old push is added to the new one: velocity 2 at strength 0.5 plus an
    // impulse of 30 on mass 10 gives 1 + 3 = 4.
    const float vx = mKnockbackVelocity[0] * mKnockbackFactor + ix / mass;
    const float vy = mKnockbackVelocity[1] * mKnockbackFactor + iy / mass;
    // A push that is no number (an impulse or a mass of 0 from a broken
    // template) would carry the actor off the map.
    if (!std::isfinite(vx) || !std::isfinite(vy))
        return;
    // Stored only after the check, so a refused push leaves the running one as it was.
    mKnockbackVelocity[0] = vx;
    mKnockbackVelocity[1] = vy;
    // The strength starts anew with each push: a length of 4 has root 2 and is cut to 1.2, while a
    // weak push is raised to 0.85.
    mKnockbackFactor = std::clamp(std::sqrt(VectorLength(vx, vy)), kKnockbackMinFactor, kKnockbackMaxFactor);
}

void CActor::UpdateAnimationSet(AnimSet* animationSet)
{
    if (mAnimationSet && mAnimationSet != animationSet && mAnimation)
    {
        int index = -1;
        // The slot is found by comparing animation pointers; when two slots share an animation,
        // the first one counts.
        for (size_t i = 0; i < mAnimationSet->slots.size(); ++i)
            if (GetAnimSetAnimation(mAnimationSet, static_cast<int>(i)) == mAnimation)
            {
                index = static_cast<int>(i);
                break;
            }
        if (const SAnimation* next = GetAnimSetAnimation(animationSet, index))
        {
            const AnimationState* old = mDisplayable ? mDisplayable->GetAnimationState() : nullptr;
            // Read before SetAnimation changes what the sprites show, then given to both so that
            // drawable and shadow stay in step.
            const float time = old ? old->time : 0.0f;
            SetAnimation(next);
            for (CDisplayable* sprite : {mDisplayable, mShadow})
                if (sprite)
                    if (AnimationState* state = sprite->GetAnimationState())
                        state->SetProgress(time);
        }
    }
    // Stored even when the new set has no match; the old animation then stays until the next one
    // is picked.
    mAnimationSet = animationSet;
}
