#ifndef CABILITY_H
#define CABILITY_H

#include "Logic/Effects/SEffectValue.h"
#include "Utils/Memory/RefCntPtr.h"
#include "resourcemanager/IResource.h"

#include <memory>
#include <string>

class CActor;
class CAIAbilityHint;
class CBulletEmitter;
class CEffectHandle;
class CEffectSource;
class CExecutionContext;
class CFocusObject;
class CPhysical;

enum EAbilityClass
{
    acNone = 0,
    acMelee = 1,
    acBullet = 2,
    acSelf = 3,
    acPassive = 4,
    // Known only so that effects can read the level it is known at.
    acExport = 5
};

// The definition of one ability, read from its file (root "type" "ability")
// and shared by every actor that knows it. Everything that changes while it
// is used lives in each actor's performer.
class CAbility : public System::Resource::IResource
{
public:
    CAbility();
    ~CAbility() override;

    const char* GetTypeName() const override { return "CAbility"; }
    // Reads the file named by the parameter "name"; false for a file of
    // another type or of no known class.
    bool Load(System::Resource::ParamMap& params) override;

    // Carries out the ability for the caster (nothing without one) in the
    // context of the caster's entry; the focus object goes with every effect
    // run on the caster.
    static void Perform(CActor* caster, CAbility* ability, RefCntPtr<CExecutionContext> context,
                        RefCntPtr<CFocusObject> focus);
    // The melee part: a detector of one step in the cone in front of the
    // caster applies the effect to the caster's enemies there.
    // A player's strike also talks to an NPC it reaches (TalkStrike).
    static void MeleeStrike(RefCntPtr<CExecutionContext> context, CAbility* ability, CActor* caster);
    // A detector of one step, in that reach and cone (degrees) in front of
    // the caster, that starts a conversation with an NPC it touches. It
    // remembers the strike, the ability's source, which the conversation
    // then interrupts.
    static void TalkStrike(CActor* caster, const RefCntPtr<CEffectSource>& strike, float radius, float width);
    // Whether the target lies within the range (and its own radius) and in
    // the cone of the width in front of the caster.
    static bool IsTargetInReach(CPhysical* target, CAbility* ability, CActor* caster,
                                RefCntPtr<CExecutionContext> context);
    // A new source of the ability kind naming the ability, with the caster
    // as its secondary half.
    static RefCntPtr<CEffectSource> MakeSource(CAbility* ability, CActor* caster);

    std::wstring mDisplayName;
    std::wstring mDescription;
    // Empty for passive and export abilities.
    std::string mTrigger;
    std::string mIcon;
    std::string mUnavailableIcon;
    SEffectValue mManaCost;
    // Seconds before the ability is ready again, counted from its use.
    SEffectValue mCooldown;
    // Seconds the user stays busy after performing.
    SEffectValue mDelay;
    SEffectValue mCastTime;
    EAbilityClass mClass = acNone;
    std::unique_ptr<CEffectHandle> mEffect;
    // On the user when a melee or bullet ability is performed.
    std::unique_ptr<CEffectHandle> mSelfEffect;
    std::unique_ptr<CEffectHandle> mCastTimeEffect;
    std::unique_ptr<CEffectHandle> mDelayEffect;
    std::unique_ptr<CBulletEmitter> mBulletEmitter;
    // Tiles.
    SEffectValue mRange;
    // The melee cone's full angle in degrees.
    float mWidth = 0.0f;
    bool mFocus = false;
    // Mana per second while channelled.
    SEffectValue mFocusManaCost;
    SEffectValue mFocusMaxDuration;
    std::unique_ptr<CAIAbilityHint> mAIHint;
    int mMaxLevel = -1;
    bool mBuyable = true;
};

#endif
