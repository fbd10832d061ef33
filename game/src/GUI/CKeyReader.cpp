/*
 * Lets the player pick a key or mouse button by clicking the widget and then pressing the wanted
 * one. A left press arms it, the release clears the old key, takes the capture and starts the
 * wait, and the next left or right press or key press ends it. SetKey keeps the stored code and
 * the label in step, while Update picks the picture for the current state and lays out the label.
 */
#include "GUI/CKeyReader.h"

#include "CGameOptions.h"
#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "input/Keys.h"
#include "resourcemanager/CResourceManager.h"

namespace GUI
{
namespace
{
// An empty name keeps the image already held, so SetImages can replace some of the three pictures
// and leave the others.
void Replace(System::Resource::ResourceRef<System::Resource::CImage>& image, const std::string& name)
{
    if (!name.empty())
        image.Reset(System::Resource::CResourceManager::GetSingleton()->GetImage(name));
}
} // namespace

CKeyReader::CKeyReader(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_KEY_READER, parent, z)
{
    mZLayers = 2;
    mSprite = NewSprite(z);
    mLabel = NewText(z - 1);
    if (mLabel)
        mLabel->SetText(kNoKeyText);
}

CKeyReader::~CKeyReader() = default;

void CKeyReader::SetImages(const std::string& normal, const std::string& hover, const std::string& waiting)
{
    Replace(mImage, normal);
    Replace(mHoverImage, hover);
    Replace(mWaitingImage, waiting);
}

// A code without a name is stored as -1, so mKey never holds a key that the label cannot show.
void CKeyReader::SetKey(int code)
{
    const std::string name = CGameOptions::GetKeyName(code);
    mKey = name.empty() ? -1 : code;
    if (mLabel)
        mLabel->SetText(name.empty() ? std::wstring(kNoKeyText) : StringToWString(name));
}

// The wait is over before the callback runs, so the callback finds the new key in place and may
// start another wait.
void CKeyReader::Choose(int code)
{
    SetKey(code);
    ReleaseCapture();
    mWaiting = false;
    if (mOnKeyChosen)
        mOnKeyChosen();
}

bool CKeyReader::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    switch (kind)
    {
    case EVENT_LEFT_PRESSED:
        // While waiting, the left button is itself the choice. mPressed stays false here, so the
        // release that follows does not start a new wait.
        if (mWaiting)
            Choose(MOUSE_KEY_BASE + Mouse::Left);
        else
        {
            mPressed = true;
            if (mOnWaitStart)
                mOnWaitStart(mWaitText);
        }
        break;
    case EVENT_RIGHT_PRESSED:
        if (mWaiting)
            Choose(MOUSE_KEY_BASE + Mouse::Right);
        break;
    case EVENT_LEFT_RELEASED:
        // The wait starts on the release, not the press, so the click that opens it is not taken
        // as the chosen button.
        if (mPressed)
        {
            SetKey(-1);
            TakeCapture(this);
            mWaiting = true;
            mPressed = false;
        }
        break;
    case EVENT_MOUSE_ENTERED:
        mMouseOver = true;
        break;
    case EVENT_MOUSE_LEFT:
        mMouseOver = false;
        break;
    default:
        break;
    }
    return false;
}

void CKeyReader::OnKey(const System::Event::KeyEvent& key, bool pressed)
{
    // Keys count only during a wait, and their releases are ignored.
    if (!mWaiting || !pressed)
        return;
    SetKey(key.Code);
    ReleaseCapture();
    mWaiting = false;
    // Escape has no name: it clears the binding without choosing a key.
    if (key.Code != Key::Escape && mOnKeyChosen)
        mOnKeyChosen();
}

// The waiting picture goes before the hover picture, and a state without its own picture falls
// back to the next, down to the normal one.
void CKeyReader::Update(float dt)
{
    System::Resource::CImage* image = mImage.Get();
    if (mWaiting && mWaitingImage)
        image = mWaitingImage.Get();
    else if (mMouseOver && mHoverImage)
        image = mHoverImage.Get();

    if (mSprite)
    {
        mSprite->SetVisible(mVisible);
        if (mVisible)
        {
            // The image is set only when it differs from the one the sprite holds; with no image
            // at all the sprite keeps its last.
            if (image && image != mSprite->GetImage())
                mSprite->SetImage(image);
            PlaceSprite(*mSprite, *this);
        }
    }
    if (mLabel)
    {
        mLabel->SetVisible(mVisible);
        if (mVisible)
        {
            // A relative size of 0.5 in a box 40 high plus an absolute 2 gives 22. Sizes below 1,
            // negative ones included, become 0, as a negative float must not be cast to unsigned.
            const float size = mRelTextSize * mSize.y + mAbsTextSize;
            // The size alone: the font stays as it was loaded.
            mLabel->mText.setCharacterSize(size >= 1.0f ? static_cast<unsigned>(size) : 0u);
            ClipToWidget(*mLabel, *this);
            PlaceText(*mLabel, mClientRect, mCentreText, true);
        }
    }
}
} // namespace GUI
