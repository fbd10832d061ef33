#include "AnimationThumbnail.h"

bool FindAnimationFirstFrame(const std::string& name, std::string& imageFile, wxRect& rect)
{
    return false;
}
