/*
 * Turns an actor's XML into stat ranges, animation sets, abilities and sounds, and copies or hands
 * these to new actors. ReadXml fills the members, and InitActor later blends each min and max pair
 * with one factor, so it relies on a finished read. The animation sets belong to the template,
 * while mDefaultAnimSet, the preview and the actors get plain pointers to them. The parameter
 * methods form a separate path: they read, apply and write the condition of a single map object
 * and leave the rest to the base class.
 */
#include "Logic/CActorTemplate.h"

#include "CLocalizator.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/animations/AnimSet.h"
#include "Rendering/animations/CAnimationPictures.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/CSound.h"

#include <locale>
#include <sstream>

using System::Resource::CResourceManager;

namespace
{
// Arcade mode: twice the mana, half the regeneration.
void ApplyArcadeMode(CStats& stats)
{
    // Base and current values change together, so both show the same maximum. A maximum of 100
    // with a regeneration of 4 becomes 200 with 2.
    for (CAspectBatch* batch : {&stats.mBase, &stats.mCurrent})
    {
        batch->Set(aMaxMana, batch->Get(aMaxMana) * 2.0f);
        batch->Set(aManaRegen, batch->Get(aManaRegen) * 0.5f);
    }
    // Doubling raises a positive maximum, so this cuts only mana that lies above even the new one.
    if (stats.mMana > stats.mCurrent.Get(aMaxMana))
        stats.mMana = stats.mCurrent.Get(aMaxMana);
}
} // namespace

CActorTemplate::CActorTemplate() = default;

CActorTemplate::~CActorTemplate() = default;

bool CActorTemplate::ReadXml(const XmlDocument& document)
{
    CPhysicalTemplate::ReadXml(document);
    // Fresh stats drop what an earlier read left behind, as do the clear calls for the lists
    // further down.
    mMinStats = CStats();
    mMaxStats = CStats();
    mMinStats.LoadFromXml(document, "min");
    mMaxStats.LoadFromXml(document, "max");
    xml_node* xp = document.GetChild("xp");
    mXpMin = document.GetFloat("min", xp, 0.0f);
    mXpMax = document.GetFloat("max", xp, 0.0f);
    ReadColor(document);

    // Clearing deletes the old sets, so mDefaultAnimSet has to be assigned again once the list is
    // rebuilt.
    mAnimSets.clear();
    for (xml_node* set = document.GetChild("animset"); set; set = set->next_sibling("animset"))
    {
        mAnimSets.emplace_back(MakeAnimSet());
        ReadAnimSet(document, set, mAnimSets.back().get());
    }
    // Without an animset element, one set is still read, from a null element. The list is
    // therefore never empty when front() is called.
    if (mAnimSets.empty())
    {
        mAnimSets.emplace_back(MakeAnimSet());
        ReadAnimSet(document, nullptr, mAnimSets.back().get());
    }
    mDefaultAnimSet = mAnimSets.front().get();

    CResourceManager* resources = CResourceManager::GetSingleton();
    // The two lists run in parallel: entry i of the slots belongs to ability i, so they must be
    // cleared and extended together.
    mAbilities.clear();
    mAbilityAnimSlots.clear();
    mDefaultAbility = 0;
    for (xml_node* ability = document.GetChild("ability"); ability;
         ability = ability->next_sibling("ability"))
    {
        SAbilityRecord record;
        record.ability = resources->GetAbility(document.GetString("name", ability));
        mAbilities.push_back(record);
        mAbilityAnimSlots.push_back(AnimSlotIndex(document.GetString("anim", ability)));
        // The index of the record just added. If the second of three abilities is marked, the
        // result is 1; if several are marked, the last one wins, and if none is, it stays 0 even
        // for an empty list.
        if (document.GetInt("default", ability, 0) != 0)
            mDefaultAbility = static_cast<int>(mAbilities.size()) - 1;
    }

    mSounds.clear();
    // Sounds with the same type gather under one key in file order, which gives an actor several
    // variants to pick from.
    for (xml_node* sound = document.GetChild("sound"); sound; sound = sound->next_sibling("sound"))
        mSounds[document.GetString("type", sound)].emplace_back(
            resources->GetSound(document.GetString("filename", sound)));
    return true;
}

void CActorTemplate::SetupPreview(CDisplayable* cursor)
{
    // The smallest the actors it makes are.
    cursor->SetUniformSize(mScaleMin);
    cursor->SetAnimation(GetAnimSetAnimation(mDefaultAnimSet, 0));
}

void CActorTemplate::AddAnimations(CAnimationPictures& pictures) const
{
    for (const std::unique_ptr<AnimSet>& set : mAnimSets)
        pictures.AddAnimSet(set.get());
}

void CActorTemplate::InitActor(CActor* actor, float f)
{
    actor->mTemplate.Reset(this);
    // The same factor goes into every range: at 0.5, a radius of 0.4 to 0.6 gives 0.5 and a scale
    // of 1 to 2 gives 1.5.
    const float xp = Lerp(mXpMin, mXpMax, f);
    const float radius = Lerp(mRadiusMin, mRadiusMax, f);
    const float scale = Lerp(mScaleMin, mScaleMax, f);
    const float shadowOffset = Lerp(mShadowOffsetMin, mShadowOffsetMax, f);

    // Work on copies, as the arcade changes would otherwise pile up in the template with each
    // actor made.
    CStats minStats = mMinStats;
    CStats maxStats = mMaxStats;
    if (CLogic::GetSingleton()->mArcadeMode)
    {
        ApplyArcadeMode(minStats);
        ApplyArcadeMode(maxStats);
    }
    CStats* stats = actor->GetStats();
    stats->Interpolate(minStats, maxStats, f);
    // Has to follow the interpolation, which supplies the maximum: the actor starts with full
    // mana.
    stats->SetMana(stats->mBase.Get(aMaxMana));

    actor->SetRadius(radius);
    actor->mXpValue = xp;
    actor->mShadowOffset = shadowOffset;
    actor->mGenre = mGenre;

    if (mDefaultAnimSet)
    {
        actor->UpdateAnimationSet(mDefaultAnimSet);
        if (const SAnimation* standing = GetAnimSetAnimation(mDefaultAnimSet, 0))
            actor->SetAnimation(standing);
    }

    actor->SetColor(mColor[0], mColor[1], mColor[2], mColor[3]);
    // The shadow takes the same scale as the sprite, and either of them may be null.
    for (CDisplayable* sprite : {actor->mDisplayable, actor->mShadow})
        if (sprite)
            sprite->SetUniformSize(scale);

    // The actor's performer receives the addresses of the template's own lists, not copies made
    // here.
    actor->mAbilityPerformer.SetAbilityLists(&mAbilities, &mAbilityAnimSlots);
    actor->mAbilityPerformer.mDefaultAttack = mDefaultAbility;

    for (const auto& [type, sounds] : mSounds)
        for (const auto& sound : sounds)
            actor->AssignNamedEntry(type, sound.Get());
}

std::wstring CActorTemplate::FormatAspectResists() const
{
    CLocalizator* locale = CLocalizator::GetSingleton();
    std::wostringstream text;
    text.imbue(std::locale::classic());
    // From strength on: level, size and mass are no part of it.
    for (int i = CAspectBatch::IndexOf(aStrength) - 1; i < Aspects::aspectCount - 1; ++i)
    {
        // Each aspect is one bit and its name sits at the bit's index: index 3 stands for the
        // value 8.
        const int aspect = 1 << i;
        // The heading comes once, right before the first resist, and the entries from there on get
        // a dash. This needs the resists to follow the other aspects in bit order.
        if (aspect == aPhysResist)
            text << L"\n" << locale->GetText("ASPECT_RESISTS") << L":\n";
        if (aspect >= aPhysResist)
            text << L" - ";
        // These are the template's own values; the arcade changes touch only the copies in
        // InitActor and do not show here.
        const float min = mMinStats.mBase.Get(aspect);
        const float max = mMaxStats.mBase.Get(aspect);
        text << locale->GetText("ASPECT_" + StringToUpper(WStringToUtf8(Aspects::aspectNames[i]))) << L":  "
             << min;
        // A range of 5 to 8 prints as "5 - 8", one of 5 to 5 just as "5".
        if (max != min)
            text << L" - " << max;
        text << L"\n";
    }
    return text.str();
}

std::unique_ptr<PhysicalParams> CActorTemplate::ReadParams(const XmlDocument& document, xml_node* element,
                                                           std::unique_ptr<PhysicalParams> params)
{
    // The condition needs an object to go into before the base class adds its share. Ownership
    // passes through to the result.
    if (!params)
        params = std::make_unique<PhysicalParams>();
    ReadConditionParam(document, element, *params);
    return CPhysicalTemplate::ReadParams(document, element, std::move(params));
}

void CActorTemplate::ApplyParams(CPhysical* physical, const PhysicalParams* params)
{
    if (!params)
        return;
    // A physical that is no actor skips this, and an actor keeps its present condition when the
    // parameters hold none.
    if (CActor* actor = dynamic_cast<CActor*>(physical); actor && params->Has(kCondParam))
        actor->mCondition = params->GetCondition(kCondParam);
    CPhysicalTemplate::ApplyParams(physical, params);
}

void CActorTemplate::WriteParams(std::ostream& out, const PhysicalParams* params, int depth)
{
    if (!params)
        return;
    WriteConditionParam(out, *params, depth);
    CPhysicalTemplate::WriteParams(out, params, depth);
}
