#ifndef CPLAYERCONTROLLER_H
#define CPLAYERCONTROLLER_H

#include "Logic/Abilities/SAbilityRecord.h"
#include "Logic/CActorController.h"
#include "input/SequenceNode.h"

#include <array>
#include <vector>

class CAbility;
class CTriggerEffects;

// Turns a player's bound actions into movement and ability use. The input
// handler hands it the actions each frame; its update moves and turns the
// actor and collects the ability keys into short sequences, which name the
// ability to use through the tree built from the player's abilities.
class CPlayerController : public CActorController
{
public:
    // Kinds of ability keys.
    static constexpr int kCombinationKey = 1;
    static constexpr int kSlotKey = 2;
    static constexpr int kAbilityKey = 3;
    // Move flags.
    static constexpr int kForward = 1;
    static constexpr int kBackward = 2;
    static constexpr int kStrafeLeft = 4;
    static constexpr int kStrafeRight = 8;
    // Turning.
    static constexpr int kTurnNone = 0;
    static constexpr int kTurnLeft = 1;
    static constexpr int kTurnRight = 2;
    // A turn reaches its full speed after this long.
    static constexpr float kTurnRampTime = 0.15f;
    // The longest pause between the keys of a sequence.
    static constexpr float kSequenceTimeLimit = 0.6f;

    explicit CPlayerController(CActor* actor);
    ~CPlayerController() override;

    void Update(float secondsElapsed) override;
    // An ability key of that kind and number; `held` when it was down
    // already.
    void PressKey(int kind, int number, bool held);
    // Each argument whether that direction key is down.
    void SetAbsoluteMove(bool up, bool right, bool down, bool left);
    // A held key repeats while a one-key sequence was the last used, or a
    // channelled ability goes on.
    bool IsHoldAllowed() const;
    // The key sequences of the abilities' triggers ("a" to "d" are the keys
    // 0 to 3), from the active abilities. A trigger with any other letter
    // is left out with a warning.
    void BuildSequenceTree(const std::vector<SAbilityRecord>& abilities);
    void CheckSequences(const std::vector<SAbilityRecord>& abilities) { BuildSequenceTree(abilities); }
    // The world runs again after standing still for a conversation, a
    // cutscene or a game's start: keys typed before it are forgotten, and
    // what the player was in the middle of when the world stopped (a delay,
    // the strike that began a conversation) is over, so that the first key
    // acts. Other cooldowns go on from where they stood.
    void ReadyAfterStill();
    // The ability number of the typed keys: -1 when no sequence begins so,
    // SequenceNode::kPrefix when they only begin one.
    int FindSequence(const std::vector<int>& keys) const;

    int mKeyKind = 0;
    int mMoveFlags = 0;
    int mTurn = kTurnNone;
    float mTurnTime = 0.0f;
    float mMoveTime = 0.0f;
    SequenceNode mSequenceTree;
    std::vector<int> mSequence;
    std::vector<int> mLastSequence;
    float mSequenceTime = 0.0f;
    int mLastKey = -1;
    float mStepTime = 0.0f;
    System::Resource::ResourceRef<CAbility> mFocused;
    System::Resource::ResourceRef<CAbility> mLastAbility;
    int mLastResult = 2;
    bool mPerformed = false;
    // The player's key-sequence effects, owned by the player's template.
    CTriggerEffects* mTriggerEffects = nullptr;
    // What the key-sequence effects come from.
    RefCntPtr<CEffectSource> mSource;
    float mAbsoluteX = 0.0f;
    float mAbsoluteY = 0.0f;
    bool mAbsoluteMove = false;
    bool mMouseLook = false;
    std::array<int, 3> mSlotAbility{-1, -1, -1};

private:
    void UpdateMovement(float secondsElapsed);
    void RunSequence();
    // A performer holding a pose while keys are typed goes back to idle.
    void ResetPerformer();
    // Forgets the keys typed so far, as if none had been.
    void DropTypedKeys();
    void BreakFocus();
};

#endif
