#ifndef CBULLETEMITTER_H
#define CBULLETEMITTER_H

#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/IDefferedLoadable.h"
#include "Logic/Effects/SEffectValue.h"
#include "Utils/Memory/RefCntPtr.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class CBullet;
class CBulletTemplate;
class CPhysical;

enum ESpreadType
{
    // Single, random or equal by the count and the width.
    stDefault = 0,
    stSingle = 1,
    stEqual = 2,
    stShotgun = 3,
    stRandom = 4
};

// How a volley of bullets leaves a shooter: the bullet template, how many
// bullets and how they spread, their speed, acceleration, range and
// lifetime, what they do on a hit, on exploding and in flight, what they
// hit, and the chooser that makes them home in. Bullet abilities read one
// from their root element, "bullet" effects from their "emitter" element.
class CBulletEmitter : public IDefferedLoadable
{
public:
    // The most bullets one volley fires: a count from a calc expression is
    // not bounded otherwise.
    static constexpr int kMaxCount = 256;
    // Categories the bullets hit unless told otherwise: monsters, lairs,
    // walls, doors and obstacles.
    static constexpr uint32_t kDefaultFilter = 2404;

    CBulletEmitter();
    ~CBulletEmitter() override;

    // Reads the emitter's children of the element, the bullets' "effect"
    // among them.
    void Load(const XmlDocument& document, xml_node* element) override;
    // The same, except that the bullets carry `effect` (already compiled by
    // the owner of the element) instead of the element's "effect".
    void LoadSharingEffect(const XmlDocument& document, xml_node* element,
                           std::unique_ptr<CEffectHandle> effect);

    // Fires one volley from the shooter's position along its facing, the
    // bullets appearing beyond its radius.
    void Fire(CPhysical* shooter, RefCntPtr<CExecutionContext> context, RefCntPtr<CEffectSource> source);
    // Fires one volley from the point along the rotation (whole degrees),
    // the bullets appearing `offset` plus the extra offset tiles away.
    void FireFrom(const sf::Vector2f& position, int rotation, float offset,
                  RefCntPtr<CExecutionContext> context, RefCntPtr<CEffectSource> source);
    // A new bullet of the template, handed the emitter's values; null
    // without a template.
    CBullet* CreateBullet(const RefCntPtr<CExecutionContext>& context,
                          const RefCntPtr<CEffectSource>& source);
    // The speed of one bullet: the speed, varied at random by the
    // fuzziness (a factor from 1 - F/2 to 1 + F/2).
    float BulletSpeed(const RefCntPtr<CExecutionContext>& context) const;

    // The directions (0 to 359) of one volley fired along the rotation.
    std::vector<int> VolleyAngles(int rotation, const RefCntPtr<CExecutionContext>& context) const;

    // Null: the emitter fires nothing.
    System::Resource::ResourceRef<CBulletTemplate> mBullet;
    std::unique_ptr<CEffectHandle> mEffect;
    // Seconds.
    SEffectValue mTtl;
    // Tiles per second.
    SEffectValue mSpeed;
    SEffectValue mAcceleration;
    // Tiles.
    SEffectValue mRange;
    // Degrees.
    SEffectValue mWidth;
    SEffectValue mCount;
    ESpreadType mSpreadType = stDefault;
    SEffectValue mSpeedFuzziness;
    // Tiles beyond the shooter's radius where bullets appear.
    float mExtraOffset = 0.0f;
    std::unique_ptr<CEffectHandle> mExplosion;
    int32_t mAngularSpeed = 0;
    int32_t mExplodeOnFade = 0;
    // Applied to each bullet as it is fired.
    std::unique_ptr<CEffectHandle> mFlightEffect;
    uint32_t mFilter = kDefaultFilter;
    SEffectValue mTimeForTracking;
    SEffectValue mTurningSpeed;
    // Null: the bullets fly straight.
    std::unique_ptr<CTargetChooser> mTargetChooser;

private:
    void LoadValues(const XmlDocument& document, xml_node* element);
};

#endif
