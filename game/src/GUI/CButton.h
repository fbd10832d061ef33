#ifndef CBUTTON_H
#define CBUTTON_H

#include "GUI/CGUIObject.h"
#include "LocaleEntry.h"

#include <memory>

class CHudSprite;
class CHudStaticText;

namespace GUI
{
// A button of up to three images (up, hovered, pressed) with a label. A click
// is a left press and a left release on the button without leaving it in
// between; the press plays the click sound.
class CButton : public CGUIObject
{
public:
    CButton(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CButton() override;

    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // The up sprite is always created; an empty hover or down name leaves
    // that sprite as it is.
    void SetImages(const std::string& up, const std::string& hover, const std::string& down);
    void SetText(const std::wstring& text);
    // "" without a label.
    std::wstring GetText() const;
    // Column 0: a percentage of the button's height; column 1: pixels.
    void SetTextSize(int column, const std::string& fontName, float value);
    // The entry's text, size and padding (in percent).
    void ApplyLocaleEntry(const std::string& fontName, const LocaleEntry& entry);

    bool mMouseOver = false;
    bool mPressed = false;
    bool mCentreText = false;
    std::unique_ptr<CHudSprite> mUpSprite;
    std::unique_ptr<CHudSprite> mHoverSprite;
    std::unique_ptr<CHudSprite> mDownSprite;
    std::unique_ptr<CHudStaticText> mLabel;
    float mRelTextSize = 0.0f;
    float mAbsTextSize = 0.0f;
    Callback mOnClick;
    TextCallback mOnClickText;
    std::wstring mClickText;

private:
    // The label, created on first use at z - 1; null outside the layers.
    CHudStaticText* Label();
    unsigned TextSize() const;

    // The label's text as given (the label holds it decoded for drawing).
    std::wstring mText;
};
} // namespace GUI

#endif
