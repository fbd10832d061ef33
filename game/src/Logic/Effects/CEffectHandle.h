#ifndef CEFFECTHANDLE_H
#define CEFFECTHANDLE_H

#include "resourcemanager/IResource.h"

#include <SFML/System/Vector2.hpp>

class CPhysical;

// Names one compiled effect of the effect manager by its first cell. The
// handle belongs to whoever loaded it; the compiled effect stays with the
// manager.
class CEffectHandle : public System::Resource::IResource
{
public:
    explicit CEffectHandle(int firstCell) : mFirstCell(firstCell) {}

    const char* GetTypeName() const override { return "CEffect"; }
    bool Load(System::Resource::ParamMap& params) override { return true; }

    // Runs the effect at a map point (tiles), caused by nothing in particular.
    void ApplyAtPoint(const sf::Vector2f& point) const;
    // Runs the effect on a physical, with no source.
    void ApplyToActor(CPhysical* target) const;
    void ApplyToPhysical(CPhysical* target) const;

    int mFirstCell;
};

#endif
