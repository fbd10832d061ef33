#ifndef CEFFECTHANDLE_H
#define CEFFECTHANDLE_H

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Utils/Memory/RefCntPtr.h"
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

    // Runs the effect at a map point (tiles). The source says who caused it
    // and the context gives its values their levels; both may be null.
    void ApplyAtPoint(const sf::Vector2f& point, RefCntPtr<CEffectSource> source = {},
                      RefCntPtr<CExecutionContext> context = {}) const;
    // Runs the effect on a physical for as long as it lasts (permanent and
    // passive effects).
    void ApplyToActor(CPhysical* target, RefCntPtr<CEffectSource> source = {},
                      RefCntPtr<CExecutionContext> context = {}) const;
    // Runs the effect on a physical once; what it leaves applied ends early
    // when the focus (a channel) is lost.
    void ApplyToPhysical(CPhysical* target, RefCntPtr<CEffectSource> source = {},
                         RefCntPtr<CExecutionContext> context = {}, RefCntPtr<CFocusObject> focus = {}) const;

    int mFirstCell;
};

#endif
