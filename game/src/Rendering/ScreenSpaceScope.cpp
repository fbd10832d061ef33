/*
 * Switches the camera to an unzoomed view with its corner at the origin and restores it on
 * destruction.
 */
#include "Rendering/ScreenSpaceScope.h"

#include "Rendering/CCamera.h"

ScreenSpaceScope::ScreenSpaceScope()
{
    CCamera* camera = CCamera::GetSingleton();
    mSavedView = camera->GetView();
    mSavedZoom = camera->GetZoom();
    camera->SetZoom(1.0f);
    // Half the size as centre puts the corner at (0, 0).
    camera->SetViewCenter(camera->GetView().getSize() / 2.0f);
}

ScreenSpaceScope::~ScreenSpaceScope()
{
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoom(mSavedZoom);
    // The view goes last, so it ends exactly as saved whatever SetZoom does to it.
    camera->SetView(mSavedView);
}
