#ifndef CEFFECTWORLD_H
#define CEFFECTWORLD_H

#include "Logic/Effects/IEffectWorld.h"

// The game itself as the effect interpreter sees it: actors, the bleeder,
// the graphical effects, the sound player, the current map's quadtree, the
// detectors of the physical registry, and the emitters, summoners and
// choosers of effects.
class CEffectWorld : public IEffectWorld
{
public:
    void TakeDamage(CActor* actor, float amount, EDamageType type,
                    const RefCntPtr<CEffectSource>& source) override;
    void Heal(CActor* actor, float amount) override;
    void ApplyKnockback(CActor* actor, float ix, float iy) override;
    void Bleed(CBleeder* bleeder, float amount, const RefCntPtr<CEffectSource>& source) override;

    uint64_t ShowGraphicalEffect(const std::string& name, float life, float offsetX, float offsetY,
                                 const sf::Vector2f& point, CPhysical* on, CPhysical* linkedTo) override;
    void StopGraphicalEffect(uint64_t handle) override;
    void PlaySound(const std::string& name, const sf::Vector2f& point) override;

    void FindAlongSegment(const sf::Vector2f& a, const sf::Vector2f& b, float width, uint32_t mask,
                          std::vector<CPhysical*>& out) override;
    void CreateAreaDetector(const sf::Vector2f& point, float radius, uint32_t mask, int cell,
                            const RefCntPtr<CEffectSource>& source,
                            const RefCntPtr<CExecutionContext>& context) override;

    // The emitter fires, the summoner summons (around an actor only) and
    // the chooser retargets.
    void FireBullets(CBulletEmitter* emitter, CPhysical* shooter, const RefCntPtr<CExecutionContext>& context,
                     const RefCntPtr<CEffectSource>& source) override;
    void FireBulletsFrom(CBulletEmitter* emitter, const sf::Vector2f& point, float rotation,
                         const RefCntPtr<CExecutionContext>& context,
                         const RefCntPtr<CEffectSource>& source) override;
    void Summon(CSummoner* summoner, CPhysical* summoning,
                const RefCntPtr<CExecutionContext>& context) override;
    void Retarget(CTargetChooser* chooser, CPhysical* origin, int cell,
                  const RefCntPtr<CExecutionContext>& context,
                  const RefCntPtr<CEffectSource>& source) override;
};

#endif
