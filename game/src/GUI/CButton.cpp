/*
 * Turns mouse events into clicks and shows one of three images with a label. OnEvent records the
 * hover and pressed flags and runs the callbacks; Update reads those flags to choose, place and
 * clip what is drawn. The sprites and the label are made by the setters, so Update tests each one
 * before using it.
 */
#include "GUI/CButton.h"

#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"

#include <cmath>

namespace GUI
{
namespace
{
// Text sizes below one pixel (or not numbers) draw nothing useful.
unsigned ToCharacterSize(float size)
{
    return size >= 1.0f ? static_cast<unsigned>(size) : 0u;
}
} // namespace

CButton::CButton(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_BUTTON, parent, z)
{
    // The images stand at mZ and the label at mZ - 1, hence two layers.
    mZLayers = 2;
}

CButton::~CButton() = default;

bool CButton::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    switch (kind)
    {
    case EVENT_LEFT_PRESSED:
        mPressed = true;
        PlayClickSound();
        break;
    case EVENT_LEFT_RELEASED:
        // A release whose press began elsewhere finds the flag unset and is no click.
        if (mPressed)
        {
            // The flag and the capture are dropped before the callbacks run, so these find the
            // button at rest. With both callbacks set, mOnClick goes first.
            mPressed = false;
            ReleaseCapture();
            if (mOnClick)
                mOnClick();
            if (mOnClickText)
                mOnClickText(mClickText);
        }
        break;
    case EVENT_MOUSE_ENTERED:
        mMouseOver = true;
        break;
    case EVENT_MOUSE_LEFT:
        mMouseOver = false;
        // Forgetting the press here means that leaving, coming back and releasing does not click.
        mPressed = false;
        break;
    default:
        break;
    }
    return false;
}

void CButton::Update(float dt)
{
    const Box own{mPos.x, mPos.y, mPos.x + mSize.x, mPos.y + mSize.y};
    // The comparisons include equality: a button whose left edge is at 100 still counts as shown
    // when the clip rectangle ends at 100.
    const bool shown = mVisible && own.left <= mClipRect.right && mClipRect.left <= own.right &&
                       own.top <= mClipRect.bottom && mClipRect.top <= own.bottom;
    const bool hoverShows = mMouseOver && HasImage(mHoverSprite.get());
    const bool downShows = mPressed && HasImage(mDownSprite.get());

    // Every sprite that shows follows the button, so a hovered button without
    // a hover image keeps its up image in place while it moves.
    if (HasImage(mUpSprite.get()))
    {
        mUpSprite->SetVisible(shown && !hoverShows && !downShows);
        if (mUpSprite->GetVisible())
            PlaceSprite(*mUpSprite, *this);
    }
    if (HasImage(mHoverSprite.get()))
    {
        // Down goes before hover and hover before up. A pressed button without a down image keeps
        // its hover image.
        mHoverSprite->SetVisible(shown && mMouseOver && !downShows);
        if (shown && mMouseOver)
            PlaceSprite(*mHoverSprite, *this);
    }
    if (HasImage(mDownSprite.get()))
    {
        mDownSprite->SetVisible(shown && mPressed);
        if (shown && mPressed)
            PlaceSprite(*mDownSprite, *this);
    }
    if (mLabel)
    {
        mLabel->SetVisible(shown);
        if (shown)
        {
            // Set on each shown Update because the relative part follows the button's height.
            mLabel->SetSize(TextSize());
            ClipToWidget(*mLabel, *this);
            PlaceText(*mLabel, mClientRect, mCentreText, true);
        }
    }
}

unsigned CButton::TextSize() const
{
    // The two parts add up: 50 percent of a 40 pixel high button plus 2 pixels gives 22. Setting
    // one column leaves the other's value in force.
    return ToCharacterSize(mRelTextSize * mSize.y + mAbsTextSize);
}

CHudStaticText* CButton::Label()
{
    // If no label could be made, the next call tries again.
    if (!mLabel)
        mLabel = NewText(mZ - 1);
    return mLabel.get();
}

void CButton::SetImages(const std::string& up, const std::string& hover, const std::string& down)
{
    SetSpriteImage(mUpSprite, mZ, up);
    if (!hover.empty())
        SetSpriteImage(mHoverSprite, mZ, hover);
    if (!down.empty())
        SetSpriteImage(mDownSprite, mZ, down);
}

void CButton::SetText(const std::wstring& text)
{
    if (CHudStaticText* label = Label())
        label->SetText(text);
    mText = text;
}

std::wstring CButton::GetText() const
{
    return mLabel ? mText : std::wstring();
}

void CButton::SetTextSize(int column, const std::string& fontName, float value)
{
    CHudStaticText* label = Label();
    if (column == 0)
        mRelTextSize = value * 0.01f;
    else if (column == 1)
        mAbsTextSize = value;
    if (label)
        label->SetFont(fontName, TextSize());
}

void CButton::ApplyLocaleEntry(const std::string& fontName, const LocaleEntry& entry)
{
    SetText(entry.mText);
    SetTextSize(entry.mSizeNotPercent ? 1 : 0, fontName, entry.mSize);
    // Percentages become fractions in the order left, top, right, bottom: 5 is stored as 0.05.
    mRelPadding = Box{entry.mPadding[0] * 0.01f, entry.mPadding[1] * 0.01f, entry.mPadding[2] * 0.01f,
                      entry.mPadding[3] * 0.01f};
}
} // namespace GUI
