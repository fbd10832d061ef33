/*
 * Reads rectangles from a text file, so that a rectangle's place in the list is the index
 * CImage::GetRect takes. Blank and comment lines use up no index, while a line that cannot be
 * parsed does. Such a line only warns; the load fails just when the file cannot be read.
 */
#include "resourcemanager/CImageAtlas.h"

#include "Utils/Diagnostics.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <limits>
#include <locale>
#include <sstream>

namespace System
{
namespace Resource
{
namespace
{
// Four integers x, y, width, height with a positive size and a rectangle that
// fits the coordinate range; anything after them is ignored.
bool ParseRectLine(const std::string& line, ImageRect& rect)
{
    std::istringstream stream(line);
    // A new stream takes the global locale, which may group digits; the classic one reads numbers
    // alike everywhere.
    stream.imbue(std::locale::classic());
    long long x = 0, y = 0, w = 0, h = 0;
    if (!(stream >> x >> y >> w >> h) || w <= 0 || h <= 0)
        return false;
    constexpr long long lo = std::numeric_limits<int32_t>::min();
    constexpr long long hi = std::numeric_limits<int32_t>::max();
    // The sums are made in 64 bits before narrowing: x 2147483640 with width 10 ends at
    // 2147483650, above the limit of 2147483647, and is refused.
    if (x < lo || y < lo || x + w > hi || y + h > hi)
        return false;
    // Sizes become exclusive edges: "10 20 30 40" is stored as 10, 20, 40, 60.
    rect = ImageRect{int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)};
    return true;
}
} // namespace

bool CImageAtlas::Load(ParamMap& params)
{
    const std::string name = params["name"];
    std::vector<char> buffer;
    std::string error;
    if (!ReadFileToBuffer(name, buffer, error))
    {
        if (!params.count("verbose"))
            Diagnostics::Printf("error: CImageAtlas - unable to open file %s\n", name.c_str());
        return false;
    }

    // The buffer's last byte is not part of the text, so the buffer must hold at least one byte
    // here.
    std::istringstream text(std::string(buffer.data(), buffer.size() - 1));
    std::string line;
    int lineNumber = 0;
    while (std::getline(text, line))
    {
        // Skipped lines count too, so a warning names the line as an editor shows it.
        ++lineNumber;
        line = TrimString(line);
        if (line.empty() || line[0] == '#' || line.compare(0, 2, "//") == 0)
            continue;
        ImageRect rect;
        if (!ParseRectLine(line, rect))
        {
            Diagnostics::Printf(
                "warning: CImageAtlas::Load - %s line %d: expected x y width height with a positive width "
                "and height; rect %d shows the whole image\n",
                name.c_str(), lineNumber, static_cast<int>(mRects.size()));
            rect = ImageRect();
        }
        mRects.push_back(rect);
    }
    return true;
}
} // namespace Resource
} // namespace System
