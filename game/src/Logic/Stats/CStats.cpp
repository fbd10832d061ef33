/*
 * Keeps a physical's base and current aspects together with its hit points and mana. A base value
 * is stored first and then reaches the current batch, through the effect manager for an owned
 * record or directly through SetAspect for one without an owner. SetAspect is where a current
 * value acts on the owner and cuts hit points or mana to a lowered maximum. Hit points are lowered
 * through SetHP when damage or a cost is taken, so the kill is decided in one place.
 */
#include "Logic/Stats/CStats.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectManager.h"
#include "Rendering/CDisplayable.h"
#include "Utils/StringUtils.h"

#include <cmath>

CStats::CStats(CPhysical* owner) : mOwner(owner)
{
    mCurrent.SetDefaults();
    mBase.SetDefaults();
}

CStats::CStats(const CStats& other)
    : mCurrent(other.mCurrent), mBase(other.mBase), mHP(other.mHP), mMana(other.mMana)
{
}

// The owner stays the one this record had. The values are copied without SetAspect, so the owner's
// size, radius and velocity are not touched here.
CStats& CStats::operator=(const CStats& other)
{
    mCurrent = other.mCurrent;
    mBase = other.mBase;
    mHP = other.mHP;
    mMana = other.mMana;
    return *this;
}

void CStats::SetAspect(int aspect, float value)
{
    // Mass divides forces: it never reaches 0.
    if (aspect == aMass && value <= 0.0f)
        value = 1e-7f;
    mCurrent.Set(aspect, value);
    switch (aspect)
    {
    case aScale:
        if (mOwner)
            for (CDisplayable* sprite : {mOwner->mDisplayable, mOwner->mShadow})
                if (sprite)
                    sprite->SetUniformSize(value);
        if (mOwner)
            mOwner->MarkMoved();
        break;
    case aRadius:
        if (mOwner)
            mOwner->SetRadius(value);
        break;
    case aSpeed:
        if (mOwner)
        {
            const sf::Vector2f velocity = mOwner->mVelocity;
            const float length = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
            // The speed is a ceiling, not a target: at speed 5 a velocity of (6, 8), length 10,
            // becomes (3, 4), while a slower one is kept.
            if (length > value)
                mOwner->mVelocity = velocity / length * value;
        }
        break;
    case aMaxHP:
        // A raised maximum does not heal; only a lowered one changes the hit points.
        if (value < mHP)
            mHP = value;
        break;
    case aMaxMana:
        if (value < mMana)
            mMana = value;
        break;
    default:
        break;
    }
}

void CStats::SetBaseAspect(int aspect, float value)
{
    mBase.Set(aspect, value);
    if (mOwner)
        CEffectManager::GetSingleton()->RecomputeAspect(mOwner, aspect);
    else
        SetAspect(aspect, value);
}

void CStats::Interpolate(const CStats& min, const CStats& max, float f)
{
    // Outside 0 .. 1 the record would leave the range it is drawn from.
    if (!(f >= 0.0f))
        f = 0.0f;
    else if (f > 1.0f)
        f = 1.0f;
    // One less than aspectCount, because slot 0 belongs to noAspect and has no flag.
    for (int i = 0; i < Aspects::aspectCount - 1; ++i)
    {
        const int aspect = 1 << i;
        SetBaseAspect(aspect, (1.0f - f) * min.mBase.Get(aspect) + f * max.mBase.Get(aspect));
    }
    // Comes after the aspects, whose new maximums may cut the old hit points. Between 50 and 150,
    // an f of 0.25 gives 75.
    mHP = max.mHP * f + min.mHP * (1.0f - f);
    mMana = max.mMana * f + min.mMana * (1.0f - f);
}

void CStats::LoadFromXml(const XmlDocument& document, const char* attribute)
{
    for (int i = 0; i < Aspects::aspectCount - 1; ++i)
    {
        xml_node* element =
            document.GetRoot() ? document.GetChild(WStringToUtf8(Aspects::aspectNames[i])) : nullptr;
        SetBaseAspect(1 << i, element ? document.GetFloat(attribute, element, 0.0f) : 0.0f);
    }
    // The aspects must be in place first, since SetHP clamps to the current maximum.
    SetHP(mCurrent.Get(aMaxHP));
    SetMana(mCurrent.Get(aMaxMana));
}

void CStats::SetHP(float value)
{
    if (std::isnan(value))
        return;
    mHP = value;
    const float maxHP = mCurrent.Get(aMaxHP);
    if (maxHP < mHP)
        mHP = maxHP;
    else if (mHP < 0.0f)
    {
        // Exactly 0 does not kill: 5 less 5 stays at 0, while 5 less 6 gives -1, is stored as 0
        // and calls Kill.
        mHP = 0.0f;
        if (mOwner)
            mOwner->Kill();
    }
}

void CStats::AddHP(float amount)
{
    SetHP(mHP + amount);
}

void CStats::SubtractHP(float amount)
{
    SetHP(mHP - amount);
}

bool CStats::ConsumeHP(float cost)
{
    // Written as a negation so that a NaN cost is refused too.
    if (!(cost < mHP))
        return false;
    SetHP(mHP - cost);
    return true;
}

void CStats::SetMana(float value)
{
    if (std::isnan(value))
        return;
    mMana = value;
    const float maxMana = mCurrent.Get(aMaxMana);
    if (maxMana < mMana)
        mMana = maxMana;
    else if (mMana < 0.0f)
        mMana = 0.0f;
}

void CStats::AddMana(float amount)
{
    const float mana = mMana + amount;
    // Tested before storing, so the old mana survives a NaN result.
    if (std::isnan(mana))
        return;
    mMana = mana;
    const float maxMana = mCurrent.Get(aMaxMana);
    if (maxMana < mMana)
        mMana = maxMana;
}

void CStats::DrainMana(float amount)
{
    const float mana = mMana - amount;
    if (std::isnan(mana))
        return;
    mMana = mana < 0.0f ? 0.0f : mana;
}

bool CStats::ConsumeMana(float cost)
{
    if (!(cost < mMana))
        return false;
    mMana -= cost;
    return true;
}
