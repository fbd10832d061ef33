/*
 * Changes of size pass from the frame through its layout to the canvas and on to the engine, each
 * a little later, so the sizing functions run frames until the engine's options match the canvas.
 * The capture draws one picture at the canvas's current size and reads it back.
 */
#include "tools/support/CanvasFrame.h"

#include "CEditorWnd.h"
#include "CGameOptions.h"
#include "CSFMLWnd.h"
#include "Rendering/CDrawableManager.h"
#include "tools/support/CEditorHarness.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <gtest/gtest.h>

void AwaitEngineSize(CEditorHarness& harness)
{
    const CGameOptions* options = CGameOptions::GetSingleton();
    const wxWindow* canvas = harness.Frame().mCanvas;
    EXPECT_TRUE(harness.RunUntil(
        [&]
        {
            const wxSize size = canvas->GetClientSize();
            return options->GetWidth() == static_cast<uint32_t>(size.x) &&
                   options->GetHeight() == static_cast<uint32_t>(size.y);
        }))
        << "the engine's window stayed " << options->GetWidth() << " x " << options->GetHeight();
}

sf::Image CaptureCanvas(CEditorHarness& harness)
{
    CSFMLWnd* canvas = harness.Frame().mCanvas;
    // Without an active context there is nothing to draw into, and the caller gets an image of
    // size 0 x 0.
    if (!canvas->setActive(true))
        return sf::Image();
    glClear(GL_COLOR_BUFFER_BIT);
    CDrawableManager::GetSingleton()->DrawAll(canvas);
    sf::Texture texture;
    texture.create(canvas->getSize().x, canvas->getSize().y);
    // Copies the back buffer, so it has to come before the canvas is displayed, which may leave
    // that buffer undefined.
    texture.update(*canvas);
    return texture.copyToImage();
}

void SizeCanvas(CEditorHarness& harness, int width, int height)
{
    harness.Frame().mCanvas->SetSize(wxSize(width, height));
    AwaitEngineSize(harness);
}

void SizeFrame(CEditorHarness& harness, int width, int height)
{
    harness.Frame().SetSize(wxSize(width, height));
    EXPECT_TRUE(harness.RunUntilSized(&harness.Frame(), wxSize(width, height)))
        << "the display never reported the frame at " << width << " x " << height;
    // Laid out only now, since an earlier layout would size the canvas by the frame's old size.
    harness.Frame().Layout();
    AwaitEngineSize(harness);
}
