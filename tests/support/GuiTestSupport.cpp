/*
 * Clears the window before drawing, so the image holds one frame only.
 */
#include "support/GuiTestSupport.h"

#include "Rendering/CDrawableManager.h"

sf::Image GuiTest::Render()
{
    mWindow.Clear();
    CDrawableManager::GetSingleton()->DrawAll(&mWindow.Window());
    return mWindow.Capture();
}
