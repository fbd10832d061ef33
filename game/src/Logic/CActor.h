#ifndef CACTOR_H
#define CACTOR_H

#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CSummonContainer.h"
#include "Logic/CBleeder.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/SDestructionCallbacks.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/EDamageType.h"
#include "Logic/conditions/CCondition.h"
#include "Utils/Memory/RefCntPtr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAbiCodes;
class CActorController;
class CLair;
class CCondition;
struct AnimSet;
struct SAnimation;

namespace System
{
namespace Resource
{
class CSound;
}
} // namespace System

// The base of monsters, NPCs, lairs and players: a physical with stats,
// applied effects, abilities, a controller, an animation set and sounds by
// name, all set up by its template. Each frame it recomputes whether it may
// move, plays the animation of what it does, regenerates mana and moves by
// its velocity plus what is left of a knockback. Killed, it lies dying for
// the length of its "death" animation (or goes at once without one) and pays
// its experience to the players.
class CActor : public CPhysical, public Memory::CSafePtrable<CActor>
{
public:
    enum EMotionState
    {
        msFree = 1,
        msHeld = 2,
        msDying = 3
    };

    enum EMoveKind
    {
        mkStanding = 0,
        mkWalking = 1,
        mkTurning = 2,
        mkStrafing = 3
    };

    // Slots of an animation set.
    static constexpr int kSlotDefault = 0;
    static constexpr int kSlotMove = 1;
    static constexpr int kSlotAttack = 2;
    static constexpr int kSlotDeath = 3;
    static constexpr int kSlotStrafe = 4;
    // The layer a dying actor lies in, under the living.
    static constexpr int kDyingLayer = 80;

    explicit CActor(const std::wstring& name);
    // Tells the watchers first, then lets go of the controller and the
    // summons.
    ~CActor() override;

    void Update(float secondsElapsed) override;
    // The real death: pays experience (and score for a non-player) once; a
    // dying or dead actor is not killed again.
    void Kill() override;
    CStats* GetStats() override { return &mStats; }
    CAppliedEffectContainer* GetAppliedEffects() override { return &mAppliedEffects; }
    CBleeder* GetBleeder() override { return &mBleeder; }
    // The table of the ability codes the actor knows; only players have one.
    virtual CAbiCodes* GetAbilityCodes() { return nullptr; }
    // True from the moment it starts dying, before the dead flag.
    bool IsDead() const override { return mMotionState == msDying || mDead; }

    // The effect interpreter's ways into an actor; the source may be null.
    // Resistances and the difficulty apply; the blood and the number show.
    // A dying or killed actor, or a non-finite amount, changes nothing.
    void TakeDamage(float amount, EDamageType type, RefCntPtr<CEffectSource> source);
    // A non-finite amount changes nothing.
    void Heal(float amount);
    void ApplyKnockback(float ix, float iy);

    // The set becomes the actor's animation set; the animation of the same
    // slot in it, when there is one, takes over where the old one was.
    void UpdateAnimationSet(AnimSet* animationSet);
    // Appends the sound to the list of that name ("death", "spawn" ...).
    void AssignNamedEntry(const std::string& name, System::Resource::CSound* sound);
    // The sound list of that name (made empty when there is none).
    std::vector<System::Resource::ResourceRef<System::Resource::CSound>>& GetSounds(const std::string& name);

    // The records of the object in the list of the physical to watch.
    static void AddDestructionCallback(void* object, SDestructionCallbacks::Function function,
                                       SDestructionCallbacks& callbacks, void* data = nullptr);
    static void RemoveDestructionCallbacks(SDestructionCallbacks& callbacks, void* object);
    static void RunDestructionCallbacks(SDestructionCallbacks& callbacks);

    // Null for a plain actor.
    std::unique_ptr<CActorController> mController;
    // Of the animation playing once (death, ability), and the time left of
    // it; 0 when none.
    float mAnimationLength = 0.0f;
    float mAnimationTimer = 0.0f;
    // The template's, not owned.
    AnimSet* mAnimationSet = nullptr;
    // Paid to the players when it dies.
    float mXpValue = 0.0f;
    // Set by the controller each frame.
    int32_t mMoveKind = mkStanding;
    int32_t mMotionState = msFree;
    // While it does not hold the actor is held; owned by the map object.
    // Owned by the map object's parameters, which the editor may drop first.
    CSafePtrNode<CCondition> mCondition;
    // Raised and lowered by "stun" and "healthcast" effects while they last.
    int32_t mHoldCount = 0;
    int32_t mHealthcastCount = 0;
    // Levels added to the next ability cast at a level, then used up; 0
    // when none.
    int32_t mPendingLevelBonus = 0;
    CStats mStats;
    CAppliedEffectContainer mAppliedEffects;
    CBleeder mBleeder{this};
    // Extra velocity of a knockback and its strength, which decays by 4 a
    // second.
    float mKnockbackVelocity[2] = {0.0f, 0.0f};
    float mKnockbackFactor = 0.0f;
    // The ability animation playing once; null when none.
    const SAnimation* mOneShotAnimation = nullptr;
    CAbilityPerformer mAbilityPerformer;
    std::map<std::string, std::vector<System::Resource::ResourceRef<System::Resource::CSound>>> mSounds;
    SDestructionCallbacks mDestructionCallbacks;
    CSummonContainer mSummons;
    // The lair that spawned it, while both exist; null for none.
    CLair* mSpawner = nullptr;

private:
    void UpdateMotionState();
    void UpdateAnimation(float secondsElapsed);
    // The idle actor's slot for its move kind.
    int MoveSlot() const;
    // Shows the slot's animation (drawable and shadow); false when the set
    // has none there.
    bool ShowSlot(int slot);

public:
    // One sound of the list of that name, at random, at the actor (also the
    // AI's "attack" sound).
    void PlaySound(const std::string& name);
};

#endif
