/*
 * Shows part of an image by cutting it with a clip plane that is worked out anew from the value in
 * each visible Update. SetImage supplies the sprite; without one, only the background is placed.
 */
#include "GUI/CProgressBar.h"

#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GUI
{
CProgressBar::CProgressBar(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_PROGRESS_BAR, parent, z)
{
    mZLayers = 2;
}

CProgressBar::~CProgressBar() = default;

bool CProgressBar::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    // Returning false tells the root that the event is taken, so widgets behind the bar don't get
    // it.
    if (kind == EVENT_LEFT_PRESSED)
        ReleaseCapture();
    return false;
}

void CProgressBar::SetImage(const std::string& imageName)
{
    SetSpriteImage(mBar, mZ, imageName);
}

void CProgressBar::Update(float dt)
{
    if (mBackground)
    {
        mBackground->SetVisible(mVisible);
        if (mVisible)
            PlaceSprite(*mBackground, *this);
    }
    if (!mBar)
        return;
    mBar->SetVisible(mVisible);
    if (!mVisible)
        return;

    mBar->mSprite.setPosition(mClientRect.left, mClientRect.top);
    ResizeSprite(*mBar, mClientRect.Width(), mClientRect.Height());

    const float t = mValue;
    // In radians by the true pi: a quarter turn gives an exactly vertical or
    // horizontal edge.
    const double angle =
        static_cast<double>(t * mEndAngle + (1.0f - t) * mStartAngle) * std::numbers::pi / 180.0;
    // With points (0, 0) and (1, 0), 270 degrees, value 0.25 and width 200, px is 50 pixels from
    // the left; s is -1 and c is 0, so x up to px is drawn.
    const double px = (1.0f - t) * (mStartPoint.x * mSize.x) + t * (mEndPoint.x * mSize.x) + mClientRect.left;
    const double py = (1.0f - t) * (mStartPoint.y * mSize.y) + t * (mEndPoint.y * mSize.y) + mClientRect.top;
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    // Drawn where sin a (x - px) - cos a (y - py) >= 0.
    mBar->mClipPlaneEnabled = true;
    mBar->mClipPlane[0] = s;
    mBar->mClipPlane[1] = -c;
    mBar->mClipPlane[2] = 0.0;
    mBar->mClipPlane[3] = -(s * px - c * py);

    mBar->SetClipRect(mClipRect.left, mClipRect.top, mClipRect.right, mClipRect.bottom);
    sf::Color color = mBar->mSprite.getColor();
    // Clamped before the conversion, since a byte can't hold more than 255; 0.5 gives 127.
    color.a = mAlpha > 0.0f ? static_cast<sf::Uint8>(std::min(mAlpha, 1.0f) * 255.0f) : 0;
    mBar->mSprite.setColor(color);
}
} // namespace GUI
