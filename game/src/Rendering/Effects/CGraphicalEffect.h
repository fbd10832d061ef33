#ifndef CGRAPHICALEFFECT_H
#define CGRAPHICALEFFECT_H

#include "Rendering/Effects/GraphicalEffectDesc.h"
#include "Utils/Memory/CSafePtrable.h"

#include <cstdint>
#include <memory>
#include <string>

class CDisplayable;
class CPhysical;
class ILinearEffect;

// One live graphical effect: its description, the sprite or strip it owns,
// the physical it follows, and the time it has left.
class CGraphicalEffect
{
public:
    // A handle that names one effect for good: unlike the effect's address,
    // it is never given to another effect. 0 names none.
    using Handle = uint64_t;

    // The description of the named effect, with its random parts drawn.
    static GraphicalEffectDesc Setup(const std::string& name);

    CGraphicalEffect(const GraphicalEffectDesc& desc, std::unique_ptr<CDisplayable> sprite,
                     std::unique_ptr<ILinearEffect> strip);
    ~CGraphicalEffect();
    CGraphicalEffect(const CGraphicalEffect&) = delete;
    CGraphicalEffect& operator=(const CGraphicalEffect&) = delete;

    Handle GetHandle() const { return mHandle; }
    const GraphicalEffectDesc& GetDesc() const { return mDesc; }
    CDisplayable* GetSprite() const { return mSprite.get(); }
    ILinearEffect* GetStrip() const { return mStrip.get(); }
    CPhysical* GetFollowed() const { return mFollowed.Get(); }
    void Follow(CPhysical* physical);
    bool IsColorize() const { return mDesc.name == "colorize"; }

    float mTimeLeft;

private:
    GraphicalEffectDesc mDesc;
    // Deleting a drawable takes it out of its layer.
    std::unique_ptr<CDisplayable> mSprite;
    std::unique_ptr<ILinearEffect> mStrip;
    CSafePtrNode<CPhysical> mFollowed;
    Handle mHandle;
};

#endif
