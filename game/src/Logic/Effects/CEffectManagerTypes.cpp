// What each effect type does when it acts on a target, what a lasting one
// undoes when it ends, and how "modify" effects make an actor's aspects.
#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/CActor.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/CStats.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float kReapplyOnce = std::numeric_limits<float>::quiet_NaN();
constexpr uint32_t kKnockedCategories =
    PHYSICAL_DETECTOR | PHYSICAL_PLAYER | PHYSICAL_MONSTER | PHYSICAL_NPC | PHYSICAL_BULLET;

// The position of a half's physical, when its kind has one and it still
// exists.
bool KnockbackOrigin(const CEffectSourceHalf& half, bool genericCounts, sf::Vector2f& position)
{
    // ApplyKnockback sets genericCounts for the primary half only: a generic physical pushes as
    // the direct cause but not as the one behind it. On false the position is left alone.
    const bool positioned = half.kind == eskBullet || half.kind == eskDetector || half.kind == eskActor ||
                            (genericCounts && half.kind == eskGenericPhysical);
    if (!positioned || !half.object)
        return false;
    position = half.object->mPosition;
    return true;
}

template <typename T>
T* CellObject(const SEffectCell* cell)
{
    const auto* owned = cell ? std::get_if<std::unique_ptr<T>>(&cell->owned) : nullptr;
    return owned ? owned->get() : nullptr;
}
} // namespace

// One act of an applied effect. The first switch sends structural types, and lasting types under a
// carrier, back to ExecuteOnActor; the second carries out the rest on the target. The factor
// scales the amounts of damage, heals, mana changes and transfers and nothing else, so an amount
// of 8 with factor 0.5 gives 4.
void CEffectManager::Reapply(CPhysical* target, const RefCntPtr<CAppliedEffect>& effect, float factor)
{
    if (!target || !effect)
        return;
    const int row = effect->mOffset;
    const SEffectCell* typeCell = GetCell(row);
    const int type = typeCell ? typeCell->payload : etNoEffect;
    const bool lasting = !std::isnan(effect->mTimeLeft);
    if (lasting && !effect->meAsSource && target->GetAppliedEffects())
    {
        Diagnostics::Line("ERROR: AppliedEffect is attached to actor, but it's meAsSource field is NULL");
        Diagnostics::Printf("DEBUG data: actor: %p, ae: %p, offset: %d, et: %s,reapply: %f\n",
                            static_cast<void*>(target), static_cast<void*>(effect.Get()), row,
                            WStringToUtf8(GetType(row)).c_str(), static_cast<double>(effect->mPeriod));
        Diagnostics::Line("ABORTING EXECUTION (happily)");
        return;
    }
    // What a lasting effect causes is traced to the applied effect, chained
    // to its own cause.
    const RefCntPtr<CEffectSource>& source =
        lasting && effect->meAsSource ? effect->meAsSource : effect->mSource;
    const RefCntPtr<CExecutionContext>& context = effect->mContext;
    CActor* actor = dynamic_cast<CActor*>(target);
    CStats* stats = target->GetStats();

    switch (type)
    {
    case etTimed:
    case etRecastable:
    case etChance:
    case etList:
    case etDelayed:
    case etNonCumulative:
    case etCheckLevel:
        // ExecuteOnActor resolves these types before it creates a plain applied effect, so it
        // hands them over only as the sub-effect of a carrier. A delay of 2 around a timed effect
        // of 5 thus starts an independent effect of 5 when the delay runs.
        ExecuteOnActor(target, row, kReapplyOnce, source, context, effect->mFocus);
        return;
    case etGraphicalEffect:
    case etModify:
    case etAIState:
    case etStun:
    case etHealthcast:
        // The test also prevents an endless loop: ExecuteOnActor calls Reapply at once for these
        // types, so its plain effects must go on to the second switch rather than back. Run once,
        // such a type gets one second, so each repeat of a stun lasts 1.
        if (effect->mCarrier)
        {
            // Repeated or delayed, a lasting type runs as an effect of its
            // own, which ends (and undoes itself) on its own.
            ExecuteOnActor(target, row, kReapplyOnce, source, context, effect->mFocus);
            return;
        }
        break;
    default:
        break;
    }

    switch (type)
    {
    case etArea:
        ExecuteAtPoint(target->mPosition, row, source, context, {});
        return;
    case etRay:
        ApplyRay(target, row, source, context);
        return;
    case etGraphicalEffect:
    {
        const float life = GetValue(row, tagTime, context);
        effect->mGraphicalEffect = mWorld->ShowGraphicalEffect(GetText(row, tagName), life, 0.0f, 0.0f,
                                                               target->mPosition, target, nullptr);
        // The graphic's own time replaces the time left, so a timed effect around it does not
        // decide how long it stays. The handle is kept for EndAppliedEffect.
        effect->mTimeLeft = life;
        return;
    }
    case etRetarget:
        if (CTargetChooser* chooser = CellObject<CTargetChooser>(GetTagCell(row, tagTargetChooser)))
            mWorld->Retarget(chooser, target, GetSubEffect(row), context, source);
        return;
    case etDamage:
    {
        const float amount = GetValue(row, tagAmount, context) * factor;
        const SEffectCell* damageType = GetTagCell(row, tagDamageType);
        // Only actors go through the world, with damage type and source; other physicals just lose
        // hit points. A missing type cell counts as type 0.
        if (actor)
            mWorld->TakeDamage(actor, amount, static_cast<EDamageType>(damageType ? damageType->payload : 0),
                               source);
        else if (stats)
            stats->SubtractHP(amount);
        return;
    }
    case etHeal:
    {
        const float amount = GetValue(row, tagAmount, context) * factor;
        const SEffectCell* show = GetTagCell(row, tagShowAmount);
        // The world's heal is used only when the show cell holds exactly 1; otherwise an actor too
        // just gets hit points added. The etHealTarget case below takes the world's path for every
        // actor.
        if (actor && show && show->payload == 1)
            mWorld->Heal(actor, amount);
        else if (stats)
            stats->AddHP(amount);
        return;
    }
    case etModify:
    {
        const SEffectCell* aspect = GetTagCell(row, tagAspect);
        // Nothing is multiplied in here; the aspect is rebuilt from its base, so running this
        // twice does not apply the modify twice.
        RecomputeAspect(target, aspect ? aspect->payload : 0);
        return;
    }
    case etAIState:
        return;
    case etRestoreMana:
        if (stats)
            stats->AddMana(GetValue(row, tagAmount, context) * factor);
        return;
    case etDrainMana:
        if (stats)
            stats->DrainMana(GetValue(row, tagAmount, context) * factor);
        return;
    case etConsole:
        RunConsole(row, target->mPosition, target);
        return;
    case etBullet:
        if (CBulletEmitter* emitter = CellObject<CBulletEmitter>(GetTagCell(row, tagEmitter)))
            mWorld->FireBullets(emitter, target, context, source);
        return;
    case etStun:
        // A count rather than a flag, so stuns may overlap: two raise it by 2, and when one ends
        // the other still counts. EndAppliedEffect takes back one per effect.
        if (actor)
            ++actor->mHoldCount;
        return;
    case etKnockback:
        ApplyKnockback(target, row, source, context);
        return;
    case etLinkedGraphicalEffect:
        ShowLinkedGraphic(row, target->mPosition, target, effect.Get(), source, context);
        return;
    case etJump:
    {
        const int jumpTo = JumpTarget(row);
        if (jumpTo < 0 || !EnterNesting(row))
            return;
        ++mNesting;
        // The tagged effect starts as a single run with no focus, even when the jump itself stood
        // under a timed effect.
        Execute(target, jumpTo, source, context, {});
        --mNesting;
        return;
    }
    case etSummon:
        if (CSummoner* summoner = CellObject<CSummoner>(GetTagCell(row, tagSummoner)))
            mWorld->Summon(summoner, target, context);
        return;
    case etInject:
        Inject(row, target->mPosition, target, source, context, effect->mFocus);
        return;
    case etSound:
        PlaySound(row, target->mPosition);
        return;
    case etTransferLife:
    {
        const float amount = GetValue(row, tagAmount, context) * factor;
        if (actor)
        {
            // The drained actor may be gone once it has taken the damage.
            CActor* drinker = source ? source->GetPhysical() : nullptr;
            CSafePtrNode<CPhysical> drinkerAlive(drinker);
            mWorld->TakeDamage(actor, amount, dtVorpal, source);
            if (drinker && drinkerAlive)
                mWorld->Heal(drinker, amount);
        }
        else if (stats)
            stats->SubtractHP(amount);
        return;
    }
    case etTransferMana:
    {
        const float amount = GetValue(row, tagAmount, context) * factor;
        if (actor)
        {
            actor->mStats.DrainMana(amount);
            if (CActor* drinker = source ? source->GetPhysical() : nullptr)
                drinker->mStats.AddMana(amount);
        }
        else if (stats)
            stats->DrainMana(amount);
        return;
    }
    case etAnnihilate:
        // A player removed without its death would stay in the player
        // manager and the HUD: players die only by their own death.
        if (target->mCategory & PHYSICAL_PLAYER)
        {
            Diagnostics::Printf("warning: an \"annihilate\" effect (cell %d) does not remove the player %s\n",
                                row, WStringToUtf8(target->mName).c_str());
            return;
        }
        // The object itself is not deleted here, so the callers still on the stack keep a valid
        // target.
        target->mDead = true;
        return;
    case etHealthcast:
        if (actor)
            ++actor->mHealthcastCount;
        return;
    case etIncreaseNextAbilityLevel:
        // Overwrites an earlier bonus rather than adding to it. The fraction is cut toward zero:
        // 2.9 becomes 2 and -2.9 becomes -2.
        if (actor)
            actor->mPendingLevelBonus = static_cast<int32_t>(std::trunc(GetValue(row, tagAmount, context)));
        return;
    case etHealTarget:
    {
        const float amount = GetValue(row, tagAmount, context) * factor;
        if (actor)
            mWorld->Heal(actor, amount);
        else if (stats)
            stats->AddHP(amount);
        return;
    }
    default:
        Diagnostics::Printf("WARNING: monster %s - performing unknown effect \"%d\" at offset %d\n",
                            WStringToUtf8(target->mName).c_str(), type, row);
        return;
    }
}

// Undoes what Reapply did for a lasting effect. It must run once per effect, since the counts go
// down on every call, and for a modify only after its entry is marked as ending or is gone, or
// RecomputeAspect would still count it.
void CEffectManager::EndAppliedEffect(CPhysical* owner, const RefCntPtr<CAppliedEffect>& effect)
{
    if (!owner || !effect)
        return;
    const SEffectCell* typeCell = GetCell(effect->mOffset);
    // A carrier ran its sub-effect as effects of their own, which undo
    // themselves.
    if (typeCell && !effect->mCarrier)
    {
        CActor* actor = dynamic_cast<CActor*>(owner);
        switch (typeCell->payload)
        {
        case etModify:
        {
            const SEffectCell* aspect = GetTagCell(effect->mOffset, tagAspect);
            RecomputeAspect(owner, aspect ? aspect->payload : 0);
            break;
        }
        case etStun:
            if (actor)
                --actor->mHoldCount;
            break;
        case etHealthcast:
            if (actor)
                --actor->mHealthcastCount;
            break;
        default:
            break;
        }
    }
    // Kept outside the carrier test because a carrier can hold a handle too: a linked graphic that
    // it repeats stores one there. Zero means none, so a second call stops nothing.
    if (effect->mGraphicalEffect != 0)
    {
        mWorld->StopGraphicalEffect(effect->mGraphicalEffect);
        effect->mGraphicalEffect = 0;
    }
}

// The aspect becomes its base times the product of the live modify amounts, so their order does
// not matter and the end of one needs no division: base 4 with 1.5 and 0.5 gives 3, and with none
// left it is 4 again.
void CEffectManager::RecomputeAspect(CPhysical* physical, int aspect)
{
    CStats* stats = physical ? physical->GetStats() : nullptr;
    if (!stats || aspect == noAspect)
        return;
    float factor = 1.0f;
    if (const CAppliedEffectContainer* container = physical->GetAppliedEffects())
    {
        const int aspectSlot = GetSlot(etModify, tagAspect);
        const int amountSlot = GetSlot(etModify, tagAmount);
        for (const CAppliedEffectContainer::Entry& entry : container->GetEntries())
        {
            const CAppliedEffect* effect = entry.effect.Get();
            // A carrier's offset may name a modify cell, but each repeat adds an entry of its own;
            // counting the carrier as well would apply the amount once too often.
            if (entry.ending || effect->mCarrier)
                continue;
            const size_t row = static_cast<size_t>(effect->mOffset);
            if (row + static_cast<size_t>(amountSlot) >= mCells.size() || mCells[row].payload != etModify ||
                mCells[row + static_cast<size_t>(aspectSlot)].payload != aspect)
                continue;
            // Each amount is evaluated in the context of its own effect, so two casts at different
            // levels can keep different strengths.
            factor *= mCells[row + static_cast<size_t>(amountSlot)].value.Evaluate(effect->mContext);
        }
    }
    stats->SetAspect(aspect, stats->mBase.Get(aspect) * factor);
}

void CEffectManager::RunConsole(int row, const sf::Vector2f& point, const CPhysical* target)
{
    const auto* lines = std::get_if<std::vector<std::wstring>>(&mCells[static_cast<size_t>(row) + 2].owned);
    if (!lines)
        return;
    CommandVariables variables;
    variables[L"$X"] = FloatToWString(point.x);
    variables[L"$Y"] = FloatToWString(point.y);
    if (target)
        variables[L"$THIS"] = target->mName;
    const SEffectCell& cell = mCells[static_cast<size_t>(row)];
    std::wstring origin = L"effect of ";
    if (cell.file)
        origin += StringToWString(*cell.file);
    // The lines come with a data file: they run at data trust, so a map or a
    // template cannot quit the program or write files. A copy: the lines may
    // be anything, even commands that load other effects and so move the
    // table.
    const std::vector<std::wstring> copy = *lines;
    CCommands::GetSingleton()->ExecuteLines(copy, variables, ECommandTrust::Data, origin);
}

// The type cell is followed by the number of names and then the names. The test for an empty list
// also keeps the modulo from dividing by zero; with 3 names a draw of 7 gives index 1, the cell at
// row + 3.
void CEffectManager::PlaySound(int row, const sf::Vector2f& point)
{
    const int count = mCells[static_cast<size_t>(row) + 1].payload;
    if (count <= 0)
        return;
    const int index = EngineRand() % count;
    const auto* name = std::get_if<std::string>(&mCells[static_cast<size_t>(row + 2 + index)].owned);
    if (name)
        mWorld->PlaySound(*name, point);
}

void CEffectManager::ApplyRay(CPhysical* target, int row, const RefCntPtr<CEffectSource>& source,
                              const RefCntPtr<CExecutionContext>& context)
{
    const sf::Vector2f direction = AngleToDirection(static_cast<float>(target->mRotation));
    const float ahead = GetValue(row, tagOffsetY, context);
    const float aside = GetValue(row, tagOffsetX, context);
    // Offsets are in the target's own frame: ahead runs along its facing, aside at a right angle
    // to it. Facing (1, 0) with ahead 2 and aside 1 starts the ray at +2 in x and -1 in y. The
    // area value then gives the ray's reach along the facing.
    const sf::Vector2f start(target->mPosition.x + ahead * direction.x + aside * direction.y,
                             target->mPosition.y + ahead * direction.y - aside * direction.x);
    const sf::Vector2f end = start + GetValue(row, tagArea, context) * direction;
    const SEffectCell* filter = GetTagCell(row, tagFilter);
    std::vector<CPhysical*> found;
    mWorld->FindAlongSegment(start, end, 0.1f, filter ? static_cast<uint32_t>(filter->payload) : 0u, found);
    // What the ray runs may remove others of what it crossed.
    std::vector<CSafePtrNode<CPhysical>> crossed;
    // Reserved in full so that adding nodes does not reallocate the vector and move those already
    // watching.
    crossed.reserve(found.size());
    for (CPhysical* physical : found)
        crossed.emplace_back(physical);
    CSafePtrNode<CPhysical> shooter(target);
    const int sub = GetSubEffect(row);
    for (const CSafePtrNode<CPhysical>& physical : crossed)
    {
        if (!physical)
            continue;
        // Each hit gets its own source, with the shooter as primary and the earlier cause chained
        // behind it. A generic physical yields no actor in GetPhysical, so credit goes to the
        // actor in the chain; if the shooter is gone, the primary half just holds null.
        RefCntPtr<CEffectSource> rayed = CEffectSource::Init(eskGenericPhysical, shooter.Get());
        rayed->SetSecondaryChained(source);
        Execute(physical.Get(), sub, rayed, context, {});
    }
}

void CEffectManager::ApplyKnockback(CPhysical* target, int row, const RefCntPtr<CEffectSource>& source,
                                    const RefCntPtr<CExecutionContext>& context)
{
    // Only actors can be pushed; other physicals of these categories have
    // no knockback of their own.
    CActor* actor = dynamic_cast<CActor*>(target);
    if (!source || source->mValid != 1 || !(target->mCategory & kKnockedCategories) || !actor)
        return;
    sf::Vector2f origin;
    if (!KnockbackOrigin(source->mPrimary, true, origin) &&
        !KnockbackOrigin(source->mSecondary, false, origin))
    {
        Diagnostics::Printf(
            "WARNING: knockback effect at offset %d with a source, which doesn't define a position "
            "- unable to execute; printing damaged source and aborting\n",
            row);
        source->Dump(0);
        return;
    }
    const sf::Vector2f away = target->mPosition - origin;
    const float distance = std::sqrt(away.x * away.x + away.y * away.y);
    // Standing on the source gives no direction to push in.
    if (distance == 0.0f)
        return;
    // The push is the unit vector away / distance times the amount over the distance squared.
    // Distances under 1 count as 1, which caps the push at the full amount: an amount of 8 gives 2
    // at distance 2 and 8 at distance 0.5.
    const float counted = distance < 1.0f ? 1.0f : distance;
    const float scale = GetValue(row, tagAmount, context) / (distance * counted * counted);
    mWorld->ApplyKnockback(actor, away.x * scale, away.y * scale);
}

void CEffectManager::ShowLinkedGraphic(int row, const sf::Vector2f& point, CPhysical* target,
                                       CAppliedEffect* effect, const RefCntPtr<CEffectSource>& source,
                                       const RefCntPtr<CExecutionContext>& context)
{
    CPhysical* from = nullptr;
    if (source)
    {
        if (CEffectSource::HasPhysical(source->mPrimary))
            from = source->mPrimary.object.Get();
        else if (CEffectSource::HasPhysical(source->mSecondary))
            from = source->mSecondary.object.Get();
    }
    if (!from)
    {
        if (target)
            Diagnostics::Line("linked graphical effect with damaged source; aborting");
        else
            Diagnostics::Line("linked graphical effect with damaged source; printing and aborting");
        if (source)
            source->Dump(0);
        return;
    }
    const float life = GetValue(row, tagTime, context);
    const float offsetX = GetValue(row, tagOffsetX, context);
    const float offsetY = GetValue(row, tagOffsetY, context);
    const std::string& name = GetText(row, tagName);
    // The graphic starts at the source's physical and ends at the target, or
    // at the point (a chooser's ground point) when there is none.
    const uint64_t handle = mWorld->ShowGraphicalEffect(name, life, offsetX, offsetY, point, from, target);
    // Kept so that EndAppliedEffect can stop the graphic. At a point there is no effect to hold
    // the handle, and the graphic is left to its own life.
    if (target && effect)
        effect->mGraphicalEffect = handle;
}

// Runs a tagged effect at the level held for the tree and code: its amounts are evaluated in a new
// context, while the source stays the same, so credit does not change. A level below 1, or a
// missing context, runs nothing.
void CEffectManager::Inject(int row, const sf::Vector2f& point, CPhysical* target,
                            const RefCntPtr<CEffectSource>& source,
                            const RefCntPtr<CExecutionContext>& context, const RefCntPtr<CFocusObject>& focus)
{
    CAbiCodes* codes = context ? context->GetAbilityCodes() : nullptr;
    if (!codes)
        return;
    const std::string& tree = GetText(row, tagTree);
    const std::string& code = GetText(row, tagCode);
    if (codes->GetLevel(tree, code) < 1)
        return;
    // The caster's own context at the injected level; a caster gone since
    // the cast gives a context of no caster, never a freed one's stats.
    const RefCntPtr<CExecutionContext> injected = codes->MakeLevelContext(tree, code, context->mCaster.Get());
    const std::string& name = GetText(row, tagName);
    // Looked up by name on each run, whereas a jump finds the index ready in its name cell.
    const int tagged = FindTag(name);
    if (tagged < 0)
    {
        if (!target)
            Diagnostics::Printf("WARNING: tag: %s not found\n", name.c_str());
        return;
    }
    if (!EnterNesting(row))
        return;
    ++mNesting;
    if (target)
        Execute(target, tagged, source, injected, focus);
    else
        ExecuteAtPoint(point, tagged, source, injected, {});
    --mNesting;
}
