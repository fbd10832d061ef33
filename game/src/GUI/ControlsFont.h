#ifndef CONTROLSFONT_H
#define CONTROLSFONT_H

namespace GUI
{
// The font of the key labels: the cast menu's buttons and the key-binding
// screens.
constexpr const char* kControlsFont = "data/fonts/DejaVuSansMono.ttf";
constexpr unsigned kControlsFontSize = 16;
} // namespace GUI

#endif
