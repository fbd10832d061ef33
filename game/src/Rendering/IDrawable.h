#ifndef IDRAWABLE_H
#define IDRAWABLE_H

#include <cstdint>

namespace sf
{
class RenderTarget;
}

class CDrawableManager;
class CSceneDigest;

// Anything the engine shows. It is drawn while it is registered in one of the
// drawable manager's layers; its creator owns it, and its destruction takes it
// out of its layer. Its flags change only through the setters, which keep the
// manager's copy of them (read by every frame's walk) in step.
class IDrawable
{
public:
    IDrawable() = default;
    IDrawable(const IDrawable&) = delete;
    IDrawable& operator=(const IDrawable&) = delete;
    virtual ~IDrawable();
    virtual void Draw(sf::RenderTarget* target) = 0;
    // Adds what a Draw now would put on the screen to the digest; false when
    // the drawable cannot tell, and every frame has to be drawn while it
    // is shown.
    virtual bool AddToDigest(CSceneDigest&) const { return false; }

    bool GetVisible() const { return mVisible; }
    void SetVisible(bool visible);
    // Cleared by the quadtree while the drawable lies outside the view:
    // nothing is drawn then, whatever the visible flag says.
    bool IsInView() const { return mInView; }
    void SetInView(bool inView);
    int GetZIndex() const { return mZIndex; }

    // Kept by the drawable manager: the position in the layer and the layer,
    // -1 both while the drawable is not registered.
    int mLayerIndex = -1;
    // Layers are few; a short keeps the flags and indices in one word.
    int16_t mZIndex = -1;

private:
    bool mVisible = true;
    bool mInView = true;
};

#endif
