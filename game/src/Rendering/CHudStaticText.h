#ifndef CHUDSTATICTEXT_H
#define CHUDSTATICTEXT_H

#include "Rendering/GLClipping.h"
#include "Rendering/IDrawable.h"
#include "resourcemanager/CFont.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Graphics/Text.hpp>

#include <string>

// A screen-space text in window pixels of the video mode. Users set colour and
// style on mText; engine text goes in through SetText.
class CHudStaticText : public IDrawable
{
public:
    void Draw(sf::RenderTarget* target) override;

    // The engine's wide text, decoded for drawing (data text is UTF-8).
    void SetText(const std::wstring& text);
    // Takes the font resource "<name>:<size>"; a missing font leaves the text's
    // font and size as they were.
    void SetFont(const std::string& name, unsigned size);
    void SetSize(unsigned size);
    // Puts the text at the whole pixel below (floor) the point.
    void SetPosition(float x, float y);
    void SetClipRect(float left, float top, float right, float bottom);

    const std::string& GetFontName() const { return mFontName; }
    unsigned GetFontSize() const { return mFontSize; }

    sf::Text mText;
    bool mScissorEnabled = false;
    ScissorRect mScissorRect;

private:
    void LoadFont();

    std::string mFontName;
    unsigned mFontSize = 1;
    System::Resource::ResourceRef<System::Resource::CFont> mFont;
};

#endif
