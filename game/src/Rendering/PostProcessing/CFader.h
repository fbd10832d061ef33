#ifndef CFADER_H
#define CFADER_H

#include "Rendering/PostProcessing/CPostFX.h"

#include <SFML/Graphics/Color.hpp>

namespace pfx
{
namespace effect
{
// Covers the screen with a colour whose alpha fades in or out over a
// duration. After a fade out the colour stays until a fade in.
class CFader : public CPostFX
{
public:
    enum Direction
    {
        Idle = 0,
        FadeIn = 1,
        FadeOut = 2
    };

    CFader(float duration, const sf::Color& color) : mDuration(duration), mColor(color) {}

    void Init(int mode) override;
    void Update(int mode, float secondsElapsed) override;
    void Draw(int mode, sf::RenderWindow& window) override;

    // From covered to clear; nothing happens while already fading in.
    void StartFadeIn();
    // From clear to covered; nothing happens while already fading out.
    void StartFadeOut();

    float mDuration;
    float mTime = 0.0f;
    // The alpha is the fade's current value.
    sf::Color mColor;
    int mDirection = Idle;
};
} // namespace effect
} // namespace pfx

#endif
