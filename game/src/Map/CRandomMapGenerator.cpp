/*
 * Builds a random map and writes it as an XML file, using tile, doodah and mask lists read from a
 * parts file at construction. A run digs floor out of solid rock, lays ground tiles, then puts
 * walls and decorations on the rock. The steps share the rock grid, the run's parameters and one
 * text stream, so digging has to come first and each step appends its section in file order. Base
 * tiles fill every second cell, and the cells between them get blended pictures saved to disk as
 * they are needed. The map file is written only after every step succeeded, though tile pictures
 * saved before a failure stay on disk.
 */
#include "Map/CRandomMapGenerator.h"

#include "Utils/AtomicSaveImage.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/Diagnostics.h"
#include "Utils/Hash.h"
#include "Utils/Random.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/VFSReader.h"

#include <SFML/System/Clock.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace
{
// Prints the label and the seconds it lived.
class ScopedTimer
{
public:
    explicit ScopedTimer(const char* label) : mLabel(label) {}
    ~ScopedTimer() { Diagnostics::Printf("%s %fs\n", mLabel, mClock.getElapsedTime().asSeconds()); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
    // Keeps the pointer, not a copy, so the text must outlive the timer; the labels used here are
    // literals.
    const char* mLabel;
    sf::Clock mClock;
};

// Random below n, n > 0.
uint32_t RandomBelow(uint32_t n)
{
    // The cast comes before the remainder, so even a negative draw gives a result from 0 to n - 1.
    // Callers must rule out n = 0, which would divide by zero.
    return static_cast<uint32_t>(EngineRand()) % n;
}

float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Appends to the parts already there; a document without the list leaves them as they were. A part
// with no level gets level 0.
void ReadLeveledParts(const XmlDocument& document, const char* list, const char* element,
                      std::vector<CRandomMapGenerator::LeveledPart>& parts)
{
    xml_node* node = document.GetChild(list);
    if (!node)
        return;
    for (xml_node* part = node->first_node(element); part; part = part->next_sibling(element))
        parts.push_back({document.GetString("file", part), document.GetInt("level", part, 0)});
}
} // namespace

// The result of the load is ignored: without a readable parts file the generator still exists but
// has no sets, and a later run fails at PlaceTiles.
CRandomMapGenerator::CRandomMapGenerator()
{
    Diagnostics::Line("CRandomMapGenerator::CRandomMapGenerator()");
    LoadPartSets(kPartsFile);
}

CRandomMapGenerator::~CRandomMapGenerator()
{
    Diagnostics::Line("CRandomMapGenerator::~CRandomMapGenerator()");
}

// Adds to what is already loaded. A set whose name is known keeps its first definition, while
// lairs, monsters, items and masks are appended on every call, so loading a file twice would
// double those. Skipped sets do not make the load fail; only a missing root or a wrong type does.
bool CRandomMapGenerator::LoadPartSets(const std::string& fileName)
{
    XmlDocument document(fileName, "root");
    xml_node* root = document.GetRoot();
    if (!root)
        return false;
    const std::string type = document.GetString("type", root);
    if (type != "map-gen")
    {
        Diagnostics::Printf(
            "CRandomMapGenerator::LoadPartSets: invalid XML type \"%s\", \"map-gen\" expected\n",
            type.c_str());
        return false;
    }
    for (xml_node* set = root->first_node("set"); set; set = set->next_sibling("set"))
    {
        const std::string name = document.GetString("name", set);
        if (mPartSets.count(name))
        {
            Diagnostics::Printf("CRandomMapGenerator::LoadPartSets: set %s already loaded, omitting...\n",
                                name.c_str());
            continue;
        }
        PartSet parts;
        if (xml_node* tiles = document.GetChild("tiles", set))
            for (xml_node* tile = tiles->first_node("tile"); tile; tile = tile->next_sibling("tile"))
                parts.mTiles.push_back(document.GetString("image", tile));
        // Sets without tiles are dropped here, and those without doodahs below, because PlaceTiles
        // and PlaceDoodahs pass the list sizes to RandomBelow, which cannot take 0.
        if (parts.mTiles.empty())
        {
            Diagnostics::Printf(
                "CRandomMapGenerator::LoadPartSets: set %s doesn't contain any tiles, omitting...\n",
                name.c_str());
            continue;
        }
        // Only the exact text "foreground" puts a doodah in front; any other z value counts as
        // background.
        if (xml_node* doodahs = document.GetChild("doodahs", set))
            for (xml_node* doodah = doodahs->first_node("doodah"); doodah;
                 doodah = doodah->next_sibling("doodah"))
                parts.mDoodahs.push_back(
                    {document.GetString("file", doodah), document.GetString("z", doodah) == "foreground"});
        if (parts.mDoodahs.empty())
        {
            Diagnostics::Printf(
                "CRandomMapGenerator::LoadPartSets: set %s doesn't contain any doodahs, omitting...\n",
                name.c_str());
            continue;
        }
        mPartSets[name] = std::move(parts);
    }
    ReadLeveledParts(document, "lairs", "lair", mLairs);
    ReadLeveledParts(document, "monsters", "monster", mMonsters);
    ReadLeveledParts(document, "items", "item", mItems);
    if (xml_node* masks = document.GetChild("tile-masks"))
        for (xml_node* mask = masks->first_node("tile-mask"); mask; mask = mask->next_sibling("tile-mask"))
            mTileMasks.push_back(document.GetString("file", mask));
    return true;
}

// Writes the index in base 25 with the lowest digit first, using the letters a to y. Index 0 gives
// "a", 24 gives "y", 25 gives "ab" and 26 gives "bb". No two indices share a code, so PlaceTiles
// can write the code in both the type list and the grid without storing it.
std::string CRandomMapGenerator::TileCode(uint32_t index)
{
    std::string code;
    // The test comes last so that index 0 still yields one letter.
    do
    {
        code += static_cast<char>('a' + index % 25);
        index /= 25;
    } while (index != 0);
    return code;
}

// Everything left from the previous run is dropped before the parameters are checked, so one
// generator can make several maps, also after a failed run. False means that the map was not
// written; the cause is in the diagnostics.
bool CRandomMapGenerator::GenerateRandomMap(const MapGenParams& params, const std::string& fileName)
{
    ScopedTimer whole("Whole map: ");
    mRock.clear();
    mOutput.str(std::string());
    // Setting an empty string does not reset the stream's error flags, so they are cleared
    // separately.
    mOutput.clear();
    mImages.clear();

    if (params.mWidth == 0 || params.mHeight == 0)
    {
        Diagnostics::Printf(
            "CRandomMapGenerator::GenerateRandomMap: invalid width and/or height: w=%u h=%u\n", params.mWidth,
            params.mHeight);
        return false;
    }
    mParams = params;
    mCellCount = static_cast<int32_t>(params.mWidth * params.mHeight);
    // 0 is rock and 1 is floor: the map starts solid and DigTunnels carves it.
    mRock.assign(static_cast<size_t>(params.mWidth) * params.mHeight, 0);

    ClassicStreamScope classic(mOutput);
    mOutput << "<map>\n"
            << "\t<version>" << 3 << "</version>\n"
            << "\t<width>" << params.mWidth << "</width>\n"
            << "\t<height>" << params.mHeight << "</height>\n";

    bool ok = false;
    {
        // Each timer sits in its own block so that it prints when its step ends, not at the end of
        // the function.
        ScopedTimer timer("- map (tunnels): ");
        ok = DigTunnels();
    }
    if (ok)
    {
        ScopedTimer timer("- tiles: ");
        ok = PlaceTiles();
    }
    if (ok)
    {
        ScopedTimer timer("- walls: ");
        ok = PlaceWalls();
    }
    if (ok)
    {
        ScopedTimer timer("- doodahs: ");
        ok = PlaceDoodahs();
    }
    // The decoded pictures serve only PlaceTiles, so their memory is released before the result is
    // written, on failure too.
    mImages.clear();
    if (!ok)
        return false;
    mOutput << "</map>";

    std::string cause;
    if (!AtomicWriteFile(fileName, mOutput.str(), cause))
    {
        Diagnostics::Printf(
            "CRandomMapGenerator::GenerateRandomMap: couldn't open file \"%s\" for writing!\n",
            fileName.c_str());
        Diagnostics::Printf("CRandomMapGenerator::GenerateRandomMap: %s\n", cause.c_str());
        return false;
    }
    return true;
}

// Cells outside the map count as not floor, so callers can ask about neighbours without checking
// the edges. The signed 64-bit coordinates let -1 arrive as -1.
bool CRandomMapGenerator::IsFloor(long long x, long long y) const
{
    if (x < 0 || y < 0 || x >= mParams.mWidth || y >= mParams.mHeight)
        return false;
    return GetCell(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) == 1;
}

bool CRandomMapGenerator::NextToFloor(uint32_t x, uint32_t y) const
{
    // Widened before subtracting: in 32-bit unsigned arithmetic, 0 - 1 would be 4294967295.
    // Diagonal neighbours are not looked at.
    const long long lx = x;
    const long long ly = y;
    return IsFloor(lx - 1, ly) || IsFloor(lx + 1, ly) || IsFloor(lx, ly - 1) || IsFloor(lx, ly + 1);
}

// Joins random pairs of anchor points with straight tunnels two cells wide until enough cells are
// floor. It fails when the allowed number of tunnels does not reach the target, which gets
// likelier the fewer obstacles are asked for.
bool CRandomMapGenerator::DigTunnels()
{
    const uint32_t width = mParams.mWidth;
    const uint32_t height = mParams.mHeight;
    mParams.mObstaclesPercent = std::min(100.0f, std::max(0.0f, mParams.mObstaclesPercent));
    // The number of floor cells to dig, rounded down. A 50 by 40 map with 75 percent obstacles has
    // 2000 cells and needs 500. At 100 percent the target is 0 and nothing is dug.
    const long long target = static_cast<long long>(
        ((100.0 - static_cast<double>(mParams.mObstaclesPercent)) / 100.0) * static_cast<double>(mCellCount));

    struct Anchor
    {
        uint32_t x = 0;
        uint32_t y = 0;
        bool connected = false;
    };
    Anchor anchors[kAnchorCount];
    for (Anchor& anchor : anchors)
    {
        anchor.y = RandomBelow(height);
        anchor.x = RandomBelow(width);
    }

    long long floor = 0;
    unsigned segments = 0;
    while (floor < target)
    {
        // Counts every attempt, including those of no length that dig nothing, so the loop ends
        // even when the drawn pairs add no floor.
        if (segments++ == kMaxSegments)
        {
            Diagnostics::Printf("CRandomMapGenerator::DigTunnels: %u tunnels dug %lld of %lld floor cells; "
                                "the map needs more obstacles\n",
                                kMaxSegments, floor, target);
            return false;
        }
        uint32_t start = RandomBelow(kAnchorCount);
        // Once there is floor, a tunnel starts at an anchor that an earlier attempt used, so new
        // tunnels branch off from those anchors. Digging needs a marked anchor first, so this
        // search always has one to find.
        if (floor != 0)
            while (!anchors[start].connected)
                start = RandomBelow(kAnchorCount);
        anchors[start].connected = true;
        const uint32_t end = RandomBelow(kAnchorCount);
        anchors[end].connected = true;

        // Converted to float before subtracting, since the unsigned difference would wrap when the
        // end lies left of or above the start.
        const float dx = static_cast<float>(anchors[end].x) - static_cast<float>(anchors[start].x);
        const float dy = static_cast<float>(anchors[end].y) - static_cast<float>(anchors[start].y);
        // Two steps per cell along the longer axis, so a step moves at most half a cell on either
        // axis and the tunnel has no gaps. From (2,3) to (6,5), dx = 4 and dy = 2 give n = 8 and
        // steps of 0.5 and 0.25; the first point is (2.5,3.25).
        const int n = 2 * static_cast<int>(std::max(std::fabs(dx), std::fabs(dy)));
        // Both ends are on the same cell; going on would divide by zero.
        if (n == 0)
            continue;
        const float stepX = dx / static_cast<float>(n);
        const float stepY = dy / static_cast<float>(n);
        float px = static_cast<float>(anchors[start].x);
        float py = static_cast<float>(anchors[start].y);
        for (int i = 0; i < n; ++i)
        {
            px += stepX;
            py += stepY;
            // Checked before the conversion to unsigned, which is undefined for values of -1 and
            // below.
            if (px < 0.0f || py < 0.0f)
                break;
            const uint32_t cx = static_cast<uint32_t>(px);
            const uint32_t cy = static_cast<uint32_t>(py);
            if (cx >= width || cy >= height)
                break;
            // Digs a square of two by two cells from the point towards higher x and y, cut off at
            // the map's edge. The point (2.5,3.25) opens columns 2 and 3 in rows 3 and 4.
            for (uint32_t bx = cx; bx <= cx + 1 && bx < width; ++bx)
                for (uint32_t by = cy; by <= cy + 1 && by < height; ++by)
                {
                    // The rock grid is stored column by column, unlike the row by row grid in
                    // PlaceTiles. Overlapping squares meet the same cell again, so only a change
                    // from rock to floor is counted.
                    int32_t& cell = mRock[static_cast<size_t>(bx) * height + by];
                    if (cell == 0)
                    {
                        cell = 1;
                        ++floor;
                    }
                }
        }
    }
    return true;
}

// Gives every cell a tile, floor and rock alike. Cells with even x and y get a random base tile,
// and the rest a blend of the base tiles around them. The grid holds indices into the list of
// names, whose first entries are the set's own tiles and whose later ones are generated pictures.
bool CRandomMapGenerator::PlaceTiles()
{
    const auto found = mPartSets.find(mParams.mSetName);
    if (found == mPartSets.end())
    {
        Diagnostics::Printf("CRandomMapGenerator::PlaceTiles: map set \"%s\" does not exist!\n",
                            mParams.mSetName.c_str());
        return false;
    }
    const PartSet& set = found->second;
    const uint32_t width = mParams.mWidth;
    const uint32_t height = mParams.mHeight;
    std::vector<int32_t> grid(static_cast<size_t>(width) * height, -1);
    auto cell = [&grid, width](uint32_t x, uint32_t y) -> int32_t&
    { return grid[static_cast<size_t>(y) * width + x]; };

    // All base cells are filled before any blend, because a blend also reads the base cells to its
    // right and below.
    for (uint32_t y = 0; y < height; y += 2)
        for (uint32_t x = 0; x < width; x += 2)
            cell(x, y) = static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(set.mTiles.size())));

    std::vector<std::string> names = set.mTiles;
    std::map<std::string, int32_t> made;
    bool folderReady = false;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            if (x % 2 == 0 && y % 2 == 0)
                continue;
            // The base neighbours; one beyond the last column or row is
            // replaced by the one on the other side.
            const uint32_t left = x % 2 ? x - 1 : x;
            // An even coordinate uses itself for both sides, so cell (3,2) blends only (2,2) and
            // (4,2), while (3,3) blends four cells. In a map 6 wide, x = 5 has no column 6 and
            // takes column 4 twice.
            const uint32_t right = x % 2 ? (x + 1 < width ? x + 1 : x - 1) : x;
            const uint32_t top = y % 2 ? y - 1 : y;
            const uint32_t bottom = y % 2 ? (y + 1 < height ? y + 1 : y - 1) : y;
            const std::string& topLeft = names[static_cast<size_t>(cell(left, top))];
            const std::string& topRight = names[static_cast<size_t>(cell(right, top))];
            const std::string& bottomLeft = names[static_cast<size_t>(cell(left, bottom))];
            const std::string& bottomRight = names[static_cast<size_t>(cell(right, bottom))];

            // Drawn for every blended cell, even if its picture exists already, because the mask
            // is part of the file name. Without masks the -1 appears in the name as 4294967295.
            const int mask = mTileMasks.empty()
                                 ? -1
                                 : static_cast<int>(RandomBelow(static_cast<uint32_t>(mTileMasks.size())));
            if (!folderReady)
            {
                std::error_code ec;
                std::filesystem::create_directories(kGeneratedTilesFolder, ec);
                folderReady = true;
            }
            const std::string path =
                std::string(kGeneratedTilesFolder) + "/" +
                std::to_string(SuperFastHash64(topLeft + topRight + bottomLeft + bottomRight)) + "_" +
                std::to_string(static_cast<uint32_t>(mask)) + ".png";
            // The same four tiles in the same order with the same mask share one picture and one
            // tile type in this map.
            const auto known = made.find(path);
            if (known != made.end())
            {
                cell(x, y) = known->second;
                continue;
            }
            // Copies: the list grows below.
            const std::string tl = topLeft, tr = topRight, bl = bottomLeft, br = bottomRight;
            if (!GenerateIntermediateTile(path, tl, tr, bl, br, mask))
            {
                Diagnostics::Printf(
                    "Error: generating intermediate tile from files:\n- %s\n- %s\n- %s\n- %s\nfailed!\n",
                    tl.c_str(), tr.c_str(), bl.c_str(), br.c_str());
                return false;
            }
            const int32_t index = static_cast<int32_t>(names.size());
            names.push_back(path);
            made[path] = index;
            cell(x, y) = index;
        }

    // Declares every name, including base tiles that no cell drew. The position in the list is the
    // index that the grid refers to, so the order must not change after the cells are set.
    for (size_t i = 0; i < names.size(); ++i)
        mOutput << "\t<tiletype code=\"" << TileCode(static_cast<uint32_t>(i)) << "\" image=\"" << names[i]
                << "\"/>\n";
    mOutput << "\t<tiles>\n";
    for (uint32_t y = 0; y < height; ++y)
    {
        mOutput << "\t";
        for (uint32_t x = 0; x < width; ++x)
            mOutput << TileCode(static_cast<uint32_t>(cell(x, y))) << ' ';
        mOutput << "\n";
    }
    mOutput << "\t</tiles>\n";
    return true;
}

// Loads a picture once per run. A failed load is kept as an empty image, so it returns null again
// without another read. GenerateIntermediateTile holds several of these pointers while it asks for
// more, so the container must not move its elements when it grows, nor be cleared in between.
const sf::Image* CRandomMapGenerator::SourceImage(const std::string& file)
{
    const auto found = mImages.find(file);
    if (found != mImages.end())
        return found->second.getSize().x ? &found->second : nullptr;
    sf::Image& image = mImages[file];
    const System::IO::FileData data = System::IO::VFSReader::GetSingleton()->ReadFile(file);
    if (!data || !image.loadFromMemory(data.data.get(), data.length))
        image = sf::Image();
    return image.getSize().x ? &image : nullptr;
}

// Makes the picture at the path unless a file is already there; such a file is taken as it is,
// found by name alone, so pictures from earlier runs are reused.
bool CRandomMapGenerator::GenerateIntermediateTile(const std::string& path, const std::string& topLeft,
                                                   const std::string& topRight, const std::string& bottomLeft,
                                                   const std::string& bottomRight, int maskIndex)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return true;
    // Blends must come from source tiles only. PlaceTiles keeps to this by reading just the even
    // cells, and a set that lists a tile from the generated folder is refused here.
    const std::string names[4] = {topLeft, topRight, bottomLeft, bottomRight};
    for (const std::string& name : names)
        if (name.find(kGeneratedTilesFolder) != std::string::npos)
        {
            Diagnostics::Printf("CRandomMapGenerator::GenerateIntermediateTile: OMG FATAL ERROR (trying to "
                                "generate from generated)!\n");
            return false;
        }
    const sf::Image* sources[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        sources[i] = SourceImage(names[i]);
        if (!sources[i])
        {
            Diagnostics::Printf("ERROR: Tile image not loaded: %s\n", names[i].c_str());
            return false;
        }
    }
    std::string cause;
    // Four equal tiles need no blending: the source is saved at its own size and the mask has no
    // effect.
    if (topLeft == topRight && topLeft == bottomLeft && topLeft == bottomRight)
    {
        if (AtomicSaveImage(*sources[0], path, cause))
            return true;
        Diagnostics::Printf("CRandomMapGenerator::GenerateIntermediateTile: %s\n", cause.c_str());
        return false;
    }

    // Stays null without a mask or when its picture cannot be loaded; the blend then falls back to
    // plain weights.
    const sf::Image* mask = nullptr;
    if (maskIndex >= 0 && static_cast<size_t>(maskIndex) < mTileMasks.size())
        mask = SourceImage(mTileMasks[static_cast<size_t>(maskIndex)]);

    const unsigned size = kTransitionSize;
    sf::Image result;
    result.create(size, size, sf::Color::Black);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
        {
            float weights[4];
            if (mask && x < mask->getSize().x && y < mask->getSize().y)
            {
                const sf::Color m = mask->getPixel(x, y);
                // The mask's red, green and blue weigh the top left, top right and bottom left
                // tiles, and its missing alpha the bottom right. Red 255, green 0, blue 0 and
                // alpha 204 give e = 0.2 and the weights 0.8, 0, 0 and 0.2. The clamp keeps the
                // weights from going negative, which the unsigned sums below could not take.
                const float e = 1.0f - m.a / 255.0f;
                weights[0] = Clamp01(m.r / 255.0f - e);
                weights[1] = Clamp01(m.g / 255.0f - e);
                weights[2] = Clamp01(m.b / 255.0f - e);
                weights[3] = e;
            }
            else
            {
                // Bilinear weights, which add up to 1: the first pixel is all top left, and the
                // middle takes a quarter of each tile. This also covers pixels beyond a mask
                // smaller than the result.
                const float u = static_cast<float>(x) / size;
                const float v = static_cast<float>(y) / size;
                weights[0] = (1 - u) * (1 - v);
                weights[1] = u * (1 - v);
                weights[2] = (1 - u) * v;
                weights[3] = u * v;
            }
            unsigned sum[3] = {};
            for (int i = 0; i < 4; ++i)
            {
                const sf::Vector2u sourceSize = sources[i]->getSize();
                // Scales the source to the result's size by picking one pixel: from a source twice
                // as wide, column x reads column 2x. Multiplying before dividing keeps the
                // precision.
                const sf::Color c = sources[i]->getPixel(sourceSize.x * x / size, sourceSize.y * y / size);
                sum[0] += static_cast<unsigned>(c.r * weights[i]);
                sum[1] += static_cast<unsigned>(c.g * weights[i]);
                sum[2] += static_cast<unsigned>(c.b * weights[i]);
            }
            // Mask weights can add up to more than 1, as an opaque white pixel gives 1, 1, 1 and
            // 0, so the sums are capped before they are narrowed to 8 bits.
            result.setPixel(x, y,
                            sf::Color(static_cast<sf::Uint8>(std::min(sum[0], 255u)),
                                      static_cast<sf::Uint8>(std::min(sum[1], 255u)),
                                      static_cast<sf::Uint8>(std::min(sum[2], 255u)), 255));
        }
    if (AtomicSaveImage(result, path, cause))
        return true;
    Diagnostics::Printf("CRandomMapGenerator::GenerateIntermediateTile: %s\n", cause.c_str());
    return false;
}

bool CRandomMapGenerator::PlaceWalls()
{
    mOutput << "\t<objtype code=\"iw\" file=\"data/physicals/invisible-wall.xml\" />\n";
    // Only rock with floor on one of its four sides gets a wall; rock deeper inside gets none,
    // which keeps the object count down. The added half puts the wall in the middle of its cell,
    // so cell (3,4) gives 3.5 and 4.5.
    for (uint32_t y = 0; y < mParams.mHeight; ++y)
        for (uint32_t x = 0; x < mParams.mWidth; ++x)
            if (GetCell(x, y) == 0 && NextToFloor(x, y))
                mOutput << "\t<obj code=\"iw\" x=\"" << x + 0.5f << "\" y=\"" << y + 0.5f << "\" />\n";
    return true;
}

// Puts one random doodah on every rock cell and leaves the floor free. LoadPartSets keeps no set
// without doodahs, so the random pick has something to choose from.
bool CRandomMapGenerator::PlaceDoodahs()
{
    const auto found = mPartSets.find(mParams.mSetName);
    if (found == mPartSets.end())
    {
        Diagnostics::Printf("CRandomMapGenerator::PlaceDoodahs: map set \"%s\" does not exist!\n",
                            mParams.mSetName.c_str());
        return false;
    }
    const std::vector<DoodahPart>& doodahs = found->second.mDoodahs;
    for (uint32_t y = 0; y < mParams.mHeight; ++y)
        for (uint32_t x = 0; x < mParams.mWidth; ++x)
        {
            if (GetCell(x, y) != 0)
                continue;
            const DoodahPart& doodah = doodahs[RandomBelow(static_cast<uint32_t>(doodahs.size()))];
            // A draw of 0 gives an offset of 0.25 and one of 32767 gives 0.75, around the middle
            // of the cell. These draws are separate statements, so their order is fixed; changing
            // it would change the map that a given random sequence produces.
            const float dx = (EngineRand() / 32767.0f + 0.5f) * 0.5f;
            const float dy = (EngineRand() / 32767.0f + 0.5f) * 0.5f;
            // Runs from 1.1 for a draw of 0 to about 1.43 for 32767. Beside floor it is held to
            // 1.1, so that the sprite reaches less far over the open cells.
            float scale = (EngineRand() / 32767.0f + 3.3f) / 3.0f;
            const int rotation = EngineRand() % 360;
            if (NextToFloor(x, y))
                scale = std::min(scale, 1.1f);
            mOutput << "\t<sprite file=\"" << doodah.mFile << "\" x=\"" << x + dx << "\" y=\"" << y + dy
                    << "\" scale=\"" << scale << "\" rot=\"" << rotation << "\" z=\""
                    << (doodah.mForeground ? "foreground" : "background") << "\" />\n";
        }
    return true;
}
