#ifndef IDRAWABLE_H
#define IDRAWABLE_H

namespace sf
{
class RenderTarget;
}

// Anything the engine shows. It is drawn while it is registered in one of the
// drawable manager's layers; its creator owns it, and its destruction takes it
// out of its layer.
class IDrawable
{
public:
    IDrawable() = default;
    IDrawable(const IDrawable&) = delete;
    IDrawable& operator=(const IDrawable&) = delete;
    virtual ~IDrawable();
    virtual void Draw(sf::RenderTarget* target) = 0;

    bool GetVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    int GetZIndex() const { return mZIndex; }
    int GetLayerIndex() const { return mLayerIndex; }

    bool mVisible = true;
    int mLayerIndex = -1;
    int mZIndex = -1;
};

#endif
