#ifndef WIDGETSPRITES_H
#define WIDGETSPRITES_H

#include "GUI/Box.h"

#include <cstdint>
#include <memory>
#include <string>

class CHudSprite;
class CHudStaticText;

namespace GUI
{
class CGUIObject;

// The sprites and texts every widget kind owns, and what the kinds share in
// handling them.

// A new sprite or text in layer z, owned by the caller, hidden until its
// widget's update shows it; null (with the drawable manager's warning) for a
// z outside the layers.
std::unique_ptr<CHudSprite> NewSprite(uint32_t z);
std::unique_ptr<CHudStaticText> NewText(uint32_t z);

// Creates the sprite in layer z when absent and shows the named image; a
// name that names no image leaves the sprite without one.
void SetSpriteImage(std::unique_ptr<CHudSprite>& sprite, uint32_t z, const std::string& imageName);
bool HasImage(const CHudSprite* sprite);

// Stretches the sprite's picture to width by height pixels.
void ResizeSprite(CHudSprite& sprite, float width, float height);
// Moves the sprite onto the widget's rectangle, sized to it and cut by its
// clip rectangle.
void PlaceSprite(CHudSprite& sprite, const CGUIObject& widget);
void ClipToWidget(CHudStaticText& text, const CGUIObject& widget);
// Puts the text in the box, centred on each axis asked for (across, its
// drawn glyphs; down, its capitals' top and last baseline), else starting at
// the box's left or top edge.
void PlaceText(CHudStaticText& text, const Box& box, bool centreX, bool centreY);

// The widget that holds the root's capture loses it.
void ReleaseCapture();
void TakeCapture(CGUIObject* widget);

// The click of buttons and check boxes.
void PlayClickSound();
} // namespace GUI

#endif
