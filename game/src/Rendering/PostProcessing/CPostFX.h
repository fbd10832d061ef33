#ifndef CPOSTFX_H
#define CPOSTFX_H

namespace sf
{
class RenderWindow;
}

namespace pfx
{
// A full-screen effect over the finished frame. Its time moves in the frame
// step (Update); it is drawn after the scene, before the frame is shown
// (Draw), so what it draws is what the player sees.
class CPostFX
{
public:
    virtual ~CPostFX() = default;
    // Prepares the effect for the mode (1 shaders, 2 software).
    virtual void Init(int mode) = 0;
    virtual void Update(int mode, float secondsElapsed) {}
    virtual void Draw(int mode, sf::RenderWindow& window) = 0;

    bool mEnabled = false;
};
} // namespace pfx

#endif
