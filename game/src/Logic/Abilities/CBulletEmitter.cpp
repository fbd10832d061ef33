/*
 * Turns the children of an XML element into the settings of a bullet volley and then spawns the
 * bullets. Fire takes position, facing and radius from a shooter and passes them to FireFrom,
 * which gets one direction per bullet from VolleyAngles, builds each bullet with CreateBullet and
 * then places and launches it. Loading has to come first, since an emitter without a bullet
 * template fires nothing. Count, speed, range and the like are kept as expressions and evaluated
 * against the execution context when firing. The emitter stays the owner of the effects and the
 * target chooser whose pointers its bullets receive.
 */
#include "Logic/Abilities/CBulletEmitter.h"

#include "Logic/CBullet.h"
#include "Logic/CBulletTemplate.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Utils/Diagnostics.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"
#include "resourcemanager/CResourceManager.h"

namespace
{
SEffectValue ReadEmitterValue(const XmlDocument& document, xml_node* element, const char* name,
                              float defaultValue)
{
    // The child is passed on unchecked, so a missing one is left to ParseValue, which also gets
    // the default.
    return CEffectManager::ParseValue(document.GetChild(name, element), document, defaultValue);
}

std::unique_ptr<CEffectHandle> ReadEmitterEffect(const XmlDocument& document, xml_node* element,
                                                 const char* name)
{
    // Null stands for "no such effect", so users of the result have to test it, as FireFrom does
    // with the flight effect.
    xml_node* child = document.GetChild(name, element);
    if (!child)
        return nullptr;
    return std::unique_ptr<CEffectHandle>(CEffectManager::GetSingleton()->LoadEffect(document, child));
}

SEffectValue ConstantValue(float value)
{
    SEffectValue constant;
    constant.base = value;
    return constant;
}

// 0 to 359, whatever the sign.
int NormalizedAngle(int64_t angle)
{
    // The remainder keeps the sign of the angle: -30 stays -30 and becomes 330 below, while 725
    // gives 5 at once.
    int64_t normal = angle % 360;
    if (normal < 0)
        normal += 360;
    return static_cast<int>(normal);
}

// The angle of a random or shotgun bullet: somewhere in the width around
// the rotation. A width of 0 or less has no room to vary in.
int RandomSpreadAngle(int rotation, int width)
{
    if (width <= 0)
        return NormalizedAngle(rotation);
    // Taking off half the width centres the draw on the rotation: for rotation 90 and width 40, a
    // draw of 0 gives 70 and a draw of 20 gives 90. The 64-bit draw makes the whole sum 64-bit.
    const int64_t k = RandomRange(0, static_cast<uint32_t>(width));
    return NormalizedAngle(k + rotation - width / 2);
}
} // namespace

// These defaults are the ones LoadValues uses for missing children, so keep the two in step.
CBulletEmitter::CBulletEmitter()
    : mTtl(ConstantValue(10000.0f)), mSpeed(ConstantValue(1.0f)), mRange(ConstantValue(10000.0f)),
      mWidth(ConstantValue(1.0f)), mCount(ConstantValue(1.0f))
{
}

CBulletEmitter::~CBulletEmitter() = default;

void CBulletEmitter::Load(const XmlDocument& document, xml_node* element)
{
    if (!element)
        return;
    // LoadValues leaves mEffect alone, which lets the two loaders differ only in where the hit
    // effect comes from.
    LoadValues(document, element);
    mEffect = ReadEmitterEffect(document, element, "effect");
}

void CBulletEmitter::LoadSharingEffect(const XmlDocument& document, xml_node* element,
                                       std::unique_ptr<CEffectHandle> effect)
{
    // Taken before the element is checked, so the emitter owns the new effect, and drops its old
    // one, even when there is no element to read.
    mEffect = std::move(effect);
    if (element)
        LoadValues(document, element);
}

// Assigns every setting except mEffect, falling back to a default where a child is missing, so a
// second load keeps nothing of the first.
void CBulletEmitter::LoadValues(const XmlDocument& document, xml_node* element)
{
    mRange = ReadEmitterValue(document, element, "range", 10000.0f);
    mTtl = ReadEmitterValue(document, element, "ttl", 10000.0f);
    mSpeed = ReadEmitterValue(document, element, "speed", 1.0f);
    mAcceleration = ReadEmitterValue(document, element, "acceleration", 0.0f);
    mCount = ReadEmitterValue(document, element, "count", 1.0f);
    mWidth = ReadEmitterValue(document, element, "width", 1.0f);
    xml_node* node = document.GetChild("explode-on-fade", element);
    mExplodeOnFade = node ? document.GetInt("value", node, 0) : 0;
    node = document.GetChild("extra-offset", element);
    mExtraOffset = node ? document.GetFloat("value", node, 0.0f) : 0.0f;
    node = document.GetChild("bullet-angular-speed", element);
    mAngularSpeed = node ? document.GetInt("value", node, 0) : 0;
    node = document.GetChild("filter", element);
    // A "filter" child replaces the default categories as a whole; it does not add to them.
    mFilter = node ? ParsePhysicalFilter(document.GetString("value", node)) : kDefaultFilter;

    mBullet = nullptr;
    if ((node = document.GetChild("bullet", element)))
    {
        const std::string name = document.GetString("value", node);
        CPhysicalTemplate* found = System::Resource::CResourceManager::GetSingleton()->GetTemplate(name);
        // An unknown name and a template of another kind both end as null here; only the second is
        // reported below.
        mBullet = dynamic_cast<CBulletTemplate*>(found);
        // Only a bullet template makes bullets; anything else would be
        // flown and hit with as if it were one.
        if (found && !mBullet)
            Diagnostics::Printf("warning: CBulletEmitter::Load: %s is not a bullet template, no bullets\n",
                                name.c_str());
    }

    mExplosion = ReadEmitterEffect(document, element, "explosion");
    mFlightEffect = ReadEmitterEffect(document, element, "flight-effect");

    // Tracking time and turning speed are read only along with a chooser. Without one both are
    // zero, even if the element has those children.
    mTargetChooser.reset();
    if ((node = document.GetChild("target-chooser", element)))
    {
        mTargetChooser = std::make_unique<CTargetChooser>();
        mTargetChooser->Load(document, node);
        mTimeForTracking = ReadEmitterValue(document, element, "time-for-tracking", 1.0f);
        mTurningSpeed = ReadEmitterValue(document, element, "turning-speed", 100.0f);
    }
    else
    {
        mTimeForTracking = ConstantValue(0.0f);
        mTurningSpeed = ConstantValue(0.0f);
    }

    // An unknown word is reported and leaves the default, so the pattern is then picked from count
    // and width at firing.
    mSpreadType = stDefault;
    if ((node = document.GetChild("spread-type", element)))
    {
        const std::string type = document.GetString("value", node);
        if (type == "single")
            mSpreadType = stSingle;
        else if (type == "equal")
            mSpreadType = stEqual;
        else if (type == "shotgun")
            mSpreadType = stShotgun;
        else if (type == "random")
            mSpreadType = stRandom;
        else
            Diagnostics::Printf("Unable to parse bullet emitter spread type: %s\n", type.c_str());
    }
    mSpeedFuzziness = ReadEmitterValue(document, element, "speed-fuzziness", 0.0f);
}

std::vector<int> CBulletEmitter::VolleyAngles(int rotation, const RefCntPtr<CExecutionContext>& context) const
{
    // Width and count are evaluated once, so the whole volley shares them. Only the upper end of
    // the count is limited: at zero or below, the equal and shotgun patterns yield no angles,
    // while single and random yield one angle whatever the count.
    const int width = mWidth.EvaluateInt(context);
    int count = mCount.EvaluateInt(context);
    if (count > kMaxCount)
    {
        Diagnostics::Printf("warning: CBulletEmitter::FireFrom: a volley of %d bullets, only %d fired\n",
                            count, kMaxCount);
        count = kMaxCount;
    }

    std::vector<int> angles;
    ESpreadType pattern = mSpreadType;
    // A count of 5 becomes equal, a count of 1 with width 0 single, and a count of 1 with width 30
    // random.
    if (pattern == stDefault)
        pattern = count != 1 ? stEqual : (width == 0 ? stSingle : stRandom);
    switch (pattern)
    {
    case stSingle:
        angles.push_back(NormalizedAngle(rotation));
        break;
    case stRandom:
        angles.push_back(RandomSpreadAngle(rotation, width));
        break;
    case stShotgun:
        for (int i = 0; i < count; ++i)
            angles.push_back(RandomSpreadAngle(rotation, width));
        break;
    case stEqual:
    default:
        // One bullet of an even spread has no neighbour to keep a step
        // from: it flies along the rotation.
        if (count == 1)
            angles.push_back(NormalizedAngle(rotation));
        else if (count > 1)
        {
            // Rotation 90, width 60 and 4 bullets give a step of 20 and the angles 60, 80, 100 and
            // 120. The step is a whole number, so width 10 with 4 bullets steps by 3, from 5 left
            // of the rotation to 4 right of it. A count of 1 must not get here, as it would divide
            // by zero.
            const int64_t step = width / (count - 1);
            for (int i = 0; i < count; ++i)
                angles.push_back(NormalizedAngle(int64_t{rotation} - width / 2 + i * step));
        }
        break;
    }
    return angles;
}

void CBulletEmitter::FireFrom(const sf::Vector2f& position, int rotation, float offset,
                              RefCntPtr<CExecutionContext> context, RefCntPtr<CEffectSource> source)
{
    if (!mBullet)
        return;
    // Measured from the given position: a shooter radius of 0.5 and an extra offset of 0.25 put
    // the bullets 0.75 tiles from its centre.
    const float distance = mExtraOffset + offset;
    for (int angle : VolleyAngles(rotation, context))
    {
        // A bullet that cannot be made is skipped and the rest of the volley still flies.
        CBullet* bullet = CreateBullet(context, source);
        if (!bullet)
            continue;
        const sf::Vector2f direction = AngleToDirection(static_cast<float>(angle));
        bullet->SetPosition(position + direction * distance, true);
        bullet->mVelocity = direction * BulletSpeed(context);
        bullet->SetRotation(angle);
        // Applied last, so the effect meets a bullet that already has its position, velocity and
        // rotation.
        if (mFlightEffect)
            mFlightEffect->ApplyToPhysical(bullet, source, context);
    }
}

void CBulletEmitter::Fire(CPhysical* shooter, RefCntPtr<CExecutionContext> context,
                          RefCntPtr<CEffectSource> source)
{
    if (!shooter)
        return;
    FireFrom(shooter->mPosition, shooter->mRotation, shooter->mRadius, context, source);
}

CBullet* CBulletEmitter::CreateBullet(const RefCntPtr<CExecutionContext>& context,
                                      const RefCntPtr<CEffectSource>& source)
{
    if (!mBullet)
        return nullptr;
    // Evaluated anew for each bullet, unlike the volley's count and width. Position, velocity and
    // rotation are not set here, so whoever calls this directly has to set them.
    const float ttl = mTtl.Evaluate(context);
    const float range = mRange.Evaluate(context);
    const float acceleration = mAcceleration.Evaluate(context);
    auto* bullet = dynamic_cast<CBullet*>(mBullet->CreatePhysical(L""));
    if (!bullet)
        return nullptr;
    // The bullet gets pointers only and ownership stays with the emitter. One chooser serves all
    // of its bullets, and any of these pointers may be null.
    bullet->mHitEffect = mEffect.get();
    bullet->mRange = range;
    bullet->mExplosionEffect = mExplosion.get();
    bullet->mLifetime = ttl;
    bullet->mSpin = mAngularSpeed;
    bullet->mParentContext = context;
    bullet->mAcceleration = acceleration;
    bullet->mExplodeOnFade = mExplodeOnFade != 0;
    bullet->SetCauseSource(source);
    bullet->mHitFilter = mFilter;
    bullet->mTargetChooser = mTargetChooser.get();
    bullet->mTrackingTime = mTimeForTracking.Evaluate(context);
    bullet->mTurningSpeed = mTurningSpeed.Evaluate(context);
    return bullet;
}

float CBulletEmitter::BulletSpeed(const RefCntPtr<CExecutionContext>& context) const
{
    const float fuzziness = mSpeedFuzziness.Evaluate(context);
    // One draw per bullet, also without fuzziness.
    const float r = RandomFloat();
    // Speed 10 with fuzziness 0.2 gives 9 for a draw of 0 and 10 for a draw of 0.5; without
    // fuzziness the factor is 1.
    return mSpeed.Evaluate(context) * (1.0f + r * fuzziness - fuzziness / 2.0f);
}
