#include "GUI/CTextArea.h"

#include "GUI/WidgetSprites.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Font.hpp>

#include <algorithm>
#include <cmath>

namespace GUI
{
namespace
{
constexpr size_t kNoWord = static_cast<size_t>(-1);

unsigned ToCharacterSize(float size)
{
    return size >= 1.0f ? static_cast<unsigned>(size) : 0u;
}

// The text with a line break wherever a line would run past the width: a
// word that does not fit goes down to a line of its own, and a word longer
// than a line breaks before the character that does not fit. Gives the
// number of lines.
template <typename Advance>
int Wrap(std::u32string& copy, float width, const Advance& advance)
{
    int lines = 1;
    float lineWidth = 0.0f;
    float wordWidth = 0.0f;
    size_t lineStart = 0;
    size_t wordStart = kNoWord;
    for (size_t p = 0; p < copy.size(); ++p)
    {
        const char32_t c = copy[p];
        if (c == U'\n')
        {
            ++lines;
            lineWidth = 0.0f;
            lineStart = p + 1;
            wordStart = kNoWord;
            continue;
        }
        if (c == U' ')
            wordStart = kNoWord;
        else if (wordStart == kNoWord)
        {
            wordStart = p;
            wordWidth = 0.0f;
        }
        const float a = advance(c);
        lineWidth += a;
        wordWidth += a;
        if (!(lineWidth > width) || wordStart == kNoWord)
            continue;
        if (wordStart > lineStart)
        {
            // The word goes down to a line of its own.
            copy.insert(wordStart, 1, U'\n');
            ++lines;
            lineWidth = wordWidth;
            lineStart = wordStart + 1;
            wordStart = lineStart;
            ++p;
        }
        else if (p > lineStart)
        {
            // A word longer than the line breaks before the character that
            // does not fit, which starts the next line.
            copy.insert(p, 1, U'\n');
            ++lines;
            lineWidth = a;
            lineStart = p + 1;
            wordStart = lineStart;
            wordWidth = a;
            ++p;
        }
    }
    return lines;
}

// The widest of the text's words (between blanks and line feeds) that are
// no wider than the width.
template <typename Advance>
float WidestWholeWord(const std::u32string& text, float width, const Advance& advance)
{
    float widest = 0.0f;
    float word = 0.0f;
    for (const char32_t c : text)
    {
        if (c != U' ' && c != U'\n')
        {
            word += advance(c);
            continue;
        }
        if (word <= width)
            widest = std::max(widest, word);
        word = 0.0f;
    }
    return word <= width ? std::max(widest, word) : widest;
}
} // namespace

CTextArea::CTextArea(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_TEXT_AREA, parent, z)
{
    mZLayers = 2;
    mLabel = NewText(z - 1);
    if (mLabel)
        mLabel->mText.setFillColor(sf::Color::White);
}

CTextArea::~CTextArea() = default;

bool CTextArea::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    if (kind == EVENT_LEFT_PRESSED)
        ReleaseCapture();
    return true;
}

float CTextArea::LabelSize() const
{
    return std::floor(mClientRect.Height() * mRelTextSize + mAbsTextSize);
}

void CTextArea::SetTextSize(int column, const std::string& fontName, float value)
{
    if (column == 0)
        mRelTextSize = value * 0.01f;
    else if (column == 1)
        mAbsTextSize = value;
    if (mLabel)
        mLabel->SetFont(fontName, ToCharacterSize(mClientRect.Height() * mRelTextSize + mAbsTextSize));
    mDirty = true;
}

void CTextArea::Update(float dt)
{
    if (mBackground)
    {
        mBackground->SetVisible(mVisible);
        if (mVisible)
            PlaceSprite(*mBackground, *this);
    }
    if (mLabel)
    {
        mLabel->SetVisible(mVisible);
        if (mVisible)
        {
            const float size = LabelSize();
            if (std::fabs(size - static_cast<float>(mLabel->GetFontSize())) > 0.01f)
                mDirty = true;
            // A resized window gives the lines another width to fill.
            if (std::fabs(mClientRect.Width() - mWrapWidth) > 0.5f)
                mDirty = true;
            ClipToWidget(*mLabel, *this);
            // A text scrolled in a panel shows whole lines only. The text
            // stands at the whole pixel its place falls in, and the clip
            // starts at the pixel the panel's top falls in: a first line a
            // fraction of a pixel above the panel's top is drawn whole.
            if (InClippingParent())
                mLabel->SetWholeLinesBetween(std::floor(mClipRect.top), mClipRect.bottom);
            else
                mLabel->DrawEveryLine();
            mLabel->SetSize(ToCharacterSize(size));
            // Lines lie one character size apart, the height the wrap counts.
            mLabel->SetLineHeight(static_cast<float>(mLabel->GetFontSize()));
            PlaceText(*mLabel, mClientRect, mCentred, mCentred);
        }
    }
    if (mDirty)
    {
        WrapText();
        mDirty = false;
    }
}

void CTextArea::WrapText()
{
    if (!mLabel)
        return;
    const std::u32string text = WStringToCodePoints(mText);
    const sf::Font* font = mLabel->mText.getFont();
    // The size the label was given; without its font the text has none.
    const unsigned characterSize = mLabel->GetFontSize();
    const bool bold = (mLabel->mText.getStyle() & sf::Text::Bold) != 0;
    // The library gives advances at the label's own size.
    const float scale = 1.0f;
    auto advance = [&](char32_t c)
    { return font ? font->getGlyph(c, characterSize, bold).advance * scale : 0.0f; };

    const float width = mClientRect.Width();
    mWrapWidth = width;
    std::u32string copy = text;
    int lines = Wrap(copy, width, advance);
    if (mBalanced && lines > 1 && font)
    {
        // The narrowest width that still gives as many lines, found to a
        // pixel: the lines then share the words evenly. Narrower than a word
        // that fits whole, that word would break inside.
        float fits = width;
        float tooNarrow = WidestWholeWord(text, width, advance);
        while (fits - tooNarrow > 1.0f)
        {
            const float middle = (fits + tooNarrow) / 2.0f;
            std::u32string trial = text;
            if (Wrap(trial, middle, advance) == lines)
            {
                fits = middle;
                copy = std::move(trial);
            }
            else
                tooNarrow = middle;
        }
    }
    mLabel->mText.setString(sf::String::fromUtf32(copy.begin(), copy.end()));
    mLineCount = lines;

    if (mAutoHeight)
    {
        float descent = 0.0f;
        if (font)
        {
            const sf::FloatRect j = font->getGlyph(U'j', characterSize, bold).bounds;
            descent = (j.top + j.height) * scale;
        }
        FitHeight(static_cast<float>(characterSize) * static_cast<float>(lines) + descent);
    }
}

void CTextArea::FitHeight(float textHeight)
{
    const float absolute = mAbsPadding.top + mAbsPadding.bottom + textHeight;
    const float relative = mRelPadding.top + mRelPadding.bottom;
    mRelSize.y = 0.0f;
    if (relative < 1.0f)
    {
        mAbsSize.y = absolute / (1.0f - relative);
        return;
    }
    // Paddings that take the whole height leave no room for any height.
    Diagnostics::Printf(
        "warning: GUI::CTextArea::WrapText: relative top and bottom paddings of `%s' add up to %g; "
        "the height leaves them out\n",
        mName.c_str(), static_cast<double>(relative));
    mAbsSize.y = absolute;
}
} // namespace GUI
