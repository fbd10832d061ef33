/*
 * Writes a rectangle into either the relative or the absolute half of a widget's layout, leaving
 * the other half untouched.
 */
#include "GUI/SetWidgetRect.h"

#include "CGameOptions.h"
#include "GUI/CGUIObject.h"

namespace GUI
{
void SetWidgetRect(CGUIObject* widget, int column, float x, float y, float w, float h, bool keepAspect)
{
    if (!widget)
        return;
    if (keepAspect)
    {
        // At 1920 by 1080 a width of 10 becomes 5.625; the height stays as given.
        const CGameOptions* options = CGameOptions::GetSingleton();
        // Without a video width there is no aspect to keep.
        if (options->GetWidth() > 0)
            w *= static_cast<float>(options->GetHeight()) / static_cast<float>(options->GetWidth());
    }
    if (column == 0)
    {
        // Percent become fractions: 50 is stored as 0.5.
        widget->mRelPos = sf::Vector2f(x * 0.01f, y * 0.01f);
        widget->mRelSize = sf::Vector2f(w * 0.01f, h * 0.01f);
    }
    else if (column == 1)
    {
        widget->mAbsPos = sf::Vector2f(x, y);
        widget->mAbsSize = sf::Vector2f(w, h);
    }
}
} // namespace GUI
