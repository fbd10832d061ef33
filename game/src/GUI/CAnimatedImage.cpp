/*
 * Pins a world-space displayable to a widget's place on the screen. Each Update turns the widget's
 * pixel centre into a world position through the camera, scales the picture by the inverse zoom,
 * and only then steps the animation. A displayable without an animation state keeps the plain
 * one-tile size set before the frame is measured.
 */
#include "GUI/CAnimatedImage.h"

#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/animations/AnimationState.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>

namespace GUI
{
namespace
{
constexpr float kTile = 64.0f;

// The size in pixels of the frame the state shows now; (0, 0) when unknown.
sf::Vector2f FrameSize(const AnimationState& state)
{
    const AnimationFrame& frame = state.GetCurrentFrame();
    float width = static_cast<float>(frame.right - frame.left);
    float height = static_cast<float>(frame.bottom - frame.top);
    if (width == 0.0f && height == 0.0f && !frame.imageName.empty())
    {
        // A frame of all zeros shows its whole image.
        if (System::Resource::CImage* image =
                System::Resource::CResourceManager::GetSingleton()->GetImage(frame.imageName))
        {
            const sf::Vector2u size = image->GetTexture().getSize();
            width = static_cast<float>(size.x);
            height = static_cast<float>(size.y);
        }
    }
    return sf::Vector2f(width, height);
}
} // namespace

CAnimatedImage::CAnimatedImage(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_ANIMATED_IMAGE, parent, z)
{
    mDisplayable.reset(CDrawableManager::GetSingleton()->CreateDisplayable(static_cast<int>(z)));
}

CAnimatedImage::~CAnimatedImage() = default;

void CAnimatedImage::SetVisible(bool visible, bool recursive)
{
    CGUIObject::SetVisible(visible, recursive);
    if (mDisplayable)
        mDisplayable->SetVisible(visible);
}

void CAnimatedImage::Update(float dt)
{
    // While hidden, the widget does not step its animation, so the state is not advanced from
    // here.
    if (!mVisible || !mDisplayable)
        return;
    CCamera* camera = CCamera::GetSingleton();
    const float zoom = camera->GetZoom();
    // At zoom 2 a size of 0.5 keeps the picture as large on screen as before. A zoom of zero falls
    // back to 1 instead of dividing by it.
    const float iz = zoom != 0.0f ? 1.0f / zoom : 1.0f;
    mDisplayable->SetSize(iz, iz);
    const sf::Vector2f centre = camera->GetViewTopLeft() + (mPos + mSize / 2.0f) * iz;
    mDisplayable->SetPosition(centre.x / kTile, centre.y / kTile);
    mDisplayable->SetClipRect(mClipRect.left, mClipRect.top, mClipRect.right, mClipRect.bottom);

    AnimationState* state = mDisplayable->GetAnimationState();
    if (!state)
        return;
    // A frame narrower or lower than the widget shrinks the one-tile picture
    // in proportion; a larger frame keeps it at one tile.
    const sf::Vector2f frame = FrameSize(*state);
    // A 32 by 48 frame in a 64 by 64 widget gives min(1, 0.5, 0.75) = 0.5. A widget side of zero
    // is skipped, which avoids dividing by it.
    float factor = 1.0f;
    if (mSize.x > 0.0f)
        factor = std::min(factor, frame.x / mSize.x);
    if (mSize.y > 0.0f)
        factor = std::min(factor, frame.y / mSize.y);
    mDisplayable->SetSize(factor * iz, factor * iz);
    // Stepped after measuring, so a frame that changes here gets its size on the next Update.
    state->Update(dt);
}
} // namespace GUI
