/*
 * Flips mChecked on a left press and shows the image that matches it; both images can share mZ
 * because Update shows at most one of them.
 */
#include "GUI/CCheckBox.h"

#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"

namespace GUI
{
CCheckBox::CCheckBox(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_CHECK_BOX, parent, z)
{
    mZLayers = 1;
}

CCheckBox::~CCheckBox() = default;

bool CCheckBox::OnEvent(float x, float y, int kind)
{
    // The base handler runs before the toggle, so anything it calls on the press still sees the
    // old mChecked, while the release sees the new one.
    CGUIObject::OnEvent(x, y, kind);
    if (kind == EVENT_LEFT_PRESSED)
    {
        ReleaseCapture();
        mChecked = mChecked ? 0 : 1;
        PlayClickSound();
    }
    return false;
}

void CCheckBox::Update(float dt)
{
    if (mCheckedSprite)
    {
        mCheckedSprite->SetVisible(mVisible && mChecked);
        if (mCheckedSprite->GetVisible())
            PlaceSprite(*mCheckedSprite, *this);
    }
    if (mUncheckedSprite)
    {
        mUncheckedSprite->SetVisible(mVisible && !mChecked);
        if (mUncheckedSprite->GetVisible())
            PlaceSprite(*mUncheckedSprite, *this);
    }
}

void CCheckBox::SetImages(const std::string& checked, const std::string& unchecked)
{
    SetSpriteImage(mCheckedSprite, mZ, checked);
    SetSpriteImage(mUncheckedSprite, mZ, unchecked);
}
} // namespace GUI
