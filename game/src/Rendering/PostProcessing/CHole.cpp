#include "Rendering/PostProcessing/CHole.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace pfx
{
namespace effect
{
void CHole::Draw(int mode, sf::RenderWindow& window)
{
    if ((mode == 1 || mode == 2) && mElapsed > mDelay)
        mSprite.Draw(&window);
}
} // namespace effect
} // namespace pfx
