#ifndef CDRAWABLEMANAGER_H
#define CDRAWABLEMANAGER_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

#include <array>
#include <cstddef>
#include <vector>

namespace sf
{
class RenderTarget;
}

class IDrawable;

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

    // Draws every visible drawable; a null target means the game window.
    void DrawAll(sf::RenderTarget* target = nullptr);

    const std::vector<IDrawable*>& GetLayer(int z) const { return mLayers[static_cast<size_t>(z)]; }

    // Prints the out-of-range warning for z; true when z is usable.
    static bool CheckZIndex(int z);

private:
    CDrawableManager();
    ~CDrawableManager() override;

    std::array<std::vector<IDrawable*>, Z_MAX + 1> mLayers;
};

#endif
