#ifndef LOADINGSCREEN_H
#define LOADINGSCREEN_H

#include "GUI/WidgetRef.h"

#include <SFML/Graphics/Color.hpp>

class CPhysicalTemplate;

namespace GUI
{
class CWindow;

// The stand-alone loading screen of turning rings: built on the root at its
// first call, then left alone; "show-loadingscreen" shows and hides it.
void ShowLoadingScreen();
// Null until ShowLoadingScreen built it (and again once the root is gone).
CWindow* GetLoadingScreen();

// A template's colour in 8-bit channels. Channels outside 0..1 are clamped:
// a colour of 1.2 is full, not the dark remainder of 306 in eight bits.
sf::Color ToSfColor(const CPhysicalTemplate& physicalTemplate);
} // namespace GUI

#endif
