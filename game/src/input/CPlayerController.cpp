/*
 * Moves and turns the actor and casts abilities from typed keys. PressKey puts a key into
 * mSequence and sets mSequenceTime to 0; Update takes that zero as the sign of a new key, calls
 * RunSequence, then adds the frame's time so the same keys are not looked up again. A sequence
 * that yields no ability yet waits for more keys until its time runs out. BuildSequenceTree has to
 * run before longer sequences can be found.
 */
#include "input/CPlayerController.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/Effects/CEffectSource.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "audio/CAudioManager.h"
#include "audio/CSoundPlayer.h"

#include <cmath>
#include <string>

namespace
{
std::string JoinKeys(const std::vector<int>& keys)
{
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (i > 0)
            text += "-";
        text += std::to_string(keys[i]);
    }
    return text;
}
} // namespace

CPlayerController::CPlayerController(CActor* actor) : CActorController(actor)
{
    Diagnostics::Line("CPlayerController::CPlayerController()");
    mSource = RefCntPtr<CEffectSource>(new CEffectSource());
    mSource->mPrimary.kind = eskCastingAbility;
}

CPlayerController::~CPlayerController()
{
    Diagnostics::Line("CPlayerController::~CPlayerController()");
}

// Right and down are positive, so up with right gives (1, -1), and opposite keys cancel to 0.
// While mAbsoluteMove is set, UpdateMovement ignores the relative move flags.
void CPlayerController::SetAbsoluteMove(bool up, bool right, bool down, bool left)
{
    mAbsoluteX = static_cast<float>(right) - static_cast<float>(left);
    mAbsoluteY = static_cast<float>(down) - static_cast<float>(up);
    mAbsoluteMove = up || right || down || left;
}

bool CPlayerController::IsHoldAllowed() const
{
    // A held key may repeat after a single-key cast, once nothing is being typed, or keep up a
    // focus. After a combination such as {0, 1}, holding its last key starts nothing.
    return (mSequence.empty() && mLastSequence.size() == 1) || mFocused;
}

void CPlayerController::BreakFocus()
{
    mActor->mAbilityPerformer.BreakFocus();
    mFocused = nullptr;
}

void CPlayerController::ResetPerformer()
{
    CAbilityPerformer& performer = mActor->mAbilityPerformer;
    // In other states the performer is left alone, so dropping keys does not disturb an ability
    // under way.
    if (performer.GetState() == CAbilityPerformer::stIdle ||
        performer.GetState() == CAbilityPerformer::stHolding)
        performer.SetHolding(nullptr);
}

void CPlayerController::ReadyAfterStill()
{
    DropTypedKeys();
    mActor->mAbilityPerformer.Recover();
}

void CPlayerController::DropTypedKeys()
{
    // Keys typed while stunned or knocked back would otherwise wait in the
    // sequence and cast the moment the player is free again.
    if (mSequence.empty())
        return;
    ResetPerformer();
    mSequence.clear();
    mSequenceTime = 0.0f;
    mStepTime = 0.0f;
}

void CPlayerController::PressKey(int kind, int number, bool held)
{
    // While focused, nothing is typed. Another key breaks the focus; the same key, still held,
    // puts mSequenceTime back to 0. Update breaks the focus when it finds the time above 0, which
    // is how letting go of the key ends it.
    if (mFocused)
    {
        if (number != mLastKey)
            BreakFocus();
        else if (held)
            mSequenceTime = 0.0f;
        return;
    }
    // Otherwise a held key would append itself again in every frame while a sequence waits.
    if (held && !mSequence.empty())
        return;
    if (kind == kSlotKey)
        mSequence.clear();
    mKeyKind = kind;
    mSequence.push_back(number);
    mSequenceTime = 0.0f;
    mLastKey = number;
}

// Each letter is one step down the tree: "acb" goes through children 0, 2 and 1, and the last node
// gets the ability's index. Of two equal triggers the later ability wins. RunSequence uses the
// index on the performer's abilities, so both lists must have the same order.
void CPlayerController::BuildSequenceTree(const std::vector<SAbilityRecord>& abilities)
{
    for (std::unique_ptr<SequenceNode>& child : mSequenceTree.children)
        child.reset();
    for (size_t i = 0; i < abilities.size(); ++i)
    {
        const CAbility* ability = abilities[i].ability.Get();
        const std::string& trigger = abilities[i].GetTrigger();
        // An empty trigger would put its ability on the root, which stands for no keys at all.
        if (!ability || !abilities[i].active || trigger.empty())
            continue;
        bool valid = true;
        for (char c : trigger)
            valid = valid && c >= 'a' && c < 'a' + SequenceNode::kKeyCount;
        if (!valid)
        {
            Diagnostics::Printf("warning: key sequence \"%s\" has keys other than a to d; ability skipped\n",
                                trigger.c_str());
            continue;
        }
        SequenceNode* node = &mSequenceTree;
        for (char c : trigger)
        {
            std::unique_ptr<SequenceNode>& child = node->children[static_cast<size_t>(c - 'a')];
            if (!child)
                child = std::make_unique<SequenceNode>();
            node = child.get();
        }
        node->value = static_cast<int>(i);
    }
}

int CPlayerController::FindSequence(const std::vector<int>& keys) const
{
    const SequenceNode* node = &mSequenceTree;
    for (int key : keys)
    {
        if (key < 0 || key >= SequenceNode::kKeyCount || !node->children[static_cast<size_t>(key)])
            return -1;
        node = node->children[static_cast<size_t>(key)].get();
    }
    return node->value;
}

void CPlayerController::UpdateMovement(float secondsElapsed)
{
    const float speed = mActor->mStats.mCurrent.Get(aSpeed);
    if (mAbsoluteMove)
    {
        const sf::Vector2f direction = NormalizeVector(mAbsoluteX, mAbsoluteY);
        mForward = 1;
        CActorController::Move(speed);
        // Set after Move, so the direction of the keys has the last word on the velocity.
        if (mActor->mMotionState == CActor::msFree)
            mActor->mVelocity = speed * direction;
        if (!mMouseLook)
            Turn(AngleBetweenVectors(direction, sf::Vector2f(0.0f, -1.0f)) - mAngle);
        return;
    }
    if (mMoveFlags & kStrafeRight)
        mStrafe = 1;
    else if (mMoveFlags & kStrafeLeft)
        mStrafe = -1;
    if (mMoveFlags & kForward)
        mForward = 1;
    else if (mMoveFlags & kBackward)
        mForward = -1;
    CActorController::Move(speed);
    mMoveTime += secondsElapsed;

    float direction = mTurn == kTurnLeft ? 1.0f : mTurn == kTurnRight ? -1.0f : 0.0f;
    // A quarter of the way through kTurnRampTime the actor turns at a quarter of its speed.
    if (mTurnTime < kTurnRampTime)
        direction *= mTurnTime / kTurnRampTime;
    mTurnTime += secondsElapsed;
    if (!mMouseLook)
        Turn(mActor->mStats.mCurrent.Get(aTurnSpeed) * secondsElapsed * direction);
}

void CPlayerController::RunSequence()
{
    CAbilityPerformer& performer = mActor->mAbilityPerformer;
    int ability = -1;
    // A lone key takes the ability of its slot, not of the tree. As a combination key it just
    // waits: AbiX-0 then AbiX-1 becomes {0, 1}, where Abi-0 could cast at once.
    if (mSequence.size() == 1 && mSequence[0] >= 0 && mSequence[0] < static_cast<int>(mSlotAbility.size()))
    {
        if (mKeyKind == kCombinationKey)
            return;
        ability = mSlotAbility[static_cast<size_t>(mSequence[0])];
    }
    else
    {
        // PressKey makes a slot key the only key, so it gets here just when its number has no
        // entry in mSlotAbility.
        if (mKeyKind == kSlotKey)
            return;
        ability = FindSequence(mSequence);
        if (ability == -1)
        {
            ResetPerformer();
            Diagnostics::Printf("Sequence not found: %s\n", JoinKeys(mSequence).c_str());
            mSequence.clear();
            return;
        }
        // Comes before the check for an ability, so sequences still waiting for keys also get
        // their sound and effect.
        if (!mSequence.empty() && mTriggerEffects)
        {
            if (const STriggerEffect* entry = mTriggerEffects->FindSequence(mSequence))
            {
                if (entry->sound)
                    Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->PlaySound(entry->sound.Get(),
                                                                                      0.0f, 0.0f);
                if (entry->effect)
                {
                    // All sequence effects share mSource, so this takes off the previous one
                    // before the next is applied.
                    mActor->mAppliedEffects.RemoveBySource(mSource);
                    entry->effect->ApplyToPhysical(mActor, mSource);
                }
                performer.SetHolding(entry->holdingAnimation);
            }
        }
    }
    if (ability < 0)
        return;
    ResetPerformer();
    // A slot key may have replaced typed keys whose time is still counted here.
    if (mSequence.size() == 1)
        mStepTime = 0.0f;
    const EUseAbilityResult result = performer.UseAbility(ability, mStepTime);
    mLastAbility = nullptr;
    if (performer.mAbilities && static_cast<size_t>(ability) < performer.mAbilities->size())
        mLastAbility = (*performer.mAbilities)[static_cast<size_t>(ability)].ability;
    if (mLastAbility && mLastAbility->mFocus)
        mFocused = mLastAbility;
    mStepTime = 0.0f;
    if (CLogic* logic = CLogic::GetSingletonIfExists())
        for (GUI::PlayerHud& hud : logic->mGameScreens.mHuds)
            if (hud.mPlayer >= 0)
                hud.Update(0.0f);
    if (result == uarStarted)
    {
        mPerformed = true;
        // A refused cast leaves mLastSequence, and with it the answer of IsHoldAllowed, as it was.
        mLastSequence = mSequence;
    }
    mSequence.clear();
    mSequenceTime = 0.0f;
    mLastResult = result;
}

void CPlayerController::Update(float secondsElapsed)
{
    if (mActor->mMotionState == CActor::msDying || mActor->mDead)
        return;
    mActor->mMoveKind = CActor::mkStanding;
    mStrafe = 0;
    mForward = 0;
    if (mActor->mMotionState != CActor::msFree)
    {
        mActor->mVelocity = sf::Vector2f(0.0f, 0.0f);
        DropTypedKeys();
        return;
    }
    UpdateMovement(secondsElapsed);

    // Checked before RunSequence, which may begin a new focus.
    if (mFocused && mSequenceTime > 0.0f)
        BreakFocus();
    mPerformed = false;
    if (mSequenceTime == 0.0f && !mSequence.empty())
        RunSequence();

    mSequenceTime += secondsElapsed;
    if (!mSequence.empty())
    {
        mStepTime += secondsElapsed;
        // The limit runs from the last key, while mStepTime runs on over the whole sequence: with
        // three keys 0.2 s apart, the third restarts mSequenceTime at 0 when mStepTime is about
        // 0.4.
        if (mSequenceTime > kSequenceTimeLimit)
        {
            Diagnostics::Printf("sequence time exceeded for sequence: %s\n", JoinKeys(mSequence).c_str());
            ResetPerformer();
            mSequence.clear();
            mSequenceTime = 0.0f;
        }
    }
}
