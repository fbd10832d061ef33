/*
 * Records what caused an effect, so that harm or healing can be traced back to an actor. A source
 * has two halves: the direct cause in the primary and, when set, an earlier source chained in the
 * secondary. The factories fill the primary half, the setters switch a half to another kind, and
 * GetPhysical follows chained halves until an actor turns up. Dump walks the same links for the
 * log. Physicals are watched and may vanish, while chained sources and applied effects are held by
 * reference count.
 */
#include "Logic/Effects/CEffectSource.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/Effects/SEffectCounters.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

namespace
{
bool IsAbilityKind(EEffectSourceKind kind)
{
    return kind == eskAbility || kind == eskDelayingAbility || kind == eskCastingAbility;
}

const char* AbilityName(const CEffectSourceHalf& half)
{
    return half.ability ? half.ability->GetName().c_str() : "";
}

// A gone physical prints as a null pointer at (0, 0).
sf::Vector2f PositionOf(const CPhysical* physical)
{
    return physical ? physical->mPosition : sf::Vector2f();
}

std::string NameOf(const CPhysical* physical)
{
    return physical ? WStringToUtf8(physical->mName) : std::string();
}
} // namespace

CEffectSource::CEffectSource()
{
    // Balanced by the destructor, so the counter follows the number of live sources.
    ++gEffectCounters.sources;
}

CEffectSource::~CEffectSource()
{
    --gEffectCounters.sources;
    // Dropping the last reference to a next source destroys it in turn, so a whole chain can
    // unwind from here.
    for (CEffectSourceHalf* half : {&mSecondary, &mPrimary})
    {
        half->next.Release();
        half->effect.Release();
    }
}

RefCntPtr<CEffectSource> CEffectSource::Init(EEffectSourceKind kind, CPhysical* object)
{
    RefCntPtr<CEffectSource> source(new CEffectSource());
    SetObject(source->mPrimary, kind, object, nullptr);
    return source;
}

RefCntPtr<CEffectSource> CEffectSource::Init(EEffectSourceKind kind, CAbility* ability)
{
    RefCntPtr<CEffectSource> source(new CEffectSource());
    SetObject(source->mPrimary, kind, nullptr, ability);
    return source;
}

RefCntPtr<CEffectSource> CEffectSource::CEffectSourceFromBullet(CBullet* bullet)
{
    RefCntPtr<CEffectSource> source(new CEffectSource());
    SetBullet(source->mPrimary, bullet);
    return source;
}

RefCntPtr<CEffectSource>
CEffectSource::CEffectSourceFromAppliedEffect(const RefCntPtr<CAppliedEffect>& effect)
{
    RefCntPtr<CEffectSource> source(new CEffectSource());
    SetAppliedEffect(source->mPrimary, effect);
    return source;
}

// The kind decides which pointer survives: ability kinds keep the ability and clear the physical,
// all others do the reverse. The next and effect members are not touched, which is why the setters
// that reuse a half release or replace them around this call.
void CEffectSource::SetObject(CEffectSourceHalf& half, EEffectSourceKind kind, CPhysical* object,
                              CAbility* ability)
{
    half.kind = kind;
    half.object.PointAt(IsAbilityKind(kind) ? nullptr : object);
    half.ability = IsAbilityKind(kind) ? ability : nullptr;
}

void CEffectSource::SetBullet(CEffectSourceHalf& half, CBullet* bullet)
{
    half.effect.Release();
    half.next.Release();
    SetObject(half, eskBullet, bullet, nullptr);
}

void CEffectSource::SetChained(CEffectSourceHalf& half, const RefCntPtr<CEffectSource>& next)
{
    half.effect.Release();
    SetObject(half, eskChained, nullptr, nullptr);
    // The chain must not lead back to this source: GetPhysical and Dump follow it without a depth
    // limit, and the references would keep each other alive.
    half.next = next;
}

void CEffectSource::SetAppliedEffect(CEffectSourceHalf& half, const RefCntPtr<CAppliedEffect>& effect)
{
    half.next.Release();
    SetObject(half, eskAppliedEffect, nullptr, nullptr);
    half.effect = effect;
}

void CEffectSource::SetSecondaryChained(const RefCntPtr<CEffectSource>& cause)
{
    SetChained(mSecondary, cause);
}

// Only an actor half or a chained one can lead to an actor; bullets, detectors and abilities give
// null even while they exist. The cast relies on eskActor being set for CActor objects only.
CActor* CEffectSource::GetHalfPhysical(const CEffectSourceHalf& half)
{
    if (half.kind == eskActor)
        return static_cast<CActor*>(half.object.Get());
    if (half.kind == eskChained && half.next)
        return half.next->GetPhysical();
    return nullptr;
}

CActor* CEffectSource::GetPhysical() const
{
    CActor* primary = GetHalfPhysical(mPrimary);
    CActor* secondary = GetHalfPhysical(mSecondary);
    // With an actor in both halves the secondary wins: a primary of A with a secondary chained to
    // B returns B.
    if (primary && secondary)
    {
        Diagnostics::Line("ah! confused while determining physical source!");
        return secondary;
    }
    return primary ? primary : secondary;
}

// Judged by kind alone. The physical may be gone, so the caller still has to test the pointer.
bool CEffectSource::HasPhysical(const CEffectSourceHalf& half)
{
    switch (half.kind)
    {
    case eskChained:
    case eskBullet:
    case eskDetector:
    case eskActor:
    case eskGenericPhysical:
        return true;
    default:
        return false;
    }
}

void CEffectSource::Dump(int indent) const
{
    // Each chained level adds one tab, and a negative indent counts as 0.
    const std::string tabs(static_cast<size_t>(indent < 0 ? 0 : indent), '\t');
    Diagnostics::Printf("%sprim: ", tabs.c_str());
    DumpHalf(mPrimary, indent);
    Diagnostics::Printf("%ssec:  ", tabs.c_str());
    DumpHalf(mSecondary, indent);
}

void CEffectSource::DumpHalf(const CEffectSourceHalf& half, int indent)
{
    const CPhysical* physical = half.object.Get();
    const sf::Vector2f position = PositionOf(physical);
    switch (half.kind)
    {
    case eskNone:
        Diagnostics::Line("NONE");
        break;
    case eskChained:
        if (!half.next)
        {
            Diagnostics::Line("Next: NULL");
            break;
        }
        Diagnostics::Line("Next: ");
        half.next->Dump(indent + 1);
        break;
    case eskBullet:
        Diagnostics::Printf("Bullet: %p at %f, %f\n", static_cast<const void*>(physical), position.x,
                            position.y);
        break;
    case eskAbility:
        Diagnostics::Printf("Ability: %s\n", AbilityName(half));
        break;
    case eskDetector:
        Diagnostics::Printf("Detector/explosion: %p at %f, %f\n", static_cast<const void*>(physical),
                            position.x, position.y);
        break;
    case eskAppliedEffect:
        Diagnostics::Printf("AE for offset %d\n", half.effect ? half.effect->mOffset : -1);
        break;
    case eskActor:
        Diagnostics::Printf("Actor: %p (%s) at %f, %f\n", static_cast<const void*>(physical),
                            NameOf(physical).c_str(), position.x, position.y);
        break;
    case eskDelayingAbility:
        Diagnostics::Printf("Delaying ability: %s\n", AbilityName(half));
        break;
    case eskCastingAbility:
        Diagnostics::Printf("Casting ability: %s\n", AbilityName(half));
        break;
    case eskGenericPhysical:
        Diagnostics::Printf("Generic physical: %p (%s)\n", static_cast<const void*>(physical),
                            NameOf(physical).c_str());
        break;
    }
}
