/*
 * Draws a text in screen space either in one piece, at the font's own spacing, or line by line
 * when a line height above 0 is set. ForEachLine is the one place that splits and places the
 * lines; drawing and measuring both go through it, so the bounds match the picture. IsLineDrawn
 * then leaves out lines outside the whole-line limits, which have no effect on a text drawn in one
 * piece. Font changes pass through LoadFont, which touches mText only once the font is found.
 */
#include "Rendering/CHudStaticText.h"

#include "Rendering/CSceneDigest.h"
#include "Rendering/ScreenSpaceScope.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

void CHudStaticText::Draw(sf::RenderTarget* target)
{
    if (!target)
        return;
    ScreenSpaceScope screen;
    if (mScissorEnabled)
        EnableScissor(*target, mScissorRect);
    if (mLineHeight > 0.0f)
        DrawLines(*target);
    else
        target->draw(mText);
    DisableClipping(*target);
}

// Visits a copy of mText holding one line at a time, so colour, style and font carry over. The row
// times the line height is floored as a whole, so rounding does not pile up: at y 100 with a
// height of 12.5, the rows start at 100, 112 and 125. An empty text still visits one empty line,
// and a newline at the end adds one.
template <typename Visit>
void CHudStaticText::ForEachLine(Visit&& visit) const
{
    const sf::String whole = mText.getString();
    const sf::Vector2f origin = mText.getPosition();
    sf::Text line(mText);
    std::size_t start = 0;
    for (unsigned row = 0;; ++row)
    {
        const std::size_t end = whole.find("\n", start);
        // InvalidPos as a length takes the rest of the string, which serves the last line.
        const std::size_t length = end == sf::String::InvalidPos ? sf::String::InvalidPos : end - start;
        line.setString(whole.substring(start, length));
        line.setPosition(origin.x, origin.y + std::floor(static_cast<float>(row) * mLineHeight));
        visit(line);
        if (end == sf::String::InvalidPos)
            break;
        start = end + 1;
    }
}

void CHudStaticText::DrawLines(sf::RenderTarget& target) const
{
    const float descent = Descent();
    ForEachLine(
        [&](const sf::Text& line)
        {
            if (IsLineDrawn(line, descent))
                target.draw(line);
        });
}

void CHudStaticText::SetWholeLinesBetween(float top, float bottom)
{
    mWholeLines = true;
    mWholeTop = top;
    mWholeBottom = bottom;
}

// Glyph bounds are measured from the baseline, with negative heights above it, so top plus height
// is the reach below: a top of -9 and a height of 12 give 3. The letter j stands in for the whole
// font.
float CHudStaticText::Descent() const
{
    const sf::Font* font = mText.getFont();
    if (!font)
        return 0.0f;
    const bool bold = (mText.getStyle() & sf::Text::Bold) != 0;
    const sf::FloatRect j = font->getGlyph(U'j', mText.getCharacterSize(), bold).bounds;
    return j.top + j.height;
}

bool CHudStaticText::IsLineDrawn(const sf::Text& line, float descent) const
{
    if (!mWholeLines)
        return true;
    // Rounding of the layout's pixels is no cut.
    constexpr float kTolerance = 0.5f;
    const float top = line.getPosition().y;
    // The baseline lies a character size below the top. A line at 100 with size 12 and descent 3
    // ends at 115, so it passes a lower limit of 114.5 but not one of 114.
    const float bottom = top + static_cast<float>(mText.getCharacterSize()) + descent;
    return top >= mWholeTop - kTolerance && bottom <= mWholeBottom + kTolerance;
}

std::vector<sf::FloatRect> CHudStaticText::GetDrawnLineBounds() const
{
    std::vector<sf::FloatRect> lines;
    if (mLineHeight <= 0.0f)
    {
        // Drawn in one piece, at the font's own line spacing.
        if (!mText.getString().isEmpty())
            lines.push_back(mText.getGlobalBounds());
        return lines;
    }
    const float descent = Descent();
    ForEachLine(
        [&](const sf::Text& line)
        {
            const sf::FloatRect bounds = line.getGlobalBounds();
            if (IsLineDrawn(line, descent) && (bounds.width > 0.0f || bounds.height > 0.0f))
                lines.push_back(bounds);
        });
    return lines;
}

sf::FloatRect CHudStaticText::GetGlobalBounds() const
{
    if (mLineHeight <= 0.0f)
        return mText.getGlobalBounds();
    // Until a line with glyphs is met the four edges mean nothing; taking the first line's edges
    // as they are keeps the initial zeros from stretching the box to the screen's corner. Lines
    // that the whole-line limits leave out count here too.
    bool any = false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    ForEachLine(
        [&](const sf::Text& line)
        {
            const sf::FloatRect bounds = line.getGlobalBounds();
            if (bounds.width <= 0.0f && bounds.height <= 0.0f)
                return;
            left = any ? std::min(left, bounds.left) : bounds.left;
            top = any ? std::min(top, bounds.top) : bounds.top;
            right = any ? std::max(right, bounds.left + bounds.width) : bounds.left + bounds.width;
            bottom = any ? std::max(bottom, bounds.top + bounds.height) : bounds.top + bounds.height;
            any = true;
        });
    if (!any)
        return sf::FloatRect(mText.getPosition(), sf::Vector2f(0.0f, 0.0f));
    return sf::FloatRect(left, top, right - left, bottom - top);
}

sf::FloatRect CHudStaticText::GetLocalBounds() const
{
    sf::FloatRect bounds = GetGlobalBounds();
    bounds.left -= mText.getPosition().x;
    bounds.top -= mText.getPosition().y;
    return bounds;
}

CHudStaticText::SCapitalsAndBaseline CHudStaticText::GetCapitalsAndBaseline() const
{
    const sf::Font* font = mText.getFont();
    sf::String text = mText.getString();
    // Newlines at the end have no letters after them and would push the last baseline down.
    while (!text.isEmpty() && text[text.getSize() - 1] == U'\n')
        text.erase(text.getSize() - 1);
    if (!font || text.isEmpty())
    {
        const sf::FloatRect bounds = GetLocalBounds();
        return {bounds.top, bounds.top + bounds.height};
    }
    const unsigned size = mText.getCharacterSize();
    const bool bold = (mText.getStyle() & sf::Text::Bold) != 0;
    // The first baseline lies a character size below the position.
    const auto first = static_cast<float>(size);
    const auto feeds = static_cast<float>(std::count(text.begin(), text.end(), U'\n'));
    // Must follow the placing in ForEachLine, floor included. With size 20, a line height of 24
    // and two newlines, the last baseline lies at 20 + 48 = 68; an H whose top is -14 puts the
    // capitals at 6.
    const float last = mLineHeight > 0.0f
                           ? first + std::floor(feeds * mLineHeight)
                           : first + feeds * font->getLineSpacing(size) * mText.getLineSpacing();
    return {first + font->getGlyph(U'H', size, bold).bounds.top, last};
}

void CHudStaticText::SetText(const std::wstring& text)
{
    const std::u32string codePoints = WStringToCodePoints(text);
    mText.setString(sf::String::fromUtf32(codePoints.begin(), codePoints.end()));
}

void CHudStaticText::SetFont(const std::string& name, unsigned size)
{
    // Name and size are kept even when the font is not found, so the getters report what was asked
    // for. SetSize with that same size then returns early, while SetFont tries again.
    mFontName = name;
    mFontSize = size;
    LoadFont();
}

void CHudStaticText::SetSize(unsigned size)
{
    if (size == mFontSize)
        return;
    mFontSize = size;
    LoadFont();
}

void CHudStaticText::LoadFont()
{
    // Texts made before any locale names a font have none to load: trying
    // the empty name fails anew for every text (screens build dozens).
    if (mFontName.empty())
        return;
    const std::string resourceName = mFontName + ":" + UnsignedToString(mFontSize);
    System::Resource::CFont* font = System::Resource::CResourceManager::GetSingleton()->GetFont(resourceName);
    if (!font)
        return;
    // The library's text keeps only a pointer to its font, so the resource is held for as long as
    // the text uses it.
    mFont.Reset(font);
    mText.setFont(font->GetFont());
    mText.setCharacterSize(mFontSize);
}

void CHudStaticText::SetPosition(float x, float y)
{
    // Floor also rounds negative places downwards: 12.7 becomes 12, and -0.5 becomes -1.
    mText.setPosition(std::floor(x), std::floor(y));
}

void CHudStaticText::SetClipRect(float left, float top, float right, float bottom)
{
    mScissorEnabled = true;
    mScissorRect = ClipRectToScissor(left, top, right, bottom);
}

bool CHudStaticText::AddToDigest(CSceneDigest& digest) const
{
    const sf::String& text = mText.getString();
    digest.AddBytes(text.getData(), text.getSize() * sizeof(sf::Uint32));
    digest.Add(static_cast<const void*>(mText.getFont()));
    // The character size fills the upper 32 bits and the style the lower, so neither can pass for
    // the other.
    digest.Add(static_cast<int64_t>(mText.getCharacterSize()) << 32 | static_cast<int64_t>(mText.getStyle()));
    digest.Add(static_cast<int64_t>(mText.getFillColor().toInteger()));
    digest.Add(static_cast<int64_t>(mText.getOutlineColor().toInteger()));
    for (const float value :
         {mText.getOutlineThickness(), mText.getLetterSpacing(), mText.getLineSpacing(), mLineHeight})
        digest.Add(value);
    digest.AddBytes(mText.getTransform().getMatrix(), 16 * sizeof(float));
    digest.Add(static_cast<int64_t>(mScissorEnabled));
    for (const int32_t value : {mScissorRect.x, mScissorRect.y, mScissorRect.width, mScissorRect.height})
        digest.Add(static_cast<int64_t>(value));
    digest.Add(static_cast<int64_t>(mWholeLines));
    // Limits left over from an earlier SetWholeLinesBetween do not affect the drawing once
    // switched off, so they stay out.
    if (mWholeLines)
    {
        digest.Add(mWholeTop);
        digest.Add(mWholeBottom);
    }
    return true;
}
