#include "tools/support/CanvasFrame.h"

#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "Rendering/CDrawableManager.h"
#include "tools/support/CEditorHarness.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

sf::Image CaptureCanvas(CEditorHarness& harness)
{
    CSFMLWnd* canvas = harness.Frame().mCanvas;
    if (!canvas->setActive(true))
        return sf::Image();
    glClear(GL_COLOR_BUFFER_BIT);
    CDrawableManager::GetSingleton()->DrawAll(canvas);
    sf::Texture texture;
    texture.create(canvas->getSize().x, canvas->getSize().y);
    texture.update(*canvas);
    return texture.copyToImage();
}
