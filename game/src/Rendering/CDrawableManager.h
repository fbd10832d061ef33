#ifndef CDRAWABLEMANAGER_H
#define CDRAWABLEMANAGER_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sf
{
class RenderTarget;
}

class IDrawable;
class CDisplayable;
class CSceneDigest;
class CHudSprite;
class CHudStaticText;

constexpr int Z_MAX = 100;

// Keeper of the draw order: 101 layers, drawn from z 100 to z 0, so a lower z
// lies in front. It does not own the drawables.
class CDrawableManager : public CSingleton<CDrawableManager>, public IFrameListener
{
    friend class CSingleton<CDrawableManager>;

public:
    void FrameStarted(float secondsElapsed) override {}
    bool RunsInState(int runState) override { return true; }

    void AddDrawable(IDrawable* drawable, int z);
    IDrawable* RemoveDrawable(IDrawable* drawable);
    void DestroyDrawable(IDrawable* drawable);

    // New drawables registered in layer z, owned by the caller; null (and
    // nothing created) for a z outside 0 to 100.
    CHudSprite* CreateHudSprite(int z);
    CHudStaticText* CreateHudStaticText(int z);
    CDisplayable* CreateDisplayable(int z);
    // A new screen-space sprite showing the whole image of the source's
    // sprite (a CDisplayable or a CHudSprite), in layer z or, for z -1, in
    // the source's layer; null without a source.
    CHudSprite* CreateHudSpriteFrom(IDrawable* source, int z = -1);

    // Draws every visible drawable; a null target means the game window.
    void DrawAll(sf::RenderTarget* target = nullptr);
    // Adds what DrawAll would draw now, in its order, to the digest; false
    // when a drawable it would draw cannot tell what it shows.
    bool AddToDigest(CSceneDigest& digest) const;

    const std::vector<IDrawable*>& GetLayer(int z) const { return mLayers[static_cast<size_t>(z)]; }
    // One byte per drawable of the layer, in the layer's order: whether
    // DrawAll draws it (visible and in view).
    const std::vector<uint8_t>& GetDrawFlags(int z) const { return mDrawFlags[static_cast<size_t>(z)]; }

    // Room for that many more drawables in layer z without growing it.
    void ReserveLayer(int z, size_t extra);
    // Called by a registered drawable whose visible or in-view flag changed.
    void UpdateDrawFlag(const IDrawable& drawable);

    // Prints the out-of-range warning for z; true when z is usable.
    static bool CheckZIndex(int z);

private:
    CDrawableManager();
    ~CDrawableManager() override;

    static uint8_t DrawFlagOf(const IDrawable& drawable);

    std::array<std::vector<IDrawable*>, Z_MAX + 1> mLayers;
    // Beside each layer's pointers, kept in step by add, remove and the
    // setters of the flags: the frame's walk reads these bytes instead of
    // every drawable, most of which (a large map's tiles) are hidden.
    std::array<std::vector<uint8_t>, Z_MAX + 1> mDrawFlags;
};

#endif
