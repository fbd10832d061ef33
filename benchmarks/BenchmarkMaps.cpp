/*
 * Generates the large benchmark maps, measures the least work of reading one, and reports the
 * process's memory. BuildText draws everything from one generator with a fixed seed, so the order
 * of the draws decides the bytes. WalkFloor parses and stamps a file, then walks its tree with
 * WalkElement. The memory functions take their figures from the allocator and from the proc file
 * system, so they need Linux and glibc.
 */
#include "BenchmarkMaps.h"

#include "Utils/FileStamp.h"
#include "Utils/XmlDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sstream>

namespace BenchmarkMaps
{
namespace
{
// A small deterministic generator, so every run measures the same map.
class Lcg
{
public:
    uint32_t Next()
    {
        mState = mState * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped, leaving values of 24 bits.
        return mState >> 8;
    }
    // A position in tiles with two decimals, inside the map.
    float Coordinate() { return static_cast<float>(Next() % (kSide * 100)) / 100.0f; }

private:
    uint32_t mState = 12345u;
};

struct TileType
{
    const char* code;
    const char* image;
    int index;
};

// The last two types share one image and differ only in their index. BuildText writes the index
// only when it isn't 0.
const TileType kTileTypes[] = {
    {"aa", "data/maps/themes/test/rgrass.png", 0},  {"ba", "data/maps/themes/test/dirt.png", 0},
    {"ca", "data/maps/themes/test/stone.png", 0},   {"da", "data/maps/themes/test/water.png", 0},
    {"ea", "data/maps/themes/test/tileset.png", 0}, {"fa", "data/maps/themes/test/tileset.png", 2},
};
const char* const kDoodahs[] = {"bush", "flower", "rock", "tree"};

// Adds up the lengths of names, attribute values and tile codes, so that each of them has to be
// visited. It calls itself for child elements and passes over text nodes.
size_t WalkElement(const xml_node* node)
{
    size_t sum = node->name_size();
    for (const xml_attribute* a = node->first_attribute(); a; a = a->next_attribute())
        sum += a->name_size() + a->value_size();
    if (std::strcmp(node->name(), "tiles") == 0)
    {
        // Splitting the codes: one token per tile.
        const char* text = node->value();
        while (*text)
        {
            while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
                ++text;
            // Blanks after the last code end the text here, without counting an empty token.
            if (!*text)
                break;
            const char* start = text;
            while (*text && *text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
                ++text;
            sum += static_cast<size_t>(text - start);
        }
    }
    for (const xml_node* child = node->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            sum += WalkElement(child);
    return sum;
}
} // namespace

// Both maps have the same tiles, but the objects draw from the generator before the regions and
// sprites do, so those differ between the two. An added or removed draw changes everything after
// it. Coordinates run from 0.00 to 511.99.
std::string BuildText(bool withObjects)
{
    Lcg random;
    std::ostringstream out;
    out << "<map>\n\t<version>3</version>\n\t<width>" << kSide << "</width>\n\t<height>" << kSide
        << "</height>\n";
    for (const TileType& type : kTileTypes)
    {
        out << "\t<tiletype code=\"" << type.code << "\" image=\"" << type.image << "\"";
        if (type.index != 0)
            out << " index=\"" << type.index << "\"";
        out << "/>\n";
    }
    out << "\t<tiles>";
    for (int i = 0; i < kSide * kSide; ++i)
    {
        if (i % kSide == 0)
            out << "\n\t\t";
        out << kTileTypes[random.Next() % std::size(kTileTypes)].code << ' ';
    }
    out << "\n\t</tiles>\n";
    if (withObjects)
    {
        out << "\t<objtype code=\"aa\" file=\"data/physicals/walls/wall.xml\"/>\n";
        out << "\t<objtype code=\"ba\" file=\"data/physicals/invisible-wall.xml\"/>\n";
        for (int i = 0; i < kObjects; ++i)
        {
            out << "\t<obj code=\"" << (i % 10 == 0 ? "ba" : "aa") << "\" x=\"" << random.Coordinate()
                << "\" y=\"" << random.Coordinate() << "\"";
            // Only every fourth object takes this extra draw.
            if (i % 4 == 0)
                out << " rot=\"" << (random.Next() % 360) << "\"";
            out << "/>\n";
        }
    }
    for (int i = 0; i < kRegions; ++i)
        out << "\t<region name=\"region" << i << "\" x=\"" << random.Coordinate() << "\" y=\""
            << random.Coordinate() << "\" rot=\"" << (random.Next() % 4) * 90
            << "\" scale=\"2\">\n\t</region>\n";
    for (int i = 0; i < kSprites; ++i)
    {
        // Scales run from 0.5 to 1.49.
        const float scale = 0.5f + static_cast<float>(random.Next() % 100) / 100.0f;
        out << "\t<sprite file=\"data/maps/doodahs/" << kDoodahs[random.Next() % std::size(kDoodahs)]
            << ".png\" x=\"" << random.Coordinate() << "\" y=\"" << random.Coordinate() << "\" z=\""
            << (i % 3 == 0 ? "foreground" : "background") << "\" scale=\"" << scale << "\" rot=\""
            << (random.Next() % 360) << "\"/>\n";
    }
    out << "</map>";
    return out.str();
}

size_t WalkFloor(const std::string& path)
{
    // As Map::CMap::LoadFromXml reads it.
    const XmlDocument document(path, "map");
    const xml_node* root = document.GetRoot();
    if (!root)
        return 0;
    const FileStamp stamp = StampOfBytes(document.GetText().data(), document.GetText().size());
    return WalkElement(root) + static_cast<size_t>(stamp.hash);
}

// Sorts its own copy. The samples 3, 1, 2 give 2, the samples 1, 2, 3, 4 give 2.5, and no samples
// give 0.
double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) * 0.5;
}
} // namespace BenchmarkMaps

namespace ProcessMemory
{
namespace
{
// A "Vm...:" line of /proc/self/status, in bytes.
size_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    // The number starts after the name and its colon, and stoull skips the blanks before it and
    // stops at the unit. A line with VmRSS: 2048 kB gives 2048 * 1024 = 2097152. A field that
    // isn't found gives 0.
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return static_cast<size_t>(std::stoull(line.substr(length + 1))) * 1024;
    return 0;
}
} // namespace

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped on their own and aren't part of the first figure, so both are added.
    return info.uordblks + info.hblkhd;
}

size_t Resident()
{
    return StatusBytes("VmRSS");
}

size_t PeakResident()
{
    return StatusBytes("VmHWM");
}

void ResetPeak()
{
    // Writing 5 sets the peak back to the current resident set.
    std::ofstream("/proc/self/clear_refs") << "5";
}
} // namespace ProcessMemory
