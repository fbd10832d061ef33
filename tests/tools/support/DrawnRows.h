#ifndef DRAWNROWS_H
#define DRAWNROWS_H

#include "GUI/CTextArea.h"
#include "Rendering/CHudStaticText.h"

#include <algorithm>
#include <string>

// Whether the first or the last line of the area's text is drawn: a panel
// the text scrolls in draws only whole lines.
inline bool RowDrawn(const GUI::CTextArea& area, bool last)
{
    std::wstring text = area.mLabel->mText.getString().toWideString();
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    const auto row = last ? static_cast<float>(std::count(text.begin(), text.end(), L'\n')) : 0.0f;
    const float pitch = area.mLabel->GetLineHeight();
    const float top = area.mPos.y + row * pitch;
    for (const sf::FloatRect& line : area.mLabel->GetDrawnLineBounds())
        if (line.top >= top && line.top < top + pitch)
            return true;
    return false;
}

#endif
