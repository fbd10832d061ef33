#ifndef CIMAGEATLAS_H
#define CIMAGEATLAS_H

#include "resourcemanager/IResource.h"

#include <cstdint>
#include <vector>

namespace System
{
namespace Resource
{
class CImage;

// A rectangle of an image in pixels; right and bottom are exclusive.
struct ImageRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const ImageRect& other) const = default;
    // No pixels: the mark of an atlas line that held no rectangle.
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

// The sub-rectangles of an image, read from the ".atlas" text file beside it:
// one "x y width height" line per rectangle; blank lines and lines starting
// with "#" or "//" are comments. A line that holds no rectangle keeps its
// index, as an empty rectangle that stands for the whole image, so the cells
// after it stay where the file puts them.
class CImageAtlas : public IResource
{
public:
    const char* GetTypeName() const override { return "CImageAtlas"; }
    bool Load(ParamMap& params) override;

    const std::vector<ImageRect>& GetRects() const { return mRects; }

    std::vector<ImageRect> mRects;
    // The image that uses the atlas, set by that image's load.
    CImage* mImage = nullptr;
};
} // namespace Resource
} // namespace System

#endif
