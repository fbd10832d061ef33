#ifndef CTEXTAREA_H
#define CTEXTAREA_H

#include "GUI/CGUIObject.h"

#include <memory>
#include <string>

class CHudSprite;
class CHudStaticText;

namespace GUI
{
// A text wrapped at word boundaries to the width of its client rectangle. It
// never stops an event, so what lies behind it still receives it.
class CTextArea : public CGUIObject
{
public:
    CTextArea(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CTextArea() override;

    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // Column 0: a percentage of the client height; column 1: pixels.
    void SetTextSize(int column, const std::string& fontName, float value);
    // Breaks mText into lines into the label; with mAutoHeight, sets the
    // area's height to what the lines need.
    void WrapText();
    // How many lines the last wrap gave.
    int GetLineCount() const { return mLineCount; }

    std::unique_ptr<CHudSprite> mBackground;
    std::unique_ptr<CHudStaticText> mLabel;
    // Builders assign it and set mDirty.
    std::wstring mText;
    float mRelTextSize = 0.0f;
    float mAbsTextSize = 0.0f;
    bool mAutoHeight = false;
    bool mDirty = true;
    bool mCentred = false;
    // A text that wraps shares its words evenly among its lines, at the
    // narrowest width that needs no more lines, so that its last line does
    // not hold one word alone.
    bool mBalanced = false;

private:
    float LabelSize() const;
    void FitHeight(float textHeight);

    int mLineCount = 0;
    // The width the text was last wrapped to.
    float mWrapWidth = 0.0f;
};
} // namespace GUI

#endif
