/*
 * Draws a container's optional background picture: SetImage hands it to a sprite, and each Update
 * copies the window's visibility and, while visible, its rectangle to that sprite.
 */
#include "GUI/CWindow.h"

#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"

namespace GUI
{
CWindow::CWindow(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_WINDOW, parent, z)
{
    mZLayers = 1;
}

CWindow::~CWindow() = default;

bool CWindow::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    if (kind == EVENT_LEFT_PRESSED)
        ReleaseCapture();
    // The result is false whatever the base class returned.
    return false;
}

void CWindow::Update(float dt)
{
    if (!mBackground)
        return;
    mBackground->SetVisible(mVisible);
    if (mVisible)
        PlaceSprite(*mBackground, *this);
}

void CWindow::SetImage(const std::string& imageName)
{
    SetSpriteImage(mBackground, mZ, imageName);
}
} // namespace GUI
