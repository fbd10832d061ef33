// The interpreter's walk over an effect's structure: on a target, where
// lasting effects become applied effects, and at a map point.
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/Diagnostics.h"
#include "Utils/Random.h"

#include <cmath>
#include <limits>

namespace
{
// NaN means "run once" because no real duration can equal it. It is unequal even to itself, so the
// test has to be std::isnan and not ==.
constexpr float kRunOnce = std::numeric_limits<float>::quiet_NaN();
constexpr float kLastsForever = std::numeric_limits<float>::infinity();

// Types that cannot happen once: executed once, they last a second. A
// "healthcast" is one of them: raised once and never ended, its count would
// stay up for good.
bool EffectNeedsDuration(int type)
{
    return type == etGraphicalEffect || type == etModify || type == etAIState || type == etStun ||
           type == etHealthcast;
}

// The engine's generator as a chance: 0 .. 1.
float DrawEffectChance()
{
    return static_cast<float>(EngineRand()) / static_cast<float>(ENGINE_RAND_MAX);
}
} // namespace

// Seconds between two runs of a lasting effect. Infinity means it acts once on attaching and then
// only holds; 0 is for the types whose amount Reapply scales by its factor, so a run can deliver
// just a share; 1 repeats a whole act. A new type that uses the factor belongs in the zero group.
float CEffectManager::GetPeriod(int type)
{
    switch (type)
    {
    case etGraphicalEffect:
    case etModify:
    case etAIState:
    case etStun:
    case etSound:
    case etHealthcast:
        return kLastsForever;
    case etDamage:
    case etHeal:
    case etRestoreMana:
    case etDrainMana:
    case etTransferLife:
    case etTransferMana:
    case etHealTarget:
        return 0.0f;
    default:
        return 1.0f;
    }
}

float CEffectManager::GetValue(int row, int tag, const RefCntPtr<CExecutionContext>& context) const
{
    const SEffectCell* cell = GetTagCell(row, tag);
    return cell ? cell->value.Evaluate(context) : 0.0f;
}

const std::string& CEffectManager::GetText(int row, int tag) const
{
    static const std::string none;
    const SEffectCell* cell = GetTagCell(row, tag);
    const std::string* text = cell ? std::get_if<std::string>(&cell->owned) : nullptr;
    return text ? *text : none;
}

// Sub-effects are stored in line, so the result is the absolute index of the child's own type
// cell: a parent at 40 whose effect slot is 3 gives 43. A jump differs, since its name cell holds
// the target's index itself.
int CEffectManager::GetSubEffect(int row) const
{
    const SEffectCell* cell = GetCell(row);
    return cell ? row + GetSlot(cell->payload, tagEffect) : -1;
}

// Only tests the depth. The caller raises mNesting after a true answer and lowers it when the
// nested call returns, so the count equals the jumps and injections now on the stack.
bool CEffectManager::EnterNesting(int row)
{
    if (mNesting < kMaxNesting)
        return true;
    const SEffectCell* cell = GetCell(row);
    Diagnostics::Printf(
        "warning: CEffectManager - \"jump\" and \"inject\" in %s nest deeper than %d: an effect "
        "that reaches itself would loop; the effect at cell %d does not run\n",
        cell && cell->file ? cell->file->c_str() : "", kMaxNesting, row);
    return false;
}

int CEffectManager::JumpTarget(int row) const
{
    const SEffectCell* name = GetTagCell(row, tagName);
    const int jumpTo = name ? name->payload : -1;
    if (jumpTo >= 0 && GetCell(jumpTo))
        return jumpTo;
    const SEffectCell* typeCell = GetCell(row);
    Diagnostics::Printf("warning: CEffectManager - a jump in %s names no tagged effect; nothing runs\n",
                        typeCell && typeCell->file ? typeCell->file->c_str() : "");
    return -1;
}

void CEffectManager::Execute(CPhysical* target, int cell, const RefCntPtr<CEffectSource>& source,
                             const RefCntPtr<CExecutionContext>& context,
                             const RefCntPtr<CFocusObject>& focus)
{
    ExecuteOnActor(target, cell, kRunOnce, source, context, focus);
}

// Structural types are resolved here by recursion, and what is left becomes an applied effect. The
// time is NaN for a single run, otherwise the seconds to last; it passes through lists unchanged,
// while a timed effect replaces it and a chance or level check resets it to a single run.
void CEffectManager::ExecuteOnActor(CPhysical* target, int cell, float time,
                                    const RefCntPtr<CEffectSource>& source,
                                    const RefCntPtr<CExecutionContext>& context,
                                    const RefCntPtr<CFocusObject>& focus)
{
    const SEffectCell* typeCell = GetCell(cell);
    if (!typeCell)
        return;
    const int type = typeCell->payload;
    CAppliedEffectContainer* container = target ? target->GetAppliedEffects() : nullptr;
    // Cells are read by index after every call: what an effect runs may load
    // further effects and so move the table.
    switch (type)
    {
    case etTimed:
        // The innermost time wins: a timed effect of 10 around one of 3 around damage gives damage
        // that lasts 3.
        ExecuteOnActor(target, GetSubEffect(cell), GetValue(cell, tagTime, context), source, context, focus);
        return;
    case etList:
    {
        // A list is its type cell, the member count, then the members one after another. A
        // member's end is its last cell, so the next starts at end + 1: in a list at 10 the first
        // member is at 12, and if that ends at 15 the second is at 16.
        const int count = mCells[static_cast<size_t>(cell) + 1].payload;
        // A member may remove the target (a console line that loads a map).
        // The watch leaves the target's ring when it goes out of scope; GCC
        // cannot see that through the inlined ring and warns wrongly. Clang
        // reads GCC's pragmas too but has no such warning, and would warn of
        // the unknown name instead.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        CSafePtrNode<CPhysical> alive(target);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        int member = cell + 2;
        for (int i = 0; i < count; ++i)
        {
            ExecuteOnActor(target, member, time, source, context, focus);
            if (target && !alive)
                return;
            member = mCells[static_cast<size_t>(member)].end + 1;
        }
        return;
    }
    case etChance:
        // The sub-effect runs once whatever time came in, so a lasting one needs its timed effect
        // inside the chance.
        if (GetValue(cell, tagChance, context) >= DrawEffectChance())
            ExecuteOnActor(target, GetSubEffect(cell), kRunOnce, source, context, focus);
        return;
    case etCheckLevel:
    {
        // Without a cast there is no level to reach: it counts as 0.
        const float level = context ? context->mAspects.Get(aLevel) : 0.0f;
        if (level >= GetValue(cell, tagAmount, context))
            ExecuteOnActor(target, GetSubEffect(cell), kRunOnce, source, context, focus);
        return;
    }
    case etNonCumulative:
    {
        if (!container)
            return;
        const int sub = GetSubEffect(cell);
        // The range covers the sub-effect's first to last cell, because applied effects are known
        // by their cell and one from a nested part has an index anywhere between.
        if (container->RemoveInRange(sub, mCells[static_cast<size_t>(sub)].end))
            ExecuteOnActor(target, sub, kRunOnce, source, context, focus);
        return;
    }
    case etRecastable:
    case etDelayed:
    {
        if (!container)
            return;
        RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Create();
        effect->mSource = source;
        if (type == etRecastable)
        {
            effect->mPeriod = GetValue(cell, tagRecast, context);
            const float lasts = GetValue(cell, tagTime, context);
            // Without a time of its own it lives as long as the enclosing timed effect: recast 2
            // and time 0 inside a timed effect of 10 gives period 2 and 10 left.
            effect->mTimeLeft = lasts == 0.0f ? time : lasts;
        }
        else
        {
            effect->mPeriod = effect->mTimeLeft = GetValue(cell, tagTime, context);
            effect->mWhole = 1;
        }
        // A carrier points at its sub-effect, not at its own cell. Nothing runs here yet; Reapply
        // later works on that cell, and EndAppliedEffect knows from this flag that the carrier has
        // no stun, modify or healthcast of its own to undo.
        effect->mCarrier = 1;
        effect->mOffset = GetSubEffect(cell);
        effect->mContext = context;
        effect->mFocus = focus;
        container->Attach(effect);
        return;
    }
    default:
        break;
    }

    if (std::isnan(time) && EffectNeedsDuration(type))
    {
        ExecuteOnActor(target, cell, 1.0f, source, context, focus);
        return;
    }
    RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Create();
    effect->mTimeLeft = time;
    effect->mSource = source;
    effect->mOffset = cell;
    effect->mPeriod = GetPeriod(type);
    effect->mContext = context;
    effect->mFocus = focus;
    if (std::isnan(time))
    {
        // This applied effect is never attached and serves only to carry the arguments into
        // Reapply, which tells from the NaN time left that it is not lasting.
        Reapply(target, effect, 1.0f);
        return;
    }
    // Attaching comes first: Reapply refuses a lasting effect on a target with a container while
    // meAsSource is unset, and a modify counts only once it is among the container's entries.
    if (container)
        container->Attach(effect);
    // With an infinite period this is the effect's one act. Without a container nothing would keep
    // time, so even a timed damage acts just once.
    if (!container || std::isinf(effect->mPeriod))
        Reapply(target, effect, 1.0f);
}

// Types that need a target are silently ignored here, timed, recastable and delayed ones among
// them. Only a chance passes the focus on; lists, jumps and injections go on with none.
void CEffectManager::ExecuteAtPoint(const sf::Vector2f& point, int cell,
                                    const RefCntPtr<CEffectSource>& source,
                                    const RefCntPtr<CExecutionContext>& context,
                                    const RefCntPtr<CFocusObject>& focus)
{
    const SEffectCell* typeCell = GetCell(cell);
    if (!typeCell)
        return;
    switch (typeCell->payload)
    {
    case etArea:
    {
        const SEffectCell* filter = GetTagCell(cell, tagFilter);
        mWorld->CreateAreaDetector(point, GetValue(cell, tagArea, context),
                                   filter ? static_cast<uint32_t>(filter->payload) : 0u, GetSubEffect(cell),
                                   source, context);
        return;
    }
    case etChance:
        if (GetValue(cell, tagChance, context) >= DrawEffectChance())
            ExecuteAtPoint(point, GetSubEffect(cell), source, context, focus);
        return;
    case etGraphicalEffect:
        mWorld->ShowGraphicalEffect(GetText(cell, tagName), GetValue(cell, tagTime, context), 0.0f, 0.0f,
                                    point, nullptr, nullptr);
        return;
    case etList:
    {
        const int count = mCells[static_cast<size_t>(cell) + 1].payload;
        int member = cell + 2;
        for (int i = 0; i < count; ++i)
        {
            ExecuteAtPoint(point, member, source, context, {});
            member = mCells[static_cast<size_t>(member)].end + 1;
        }
        return;
    }
    case etConsole:
        RunConsole(cell, point, nullptr);
        return;
    case etBullet:
    {
        float rotation = 0.0f;
        if (source && (source->mPrimary.kind == eskBullet || source->mPrimary.kind == eskGenericPhysical) &&
            source->mPrimary.object)
            rotation = static_cast<float>(source->mPrimary.object->mRotation);
        const SEffectCell* emitter = GetTagCell(cell, tagEmitter);
        const auto* owned = emitter ? std::get_if<std::unique_ptr<CBulletEmitter>>(&emitter->owned) : nullptr;
        if (owned && *owned)
            mWorld->FireBulletsFrom(owned->get(), point, rotation, context, source);
        return;
    }
    case etLinkedGraphicalEffect:
        ShowLinkedGraphic(cell, point, nullptr, nullptr, source, context);
        return;
    case etJump:
    {
        const int jumpTo = JumpTarget(cell);
        if (jumpTo < 0 || !EnterNesting(cell))
            return;
        ++mNesting;
        ExecuteAtPoint(point, jumpTo, source, context, {});
        --mNesting;
        return;
    }
    case etInject:
        Inject(cell, point, nullptr, source, context, {});
        return;
    case etSound:
        PlaySound(cell, point);
        return;
    default:
        return;
    }
}
