#include "AnimationThumbnail.h"

#include "Rendering/animations/CAnimationManager.h"

#include <algorithm>
#include <cstdint>

namespace
{
// A rectangle side from data, kept within int range.
int Extent(int32_t from, int32_t to)
{
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(to) - from, INT32_MIN, INT32_MAX));
}
} // namespace

bool FindAnimationFirstFrame(const std::string& name, std::string& imageFile, wxRect& rect)
{
    // An empty name is no animation and no reason for a warning.
    if (name.empty())
        return false;
    const SAnimation* animation = CAnimationManager::GetSingleton()->CreateAnimationState(name);
    if (!animation || animation->frames.empty())
        return false;
    const AnimationFrame& frame = animation->frames.front().frame;
    imageFile = frame.imageName;
    rect = wxRect(frame.left, frame.top, Extent(frame.left, frame.right), Extent(frame.top, frame.bottom));
    return true;
}
