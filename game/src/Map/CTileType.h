#ifndef CTILETYPE_H
#define CTILETYPE_H

#include <string>

namespace Map
{
// One kind of tile of a map: the short code the tile grid uses, the image
// resource and the cell of its atlas (-1 or an atlas-less image: the whole
// image).
struct CTileType
{
    std::string mCode;
    std::string mImage;
    int mIndex = 0;
};
} // namespace Map

#endif
