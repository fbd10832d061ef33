#ifndef ANIMATIONTHUMBNAIL_H
#define ANIMATIONTHUMBNAIL_H

#include <wx/gdicmn.h>

#include <string>

// Where an animation's thumbnail comes from: the image of its first frame and
// the frame's rectangle in it (zero width or height: the whole image).
// False when the engine knows no animation of that name (the animation
// manager, created on first use, warns about a non-empty one).
bool FindAnimationFirstFrame(const std::string& name, std::string& imageFile, wxRect& rect);

#endif
