/*
 * Keeps a copy of the window's pixels in a texture and turns it into an image on request.
 * FrameDrawn refreshes the copy and records whether that worked; without a good copy, Capture
 * copies the window itself first.
 */
#include "Rendering/CFrameCapture.h"

#include "CGame.h"
#include "Utils/Diagnostics.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

namespace
{
// Copies the window's current frame into the texture, sized to the window.
bool CopyWindow(sf::RenderWindow& window, sf::Texture& texture)
{
    const sf::Vector2u size = window.getSize();
    if (size.x == 0 || size.y == 0 || !window.setActive(true))
        return false;
    // update needs a texture at least as large as the window, so a changed size makes it anew.
    if (texture.getSize() != size && !texture.create(size.x, size.y))
        return false;
    texture.update(window);
    return true;
}
} // namespace

CFrameCapture::CFrameCapture()
{
    Diagnostics::Line("CFrameCapture::CFrameCapture()");
}

CFrameCapture::~CFrameCapture()
{
    Diagnostics::Line("CFrameCapture::~CFrameCapture()");
}

void CFrameCapture::FrameDrawn(sf::RenderWindow& window)
{
    mHasFrame = CopyWindow(window, mLastFrame);
}

bool CFrameCapture::Capture(sf::Image& image)
{
    if (!mHasFrame)
    {
        sf::RenderWindow* window = CGame::GetSingleton()->mWindow;
        if (!window || !CopyWindow(*window, mLastFrame))
            return false;
    }
    image = mLastFrame.copyToImage();
    return image.getSize().x > 0;
}
