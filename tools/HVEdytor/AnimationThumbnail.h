#ifndef ANIMATIONTHUMBNAIL_H
#define ANIMATIONTHUMBNAIL_H

#include <wx/gdicmn.h>

#include <string>

// Where an animation's thumbnail comes from: the image of its first frame and
// the frame's rectangle in it (zero width or height: the whole image).
// False when the engine knows no animation of that name.
//
// The engine does not load frame animations yet, so every animation is
// unknown for now and animated templates show no thumbnail.
bool FindAnimationFirstFrame(const std::string& name, std::string& imageFile, wxRect& rect);

#endif
