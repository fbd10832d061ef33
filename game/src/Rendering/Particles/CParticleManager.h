#ifndef CPARTICLEMANAGER_H
#define CPARTICLEMANAGER_H

#include "IFrameListener.h"
#include "Rendering/IDrawable.h"
#include "Rendering/Particles/EmiterTemplate.h"
#include "Rendering/Particles/ParticleSystemTemplate.h"
#include "Utils/CSingleton.h"
#include "Utils/XmlDocument.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

class CPhysical;

namespace part
{
class CParticleSystem;

namespace affector
{
class IAffector;
}

// The particle service: reads the particle template file (emitters,
// affectors, particle systems, each by the hash of its name), makes live
// systems from templates at a point or on a physical, steps them in normal
// play, draws them all in layer 40 in every state, and retires finished ones.
class CParticleManager : public CSingleton<CParticleManager>, public IFrameListener, public IDrawable
{
    friend class CSingleton<CParticleManager>;

public:
    static constexpr int kLayer = 40;

    void Cleanup() override;

    void FrameStarted(float secondsElapsed) override { Update(secondsElapsed); }
    bool RunsInState(int runState) override { return false; }
    void Draw(sf::RenderTarget* target) override;
    bool AddToDigest(CSceneDigest& digest) const override;

    // False when the file's root type is not "particles" (also for a missing
    // file); single bad elements are reported and skipped.
    bool LoadTemplates(const std::string& fileName);

    bool CreateSystem(uint64_t handle, float lifetime);
    bool CreateSystemAt(const sf::Vector2f& tiles, uint64_t handle, float lifetime);
    bool CreateSystemOn(CPhysical* physical, uint64_t handle, float lifetime);

    void Update(float secondsElapsed);
    // Systems following the physical stop emitting; their particles live on.
    void DetachFromPhysical(CPhysical* physical);
    // Retires every live system.
    void ClearAll();
    // Retires every live system that follows no physical: those placed at a
    // point, and those whose physical is gone.
    void ClearUnattached();

    // The registered affector of that name, or null.
    affector::IAffector* FindAffector(const std::string& name) const;
    const ParticleSystemTemplate* FindSystemTemplate(uint64_t handle) const;
    const EmiterTemplate* FindEmiterTemplate(const std::string& name) const;
    const std::list<std::unique_ptr<CParticleSystem>>& GetSystems() const { return mSystems; }

private:
    CParticleManager();
    ~CParticleManager() override;

    void ReadEmiter(const XmlDocument& document, xml_node* node);
    void ReadAffector(const XmlDocument& document, xml_node* node);
    void ReadSystem(const XmlDocument& document, xml_node* node);
    // Registers under the hash of the name unless it is taken (the first
    // definition stays); false when it was dropped.
    bool RegisterAffector(const std::string& name, std::unique_ptr<affector::IAffector> affector);
    CParticleSystem* NewSystem(uint64_t handle, float lifetime);

    std::map<uint64_t, std::unique_ptr<affector::IAffector>> mAffectors;
    std::map<uint64_t, std::unique_ptr<ParticleSystemTemplate>> mSystemTemplates;
    std::list<std::unique_ptr<CParticleSystem>> mSystems;
    std::map<uint64_t, std::unique_ptr<EmiterTemplate>> mEmiterTemplates;
};
} // namespace part

#endif
