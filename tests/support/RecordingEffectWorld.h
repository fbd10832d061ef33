/*
 * Each overridden call appends one entry to a public list, in call order, for a test to read
 * afterwards. Two calls also answer the caller: showing a graphic returns a fresh handle, and the
 * segment query hands back the objects a test has put in the crossed list beforehand. Nothing here
 * empties the lists, so they grow over the object's whole life unless a test clears them.
 */
#ifndef RECORDINGEFFECTWORLD_H
#define RECORDINGEFFECTWORLD_H

#include "Logic/CActor.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CEffectWorld.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

// The game as the effect interpreter sees it, recording what the
// interpreter asks of actors, the bleeder, graphics and sound instead of
// doing it; installed into the effect manager for the scope of the object.
// Damage under a lasting effect is gathered in that effect's entry of the
// target's container, as an actor does with what it takes.
class RecordingEffectWorld : public CEffectWorld
{
public:
    struct Damage
    {
        CActor* actor;
        float amount;
        EDamageType type;
        // A raw pointer that holds no reference: follow it only while something else keeps the
        // source alive.
        CEffectSource* source;
    };
    struct Call
    {
        CActor* actor;
        // A heal stores its amount here and leaves y at 0; a knockback uses both as its impulse.
        float x;
        float y;
    };
    struct Bleeding
    {
        float amount;
        CEffectSource* source;
    };
    struct Graphic
    {
        std::string name;
        float life;
        float offsetX;
        float offsetY;
        sf::Vector2f point;
        CPhysical* on;
        CPhysical* linkedTo;
        // The value returned to the caller, so an entry in the stopped list can be matched to its
        // graphic.
        uint64_t handle;
    };
    struct Sound
    {
        std::string name;
        sf::Vector2f point;
    };
    struct Segment
    {
        sf::Vector2f a;
        sf::Vector2f b;
        float width;
        uint32_t mask;
    };

    RecordingEffectWorld() { CEffectManager::GetSingleton()->SetWorld(this); }
    // Sets no world rather than the one before, so these objects do not nest.
    ~RecordingEffectWorld() override { CEffectManager::GetSingleton()->SetWorld(nullptr); }
    RecordingEffectWorld(const RecordingEffectWorld&) = delete;
    RecordingEffectWorld& operator=(const RecordingEffectWorld&) = delete;

    void TakeDamage(CActor* actor, float amount, EDamageType type,
                    const RefCntPtr<CEffectSource>& source) override
    {
        damage.push_back({actor, amount, type, source.Get()});
        // A null source, or one of another kind, is still recorded above but reaches no container.
        if (source && source->mPrimary.kind == eskAppliedEffect)
            actor->GetAppliedEffects()->AccumulateDamage(source->mPrimary.effect.Get(), amount);
    }
    void Heal(CActor* actor, float amount) override { heals.push_back({actor, amount, 0.0f}); }
    void ApplyKnockback(CActor* actor, float ix, float iy) override { knockbacks.push_back({actor, ix, iy}); }
    void Bleed(CBleeder* /*bleeder*/, float amount, const RefCntPtr<CEffectSource>& source) override
    {
        bleeding.push_back({amount, source.Get()});
    }
    uint64_t ShowGraphicalEffect(const std::string& name, float life, float offsetX, float offsetY,
                                 const sf::Vector2f& point, CPhysical* on, CPhysical* linkedTo) override
    {
        // Incremented before use: the first graphic gets 1, the second 2, and 0 is never handed
        // out.
        graphics.push_back({name, life, offsetX, offsetY, point, on, linkedTo, ++lastHandle});
        return lastHandle;
    }
    void StopGraphicalEffect(uint64_t handle) override { stopped.push_back(handle); }
    void PlaySound(const std::string& name, const sf::Vector2f& point) override
    {
        sounds.push_back({name, point});
    }
    void FindAlongSegment(const sf::Vector2f& a, const sf::Vector2f& b, float width, uint32_t mask,
                          std::vector<CPhysical*>& out) override
    {
        segments.push_back({a, b, width, mask});
        // Appends without clearing what the caller already had, and ignores the segment, width and
        // mask.
        out.insert(out.end(), crossed.begin(), crossed.end());
    }

    // Sums over every actor and damage type: entries of 3 and 4.5 give 7.5, none gives 0.
    float TotalDamage() const
    {
        float total = 0.0f;
        for (const Damage& d : damage)
            total += d.amount;
        return total;
    }

    std::vector<Damage> damage;
    std::vector<Call> heals;
    std::vector<Call> knockbacks;
    std::vector<Bleeding> bleeding;
    std::vector<Graphic> graphics;
    std::vector<uint64_t> stopped;
    std::vector<Sound> sounds;
    std::vector<Segment> segments;
    // What the segment query finds.
    std::vector<CPhysical*> crossed;
    uint64_t lastHandle = 0;
};

#endif
