/*
 * Turns the mouse's place along a track into a value from 0 to 1 and draws the handle to match. A
 * left press takes the capture and starts a drag; that press and the moves after it go through
 * Drag, which stores the clamped value and then runs the callbacks. mValue keeps the unsnapped
 * value, while Update and the step callback work from the snapped one. A value set through
 * SetValue alone moves the handle at the next Update without a callback.
 */
#include "GUI/CScrollBar.h"

#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace GUI
{
CScrollBar::CScrollBar(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_SCROLL_BAR, parent, z)
{
    mZLayers = 2;
}

CScrollBar::~CScrollBar() = default;

void CScrollBar::SetImage(const std::string& handleImage)
{
    SetSpriteImage(mHandle, mZ - 1, handleImage);
}

float CScrollBar::GetValue() const
{
    if (mSteps < 2)
        return mValue;
    const float last = static_cast<float>(mSteps - 1);
    // Truncation leaves the last step to a value of exactly 1: with 100 steps, 0.5 gives 49/99 and
    // 0.995 gives 98/99.
    return std::trunc(mValue * last) / last;
}

void CScrollBar::SetValue(float value)
{
    // std::clamp would let a NaN through, since its comparisons are false.
    mValue = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

bool CScrollBar::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    switch (kind)
    {
    case EVENT_LEFT_PRESSED:
        mDragging = true;
        TakeCapture(this);
        Drag(x, y);
        break;
    case EVENT_MOUSE_MOVED:
        if (mDragging)
            Drag(x, y);
        break;
    case EVENT_LEFT_RELEASED:
        mDragging = false;
        ReleaseCapture();
        break;
    case EVENT_CAPTURE_LOST:
        // The capture has moved on already; releasing it here would take it
        // from its new holder.
        mDragging = false;
        break;
    default:
        break;
    }
    return false;
}

void CScrollBar::Drag(float x, float y)
{
    const float start = mVertical ? mClientRect.top : mClientRect.left;
    const float track = mVertical ? mClientRect.Height() : mClientRect.Width();
    // Half the handle is taken off below so that its middle follows the mouse: with a track of 200
    // and a handle of 100, a mouse 120 from the start gives (120 - 50) / 100 = 0.7.
    const float handle = track * mHandleSize;
    const float along = mVertical ? y : x;
    // A handle as long as the track leaves nowhere to move.
    const float t = track - handle > 0.0f ? (along - start - handle * 0.5f) / (track - handle) : 0.0f;
    SetValue(t);
    if (mOnChange)
        mOnChange();
    if (mOnStep)
    {
        // In the float the value snapped in, so the step is the one it shows.
        const float step = std::trunc((static_cast<float>(mSteps) - 1.0f) * GetValue());
        // The upper bound is the largest float below 2^31; the int32_t maximum would round up to
        // 2^31 as a float and overflow the cast.
        mOnStep(mStepArg, static_cast<int32_t>(std::clamp(step, -2147483520.0f, 2147483520.0f)));
    }
}

void CScrollBar::Update(float dt)
{
    const float q = GetValue();
    if (HasImage(mTrack.get()))
    {
        mTrack->SetVisible(mVisible);
        if (mVisible)
            PlaceSprite(*mTrack, *this);
    }
    if (HasImage(mHandle.get()))
    {
        mHandle->SetVisible(mVisible);
        if (mVisible)
        {
            sf::Vector2f size;
            sf::Vector2f position;
            if (mVertical)
            {
                size = sf::Vector2f(mClientRect.Width(), mClientRect.Height() * mHandleSize);
                position = sf::Vector2f(mClientRect.left,
                                        mClientRect.top * (1.0f - q) + (mClientRect.bottom - size.y) * q);
            }
            else
            {
                size = sf::Vector2f(mClientRect.Width() * mHandleSize, mClientRect.Height());
                position = sf::Vector2f(mClientRect.left * (1.0f - q) + (mClientRect.right - size.x) * q,
                                        mClientRect.top);
            }
            mHandle->mSprite.setPosition(position);
            ResizeSprite(*mHandle, size.x, size.y);
            mHandle->SetClipRect(mClipRect.left, mClipRect.top, mClipRect.right, mClipRect.bottom);
        }
    }
}
} // namespace GUI
