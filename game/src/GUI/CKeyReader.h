#ifndef CKEYREADER_H
#define CKEYREADER_H

#include "GUI/CGUIObject.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/ResourceRef.h"

#include <memory>

class CHudSprite;
class CHudStaticText;

namespace GUI
{
// Reads one key or mouse button for the key bindings: a left click starts
// waiting ("???" shown, the capture held), and the next key press or left or
// right click is the key. Escape clears the key.
class CKeyReader : public CGUIObject
{
public:
    // The key shown when there is none.
    static constexpr const wchar_t* kNoKeyText = L"???";

    CKeyReader(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CKeyReader() override;

    bool OnEvent(float x, float y, int kind) override;
    void OnKey(const System::Event::KeyEvent& key, bool pressed) override;
    void Update(float dt) override;

    // Each non-empty name replaces its image (none when it names no image).
    void SetImages(const std::string& normal, const std::string& hover, const std::string& waiting);
    // A code of the key-name table shows its name; any other shows "???"
    // and leaves no key (-1).
    void SetKey(int code);

    bool mMouseOver = false;
    bool mWaiting = false;
    bool mPressed = false;
    bool mCentreText = false;
    std::unique_ptr<CHudSprite> mSprite;
    System::Resource::ResourceRef<System::Resource::CImage> mImage;
    System::Resource::ResourceRef<System::Resource::CImage> mHoverImage;
    System::Resource::ResourceRef<System::Resource::CImage> mWaitingImage;
    std::unique_ptr<CHudStaticText> mLabel;
    float mRelTextSize = 0.0f;
    float mAbsTextSize = 0.0f;
    int32_t mKey = -1;
    Callback mOnKeyChosen;
    TextCallback mOnWaitStart;
    std::wstring mWaitText;

private:
    void Choose(int code);
};
} // namespace GUI

#endif
