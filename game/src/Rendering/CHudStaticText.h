#ifndef CHUDSTATICTEXT_H
#define CHUDSTATICTEXT_H

#include "Rendering/GLClipping.h"
#include "Rendering/IDrawable.h"
#include "resourcemanager/CFont.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

// A screen-space text in window pixels of the video mode. Users set colour and
// style on mText; engine text goes in through SetText.
class CHudStaticText : public IDrawable
{
public:
    void Draw(sf::RenderTarget* target) override;
    bool AddToDigest(CSceneDigest& digest) const override;

    // The engine's wide text, decoded for drawing (data text is UTF-8).
    void SetText(const std::wstring& text);
    // Takes the font resource "<name>:<size>"; a missing font leaves the text's
    // font and size as they were.
    void SetFont(const std::string& name, unsigned size);
    void SetSize(unsigned size);
    // Puts the text at the whole pixel below (floor) the point.
    void SetPosition(float x, float y);
    void SetClipRect(float left, float top, float right, float bottom);
    // Lines follow each other this many pixels apart instead of the font's
    // own line spacing (0, the default): layouts made for a line height of
    // the character size keep their lines where they expect them.
    void SetLineHeight(float pixels) { mLineHeight = pixels; }
    float GetLineHeight() const { return mLineHeight; }
    // Of lines apart, only those that fit whole between these heights of the
    // screen are drawn, from their top to the font's lowest descent: a line
    // cut at its baseline could read as another ("J" as "I"). Without the
    // limits every line is drawn, cut by the clip rectangle alone.
    void SetWholeLinesBetween(float top, float bottom);
    void DrawEveryLine() { mWholeLines = false; }
    // The rectangle each drawn line's glyphs cover on the screen.
    std::vector<sf::FloatRect> GetDrawnLineBounds() const;
    // The rectangle the glyphs cover as they are drawn (lines mLineHeight
    // apart when it is set), from the text's position; empty for no text.
    sf::FloatRect GetLocalBounds() const;
    // The same on the screen.
    sf::FloatRect GetGlobalBounds() const;
    // From the text's position, the height of the top of a capital on its
    // first line and of the baseline of its last line: texts centred between
    // the two stand on one line whatever their letters reach above or below
    // ("Load game" beside "Exit"). The glyphs' bounds without a font.
    struct SCapitalsAndBaseline
    {
        float capitals;
        float baseline;
    };
    SCapitalsAndBaseline GetCapitalsAndBaseline() const;

    const std::string& GetFontName() const { return mFontName; }
    unsigned GetFontSize() const { return mFontSize; }

    sf::Text mText;
    bool mScissorEnabled = false;
    ScissorRect mScissorRect;

private:
    void LoadFont();
    void DrawLines(sf::RenderTarget& target) const;
    // Each line as DrawLines draws it.
    template <typename Visit>
    void ForEachLine(Visit&& visit) const;
    // Whether DrawLines draws the line (placed as ForEachLine places it).
    bool IsLineDrawn(const sf::Text& line, float descent) const;
    // How far the font's glyphs reach below the baseline at the text's size.
    float Descent() const;

    std::string mFontName;
    unsigned mFontSize = 1;
    float mLineHeight = 0.0f;
    bool mWholeLines = false;
    float mWholeTop = 0.0f;
    float mWholeBottom = 0.0f;
    System::Resource::ResourceRef<System::Resource::CFont> mFont;
};

#endif
