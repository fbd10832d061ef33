#ifndef CRANDOMMAPGENERATOR_H
#define CRANDOMMAPGENERATOR_H

#include "Utils/CSingleton.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The parameters of one random map. Only the set, the size and the obstacles
// take part in the generation; the others are kept with the generator.
struct MapGenParams
{
    std::string mSetName;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    float mObstaclesPercent = 0.0f;
    int32_t mLairsCount = 0;
    int32_t mMonstersCount = 0;
    int32_t mItemsCount = 0;
    int32_t mMaxLivingMonsters = 0;
    int32_t mMaxMonsters = 0;
    int32_t mMapLevel = 0;
};

// Writes a new map file from a named set of parts of "data/generator.xml":
// a cave of tunnels dug between fifty anchors, tiles of the set blended
// through transition images generated under "data/maps/generated_tiles/",
// invisible walls along the tunnels and decorations on the rock. Every random
// number comes from the engine's generator, so a seed gives one map.
class CRandomMapGenerator : public CSingleton<CRandomMapGenerator>
{
    friend class CSingleton<CRandomMapGenerator>;

public:
    struct DoodahPart
    {
        std::string mFile;
        bool mForeground = false;
    };
    struct PartSet
    {
        std::vector<std::string> mTiles;
        std::vector<DoodahPart> mDoodahs;
    };
    struct LeveledPart
    {
        std::string mFile;
        int32_t mLevel = 0;
    };

    static constexpr const char* kPartsFile = "data/generator.xml";
    static constexpr const char* kGeneratedTilesFolder = "data/maps/generated_tiles";
    static constexpr int kAnchorCount = 50;
    // Tunnels join the same fifty anchors again and again: after this many
    // segments more of them cannot cover what is left, and the map fails.
    static constexpr unsigned kMaxSegments = 50000;
    static constexpr unsigned kTransitionSize = 64;

    bool LoadPartSets(const std::string& fileName);
    // Builds the map and writes it through "<file>.tmp"; false, with one
    // line, and no file written when any step fails.
    bool GenerateRandomMap(const MapGenParams& params, const std::string& fileName);

    // The tile code of the name with index k: letters 'a' to 'y', least
    // significant first ("a" ... "y", "ab", "bb").
    static std::string TileCode(uint32_t index);

    const std::map<std::string, PartSet>& GetPartSets() const { return mPartSets; }
    const std::vector<std::string>& GetTileMasks() const { return mTileMasks; }
    // The rock grid of the last map: 0 rock, 1 floor, column by column.
    int GetCell(uint32_t x, uint32_t y) const { return mRock[x * mParams.mHeight + y]; }
    const MapGenParams& GetParams() const { return mParams; }

    bool DigTunnels();
    bool PlaceTiles();
    bool PlaceWalls();
    bool PlaceDoodahs();
    bool GenerateIntermediateTile(const std::string& path, const std::string& topLeft,
                                  const std::string& topRight, const std::string& bottomLeft,
                                  const std::string& bottomRight, int maskIndex);

private:
    CRandomMapGenerator();
    ~CRandomMapGenerator() override;

    bool IsFloor(long long x, long long y) const;
    bool NextToFloor(uint32_t x, uint32_t y) const;
    // The image of that file, read once per map; null when it cannot be read.
    const sf::Image* SourceImage(const std::string& file);

    std::map<std::string, PartSet> mPartSets;
    std::vector<LeveledPart> mLairs;
    std::vector<LeveledPart> mMonsters;
    std::vector<LeveledPart> mItems;
    std::vector<std::string> mTileMasks;
    std::vector<int32_t> mRock;
    int32_t mCellCount = 0;
    MapGenParams mParams;
    std::ostringstream mOutput;
    std::map<std::string, sf::Image> mImages;
};

#endif
