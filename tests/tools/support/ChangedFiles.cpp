/*
 * Helpers that edit the text of maps and templates, write it to disk, and then look at the world's
 * crates to see what came of it. The text edits work on copies and only WriteOutside touches a
 * file. The crate checks read the live physicals, and the colour check also redraws the canvas.
 */
#include "tools/support/ChangedFiles.h"

#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/CDisplayable.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"

#include <cstdlib>
#include <fstream>

namespace ChangedFiles
{
namespace
{
std::string Rgb(const sf::Color& colour)
{
    return std::to_string(colour.r) + " " + std::to_string(colour.g) + " " + std::to_string(colour.b);
}
} // namespace

void WriteOutside(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WithARock(const std::string& map)
{
    const std::string rock =
        "\t<sprite file=\"data/maps/doodahs/rock.png\" x=\"3.5\" y=\"9.5\" z=\"background\" scale=\"1\" "
        "rot=\"0\"/>\n";
    std::string changed = map;
    // Inserted before the last closing tag, so the rock is the map's last element. A text without
    // the tag makes insert throw std::out_of_range.
    changed.insert(changed.rfind("</map>"), rock);
    return changed;
}

std::string CrateOfSize(const std::string& crate, const std::string& size)
{
    std::string changed = crate;
    const std::string scale = "<scale min=\"0.8\" max=\"1\" />";
    // The scale is matched literally, spaces included; a template that writes it otherwise makes
    // replace throw. A size of "2" gives min="2" max="2".
    changed.replace(changed.find(scale), scale.size(), "<scale min=\"" + size + "\" max=\"" + size + "\" />");
    return changed;
}

std::vector<float> CrateSizes()
{
    std::vector<float> sizes;
    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mGenre == L"crate" && physical->mDisplayable)
            sizes.push_back(physical->mDisplayable->GetSizeX());
    return sizes;
}

testing::AssertionResult CrateDrawnIn(CEditorHarness& harness, const sf::Color& picture)
{
    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
    {
        if (physical->mGenre != L"crate" || !physical->mDisplayable)
            continue;
        const CHVSprite& sprite = physical->mDisplayable->mSprite;
        CSFMLWnd* canvas = harness.Frame().mCanvas;
        const sf::Vector2i at = canvas->mapCoordsToPixel(sprite.getPosition(), canvas->getView());
        const sf::Image drawn = CaptureCanvas(harness);
        // getPixel does not check its range. An empty capture also ends here, as every position
        // lies outside 0 x 0.
        if (at.x < 0 || at.y < 0 || static_cast<unsigned>(at.x) >= drawn.getSize().x ||
            static_cast<unsigned>(at.y) >= drawn.getSize().y)
            return testing::AssertionFailure() << "the crate is outside the canvas";
        const sf::Color pixel = drawn.getPixel(static_cast<unsigned>(at.x), static_cast<unsigned>(at.y));
        // The product works per channel and divides by 255: a picture's 200 under a tint of 128
        // gives 200 * 128 / 255 = 100. The tolerance of 2 then accepts 98 to 102, which covers
        // rounding in the drawing.
        const sf::Color expected = picture * sprite.getColor();
        if (std::abs(pixel.r - expected.r) <= 2 && std::abs(pixel.g - expected.g) <= 2 &&
            std::abs(pixel.b - expected.b) <= 2)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "drawn " << Rgb(pixel) << ", the picture through the crate's tint " << Rgb(expected);
    }
    return testing::AssertionFailure() << "no crate on the map";
}
} // namespace ChangedFiles
