#ifndef IEFFECTWORLD_H
#define IEFFECTWORLD_H

#include "Logic/Stats/EDamageType.h"
#include "Utils/Memory/RefCntPtr.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CActor;
class CBleeder;
class CBulletEmitter;
class CEffectSource;
class CExecutionContext;
class CPhysical;
class CSummoner;
class CTargetChooser;

// What the effect interpreter asks of the rest of the game: the actors'
// damage, healing and knockback, the bleeder, graphics, sound, the world's
// queries and the objects that fire, summon and choose. The interpreter
// decides what happens; these carry it out. One place to reach them keeps
// the interpreter's rules testable on their own.
class IEffectWorld
{
public:
    virtual ~IEffectWorld() = default;

    virtual void TakeDamage(CActor* actor, float amount, EDamageType type,
                            const RefCntPtr<CEffectSource>& source) = 0;
    virtual void Heal(CActor* actor, float amount) = 0;
    virtual void ApplyKnockback(CActor* actor, float ix, float iy) = 0;
    virtual void Bleed(CBleeder* bleeder, float amount, const RefCntPtr<CEffectSource>& source) = 0;

    // Shows the named graphical effect for `life` seconds: following `on`
    // when it is given, else at the point; a strip (lightning, laser) runs
    // from `on` to `linkedTo`, or to the point without one. The handle of
    // the effect shown, 0 for none.
    virtual uint64_t ShowGraphicalEffect(const std::string& name, float life, float offsetX, float offsetY,
                                         const sf::Vector2f& point, CPhysical* on, CPhysical* linkedTo) = 0;
    virtual void StopGraphicalEffect(uint64_t handle) = 0;
    // Plays the sound resource of that name at the point (tiles), when it
    // exists.
    virtual void PlaySound(const std::string& name, const sf::Vector2f& point) = 0;

    // Physicals of the mask that the segment from a to b crosses at that
    // width, in the world's order.
    virtual void FindAlongSegment(const sf::Vector2f& a, const sf::Vector2f& b, float width, uint32_t mask,
                                  std::vector<CPhysical*>& out) = 0;
    // A detector that runs the effect at `cell` on every physical of the
    // mask that it touches within the radius during one step, then dies.
    virtual void CreateAreaDetector(const sf::Vector2f& point, float radius, uint32_t mask, int cell,
                                    const RefCntPtr<CEffectSource>& source,
                                    const RefCntPtr<CExecutionContext>& context) = 0;

    virtual void FireBullets(CBulletEmitter* emitter, CPhysical* shooter,
                             const RefCntPtr<CExecutionContext>& context,
                             const RefCntPtr<CEffectSource>& source) = 0;
    virtual void FireBulletsFrom(CBulletEmitter* emitter, const sf::Vector2f& point, float rotation,
                                 const RefCntPtr<CExecutionContext>& context,
                                 const RefCntPtr<CEffectSource>& source) = 0;
    virtual void Summon(CSummoner* summoner, CPhysical* summoning,
                        const RefCntPtr<CExecutionContext>& context) = 0;
    // Runs the effect at `cell` on each target the chooser picks around the
    // origin.
    virtual void Retarget(CTargetChooser* chooser, CPhysical* origin, int cell,
                          const RefCntPtr<CExecutionContext>& context,
                          const RefCntPtr<CEffectSource>& source) = 0;
};

#endif
