#ifndef CGRAPHICALEFFECTS_H
#define CGRAPHICALEFFECTS_H

#include "IFrameListener.h"
#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/EffectKeyframe.h"
#include "Rendering/Effects/GraphicalEffectDesc.h"
#include "Utils/CSingleton.h"

#include <SFML/System/Vector2.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CPhysical;

// Named, short-lived visual effects in the world: animations and images
// animated by keyframe behaviours, tints of physicals, lasers and lightning,
// and particle systems. Effects age only in normal play.
class CGraphicalEffects : public CSingleton<CGraphicalEffects>, public IFrameListener
{
    friend class CSingleton<CGraphicalEffects>;

public:
    // Registers the frame listener and reads the effects-system file: the
    // particle renderer's configuration, then the particle templates. False
    // when the file is no effects system or either part fails.
    bool Init(const std::string& fileName);

    // Starts the effect at the map point (tiles) or on the physical "from";
    // the live effect, or null for particle effects and failures.
    CGraphicalEffect* ShowEffect(const GraphicalEffectDesc& desc, const sf::Vector2f& position,
                                 CPhysical* from, CPhysical* to);
    CGraphicalEffect* ShowEffectOn(const GraphicalEffectDesc& desc, CPhysical* physical, CPhysical* to);
    // Ends that effect in the next step; a handle of no live effect changes
    // nothing.
    void StopEffect(CGraphicalEffect::Handle handle);
    // The physical is going: effects stop following it, and those that end
    // with it end.
    void DetachFromPhysical(CPhysical* physical);
    // Removes every effect and particle system at once.
    void ClearEffects();
    // Removes every effect and particle system that follows no physical:
    // what was shown in a world that goes (another map) goes with it, while
    // what follows a player, who lives on, stays.
    void ClearUnattachedEffects();

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return false; }

    // The behaviour's values at the position p (0 to 1) of the effect's life.
    static EffectKeyframe FetchFrame(const std::vector<EffectKeyframe>& frames, float p);
    // The keyframe list of a behaviour; empty for an unknown name.
    static const std::vector<EffectKeyframe>& GetBehaviour(const std::string& name);

    const std::vector<std::unique_ptr<CGraphicalEffect>>& GetEffects() const { return mEffects; }

private:
    CGraphicalEffects();
    ~CGraphicalEffects() override;

    CGraphicalEffect* ShowSprite(const GraphicalEffectDesc& desc, const sf::Vector2f& position,
                                 CPhysical* from);
    CGraphicalEffect* Append(std::unique_ptr<CGraphicalEffect> effect);
    // The physical's sprite gets its colour times the average of the tints
    // that follow it.
    void Retint(CPhysical* physical) const;
    static void ApplyKeyframe(CGraphicalEffect& effect, const EffectKeyframe& frame);

    std::vector<std::unique_ptr<CGraphicalEffect>> mEffects;
};

#endif
