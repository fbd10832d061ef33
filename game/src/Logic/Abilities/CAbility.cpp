/*
 * Loads an ability from its XML file and carries out its casts. Load reads the elements common to
 * all classes first, then those of the one class, which later decides what Perform does. A melee
 * cast leaves a one-frame detector to find its victims, a bullet cast fires the emitter, and a
 * self cast applies the effect straight to the caster. Costs, times and range are kept as values,
 * and the range is worked out from the context of the cast. The caster and the ability travel
 * together in the effect source that MakeSource builds.
 */
#include "Logic/Abilities/CAbility.h"

#include "CLocalizator.h"
#include "Logic/AI/CAIAbilityHint.h"
#include "Logic/Abilities/CBulletEmitter.h"
#include "Logic/Abilities/SAbilityRecord.h"
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/XmlDocument.h"

#include <climits>
#include <cmath>

namespace
{
// Effects are optional: a missing element gives a null handle, which RunOnCaster and MeleeStrike
// check for. The caller owns the handle.
std::unique_ptr<CEffectHandle> ReadEffect(const XmlDocument& document, const char* name)
{
    xml_node* element = document.GetChild(name);
    if (!element)
        return nullptr;
    return std::unique_ptr<CEffectHandle>(CEffectManager::GetSingleton()->LoadEffect(document, element));
}

SEffectValue ReadValue(const XmlDocument& document, const char* name)
{
    return CEffectManager::ParseValue(document.GetChild(name), document, 0.0f);
}

std::wstring ReadTranslated(const XmlDocument& document, const char* name)
{
    xml_node* element = document.GetChild(name);
    if (!element)
        return std::wstring();
    return CLocalizator::GetSingleton()->Translate(document.GetString("", element));
}

// Effects run on the caster itself: once, with the cast's context.
void RunOnCaster(const CEffectHandle* effect, CActor* caster, const RefCntPtr<CEffectSource>& source,
                 const RefCntPtr<CExecutionContext>& context, const RefCntPtr<CFocusObject>& focus)
{
    if (effect)
        effect->ApplyToPhysical(caster, source, context, focus);
}
} // namespace

CAbility::CAbility() = default;

// Out of line: the emitter's and the hint's classes are complete only here.
CAbility::~CAbility() = default;

// Returns false for a file that does not parse, has the wrong type or names an unknown class. The
// class is checked last, so in that case the common fields are already filled.
bool CAbility::Load(System::Resource::ParamMap& params)
{
    XmlDocument document(params["name"], "root");
    // A file that does not parse has said so already.
    if (!document.GetRoot())
        return false;
    const std::string type = document.GetString("type");
    if (type != "ability")
    {
        Diagnostics::Printf(
            "warning: CAbility::Load - %s is of the type \"%s\", not \"ability\"; not loaded\n",
            document.GetFileName().c_str(), type.c_str());
        return false;
    }

    mDisplayName = ReadTranslated(document, "name");
    mIcon = document.GetChildText("icon", nullptr);
    mUnavailableIcon = document.GetChildText("unavailable-icon", nullptr);
    mDescription = ReadTranslated(document, "description");
    mManaCost = ReadValue(document, "manacost");
    mDelay = ReadValue(document, "delay");
    mCooldown = ReadValue(document, "cooldown");
    mCastTime = ReadValue(document, "casttime");
    mEffect = ReadEffect(document, "effect");
    mSelfEffect = ReadEffect(document, "self-effect");
    mCastTimeEffect = ReadEffect(document, "cast-time-effect");
    mDelayEffect = ReadEffect(document, "delay-effect");
    // The presence of focus-mana-cost alone makes this a focus ability; a focus-max-duration
    // without it is never read.
    mFocus = document.GetChild("focus-mana-cost") != nullptr;
    if (mFocus)
    {
        mFocusManaCost = ReadValue(document, "focus-mana-cost");
        mFocusMaxDuration = ReadValue(document, "focus-max-duration");
    }
    mRange = ReadValue(document, "range");
    if (xml_node* hint = document.GetChild("ai-hint"))
    {
        // The hint loads before the class is read, so it cannot rely on mClass, mWidth or mTrigger
        // of this ability yet.
        mAIHint = std::make_unique<CAIAbilityHint>(this);
        mAIHint->LoadFromXml(document, hint);
    }
    xml_node* maxLevel = document.GetChild("max-level");
    // Without the element or its value the maximum is INT_MAX, in effect no limit.
    mMaxLevel = maxLevel ? document.GetInt("value", maxLevel, INT_MAX) : INT_MAX;
    // Only the presence of the element counts, not its content.
    mBuyable = document.GetChild("no-buy") == nullptr;

    const std::string abilityClass = document.GetString("class");
    if (abilityClass == "melee")
    {
        mClass = acMelee;
        xml_node* width = document.GetChild("width");
        // Melee alone reads a width; it serves as the cone angle in MeleeStrike and
        // IsTargetInReach.
        mWidth = width ? document.GetFloat("value", width, 0.0f) : 0.0f;
        mTrigger = document.GetChildText("trigger", nullptr);
    }
    else if (abilityClass == "self")
    {
        mClass = acSelf;
        mTrigger = document.GetChildText("trigger", nullptr);
    }
    else if (abilityClass == "bullet")
    {
        mClass = acBullet;
        mTrigger = document.GetChildText("trigger", nullptr);
        mBulletEmitter = std::make_unique<CBulletEmitter>();
        // The emitter reads its elements from the root. The bullets carry
        // the ability's own effect, compiled once above: loading it again
        // through the emitter would leave a second copy and repeat its
        // warnings.
        mBulletEmitter->LoadSharingEffect(document, document.GetRoot(),
                                          mEffect ? std::make_unique<CEffectHandle>(mEffect->mFirstCell)
                                                  : nullptr);
    }
    else if (abilityClass == "passive")
    {
        mClass = acPassive;
        // Perform does nothing for passive and exported abilities, so neither keeps a trigger.
        mTrigger.clear();
    }
    else if (abilityClass == "export")
    {
        mClass = acExport;
        mTrigger.clear();
    }
    else
    {
        Diagnostics::Printf("warning: CAbility::Load - %s has the class \"%s\", none of melee, self, bullet, "
                            "passive and export; not loaded\n",
                            document.GetFileName().c_str(), abilityClass.c_str());
        return false;
    }
    return true;
}

// The ability is the primary part of the source and the caster the secondary one. Each call makes
// a new source, so the self-effect and the blow or bullets of one cast do not share theirs.
RefCntPtr<CEffectSource> CAbility::MakeSource(CAbility* ability, CActor* caster)
{
    RefCntPtr<CEffectSource> source = CEffectSource::Init(eskAbility, ability);
    source->mSecondary.kind = eskActor;
    source->mSecondary.object.PointAt(caster);
    return source;
}

// Does nothing without a caster or an ability. The self-effect runs before the blow or the bullets
// are set off. The focus object goes only to effects on the caster; strikes and bullets are
// started without it.
void CAbility::Perform(CActor* caster, CAbility* ability, RefCntPtr<CExecutionContext> context,
                       RefCntPtr<CFocusObject> focus)
{
    if (!caster || !ability)
        return;
    // The effects on the caster hold the focus object: a channel that breaks
    // ends them with it.
    switch (ability->mClass)
    {
    case acMelee:
        RunOnCaster(ability->mSelfEffect.get(), caster, MakeSource(ability, caster), context, focus);
        MeleeStrike(context, ability, caster);
        break;
    case acBullet:
        RunOnCaster(ability->mSelfEffect.get(), caster, MakeSource(ability, caster), context, focus);
        if (ability->mBulletEmitter)
            ability->mBulletEmitter->Fire(caster, context, MakeSource(ability, caster));
        break;
    case acSelf:
        RunOnCaster(ability->mEffect.get(), caster, MakeSource(ability, caster), context, focus);
        break;
    default:
        // A passive ability acts from the moment it is learnt; an exported
        // one only has a level.
        break;
    }
}

// Hits nobody itself: it sets up a detector at the caster's place, with the caster's rotation, and
// the detector applies the effect to what it finds. An ability without an effect returns early,
// and then there is no talk strike either.
void CAbility::MeleeStrike(RefCntPtr<CExecutionContext> context, CAbility* ability, CActor* caster)
{
    if (!ability || !caster || !ability->mEffect)
        return;
    CDetector* detector = CPhysicalManager::GetSingleton()->Create<CDetector>(L"");
    if (!detector)
        return;
    detector->SetPosition(caster->mPosition, true);
    detector->SetRadius(ability->mRange.Evaluate(context));
    // A monster strikes at players; a caster of any other category strikes at the hostiles.
    detector->mFilter = caster->mCategory == PHYSICAL_MONSTER ? static_cast<uint32_t>(PHYSICAL_PLAYER)
                                                              : static_cast<uint32_t>(PHYSICAL_HOSTILES);
    detector->mFlags = CDetector::kApplyEffect | CDetector::kConeTest;
    detector->mConeAngle = ability->mWidth;
    detector->mRotation = caster->mRotation;
    detector->mEffect = ability->mEffect->mFirstCell;
    // One frame makes it a single blow instead of an area that stays.
    detector->mFramesLeft = 1;
    detector->SetParentSource(context);
    const RefCntPtr<CEffectSource> strike = MakeSource(ability, caster);
    detector->SetCauseSource(strike);
    // Reuses the radius already worked out and the same source, so both detectors cover the same
    // area and name the same cause.
    if (caster->mCategory == PHYSICAL_PLAYER)
        TalkStrike(caster, strike, detector->mRadius, ability->mWidth);
}

void CAbility::TalkStrike(CActor* caster, const RefCntPtr<CEffectSource>& strike, float radius, float width)
{
    // A player strikes at an NPC to talk to it: the same reach and cone as
    // the blow, but the NPC is only spoken to, never hurt.
    CDetector* talk = CPhysicalManager::GetSingleton()->Create<CDetector>(L"");
    if (!talk)
        return;
    talk->SetPosition(caster->mPosition, true);
    talk->SetRadius(radius);
    talk->mFilter = PHYSICAL_NPC;
    // kTalk stands in place of kApplyEffect and no effect is set, which is what leaves the NPC
    // unhurt.
    talk->mFlags = CDetector::kTalk | CDetector::kConeTest;
    talk->mConeAngle = width;
    talk->mRotation = caster->mRotation;
    talk->mFramesLeft = 1;
    talk->mCauseSource = strike;
}

bool CAbility::IsTargetInReach(CPhysical* target, CAbility* ability, CActor* caster,
                               RefCntPtr<CExecutionContext> context)
{
    if (!target || !ability || !caster)
        return false;
    const sf::Vector2f d = target->mPosition - caster->mPosition;
    const float d2 = d.x * d.x + d.y * d.y;
    // The whole target counts: its centre may lie as far as the range plus
    // its radius, the distance at which a strike's circle touches it.
    const float reach = ability->mRange.Evaluate(context) + target->mRadius;
    // Comparing squares saves the root; a target that just touches the circle still counts.
    if (d2 > reach * reach)
        return false;
    const sf::Vector2f facing = AngleToDirection(static_cast<float>(caster->mRotation));
    // The same cone as the strike's, widened by the target's radius.
    return IsInSector(target->mPosition, caster->mPosition, facing, ability->mWidth, target->mRadius);
}

// The record's own trigger goes before the ability's; with neither a trigger nor an ability the
// result is empty. It is returned by reference, so the empty string has to be static to outlive
// the call.
const std::string& SAbilityRecord::GetTrigger() const
{
    static const std::string kNone;
    if (!trigger.empty())
        return trigger;
    return ability ? ability->mTrigger : kNone;
}
