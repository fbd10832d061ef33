#ifndef CFRAMECAPTURE_H
#define CFRAMECAPTURE_H

#include "Utils/CSingleton.h"

#include <SFML/Graphics/Texture.hpp>

namespace sf
{
class Image;
class RenderWindow;
} // namespace sf

// The last frame the host drew, for screenshots and save-game thumbnails.
// Commands run inside the frame step, before the host clears and draws, so
// the window itself holds no finished picture then; the host hands over each
// frame once it has drawn it, before it shows it (a copy on the graphics
// card), and a capture reads that copy.
class CFrameCapture : public CSingleton<CFrameCapture>
{
    friend class CSingleton<CFrameCapture>;

public:
    // Keeps a copy of what has been drawn into the window since its last
    // clear. The host calls it after drawing everything, before display().
    void FrameDrawn(sf::RenderWindow& window);
    // The last frame kept; without one, whatever the game window holds now.
    // False when there is neither.
    bool Capture(sf::Image& image);

private:
    CFrameCapture();
    ~CFrameCapture() override;

    sf::Texture mLastFrame;
    bool mHasFrame = false;
};

#endif
