#ifndef CACTOR_H
#define CACTOR_H

#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CSummonContainer.h"
#include "Logic/CBleeder.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/EDamageType.h"
#include "Logic/conditions/CCondition.h"
#include "Utils/Memory/RefCntPtr.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CActorController;
class CCondition;
struct AnimSet;

namespace System
{
namespace Resource
{
class CSound;
}
} // namespace System

// The base of monsters, NPCs, lairs and players: a physical with stats,
// applied effects, abilities, a controller, an animation set and sounds by
// name, all set up by its template. How actors move, fight and die is still
// to come; they are created, drawn with their shadow and saved like any
// physical.
class CActor : public CPhysical, public Memory::CSafePtrable<CActor>
{
public:
    explicit CActor(const std::wstring& name);
    ~CActor() override;

    CStats* GetStats() override { return &mStats; }
    CAppliedEffectContainer* GetAppliedEffects() override { return &mAppliedEffects; }
    CBleeder* GetBleeder() override { return &mBleeder; }

    // The effect interpreter's ways into an actor; the source may be null.
    void TakeDamage(float amount, EDamageType type, RefCntPtr<CEffectSource> source);
    void Heal(float amount);
    void ApplyKnockback(float ix, float iy);

    // The set becomes the actor's animation set.
    void UpdateAnimationSet(AnimSet* animationSet);
    // Appends the sound to the list of that name ("death", "spawn" ...).
    void AssignNamedEntry(const std::string& name, System::Resource::CSound* sound);

    // Null for a plain actor.
    std::unique_ptr<CActorController> mController;
    // The template's, not owned.
    AnimSet* mAnimationSet = nullptr;
    // Paid to the players when it dies.
    float mXpValue = 0.0f;
    // 1 free, 2 held, 3 dying.
    int32_t mMotionState = 1;
    // While it does not hold the actor is held; owned by the map object.
    // Owned by the map object's parameters, which the editor may drop first.
    CSafePtrNode<CCondition> mCondition;
    // Levels added to the next ability cast at a level, then used up; 0
    // when none.
    // Raised and lowered by "stun" and "healthcast" effects while they last.
    int32_t mHoldCount = 0;
    int32_t mHealthcastCount = 0;
    int32_t mPendingLevelBonus = 0;
    CStats mStats;
    CAppliedEffectContainer mAppliedEffects;
    CBleeder mBleeder{this};
    float mKnockbackVelocity[2] = {0.0f, 0.0f};
    float mKnockbackFactor = 0.0f;
    CAbilityPerformer mAbilityPerformer;
    std::map<std::string, std::vector<System::Resource::CSound*>> mSounds;
    CSummonContainer mSummons;
};

#endif
