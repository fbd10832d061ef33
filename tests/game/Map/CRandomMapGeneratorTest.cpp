/*
 * Runs the random map generator in a temporary working folder and checks the map text, the
 * transition tile images, the messages and the refusals that come out of it. The fixture copies
 * the data in, seeds the shared random source and fetches the generator; a test then calls
 * Generate with a set, a size and a rock percentage and reads the written map back as text.
 * Generator and random source are singletons, so a run depends on the seed and on how many numbers
 * were drawn before it. The later tests replay those draws to predict a whole file, and pass
 * generated maps through the map reader.
 */
#include "Map/CRandomMapGenerator.h"

#include "CRand.h"
#include "Map/CMap.h"
#include "Utils/Hash.h"
#include "Utils/Random.h"
#include "support/FixtureData.h"
#include "support/MapTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The generator's data folder copied into a fresh working folder: the part
// sets, tile and doodah images, a mask and the invisible wall's template.
class CRandomMapGeneratorTest : public testing::Test
{
protected:
    CRandomMapGeneratorTest() : mWorkingDir(mFolder.Path())
    {
        MapTest::Start();
        fs::copy(FixtureData::Path("generator/data"), mFolder / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // ASmallMapHasItsExactText seeds with 7 again to replay the draws, so the two values must
        // stay equal.
        CRand::GetSingleton()->Seed(7);
        mGenerator = CRandomMapGenerator::GetSingleton();
    }

    bool Generate(const std::string& set, uint32_t width, uint32_t height, float obstacles,
                  const std::string& file = "out.xml")
    {
        MapGenParams params;
        params.mSetName = set;
        params.mWidth = width;
        params.mHeight = height;
        params.mObstaclesPercent = obstacles;
        return mGenerator->GenerateRandomMap(params, file);
    }

    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // The error code overload turns a missing folder into an empty list instead of an exception.
    // Directory order is unspecified, so callers compare the size or a list of one name.
    static std::vector<std::string> GeneratedFiles()
    {
        std::vector<std::string> files;
        std::error_code ec;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(CRandomMapGenerator::kGeneratedTilesFolder, ec))
            files.push_back(entry.path().filename().string());
        return files;
    }

    // Declaration order matters: the folder must exist before mWorkingDir takes its path, and
    // reverse destruction ends mWorkingDir before the folder. mDiagnostics is also built before
    // the constructor body runs, so messages from the set-up are recorded.
    TempFolder mFolder;
    ScopedWorkingDir mWorkingDir;
    RecordedDiagnostics mDiagnostics;
    CRandomMapGenerator* mGenerator = nullptr;
};
} // namespace

TEST_F(CRandomMapGeneratorTest, ReadsThePartSetsAndLeavesOutBrokenAndRepeatedOnes)
{
    const auto& sets = mGenerator->GetPartSets();
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets.at("two").mTiles, (std::vector<std::string>{"data/tiles/red.png", "data/tiles/blue.png"}));
    ASSERT_EQ(sets.at("two").mDoodahs.size(), 2u);
    EXPECT_FALSE(sets.at("two").mDoodahs[0].mForeground);
    EXPECT_TRUE(sets.at("two").mDoodahs[1].mForeground);
    EXPECT_EQ(sets.count("no-doodahs"), 0u);
    EXPECT_EQ(mGenerator->GetTileMasks(), std::vector<std::string>{"data/masks/all-bottom-right.png"});
    const std::string text = mDiagnostics.Text();
    EXPECT_NE(text.find("CRandomMapGenerator::LoadPartSets: set two already loaded, omitting...\n"),
              std::string::npos);
    EXPECT_NE(
        text.find(
            "CRandomMapGenerator::LoadPartSets: set no-doodahs doesn't contain any doodahs, omitting...\n"),
        std::string::npos);
}

TEST_F(CRandomMapGeneratorTest, AnotherRootTypeIsRefused)
{
    mFolder.Write("other.xml", "<root type=\"map\"/>");
    EXPECT_FALSE(mGenerator->LoadPartSets("other.xml"));
    EXPECT_NE(mDiagnostics.Text().find(
                  "CRandomMapGenerator::LoadPartSets: invalid XML type \"map\", \"map-gen\" expected"),
              std::string::npos);
}

// Codes are numbers in base 25 with the lowest digit first, a to y standing for 0 to 24; z is not
// used. 24 gives "y", 25 is 0 + 1 * 25 and gives "ab", and 29 is 4 + 1 * 25 and gives "eb".
TEST(CRandomMapGeneratorCodes, ThirtyNamesGetTheirLetterCodes)
{
    std::vector<std::string> codes;
    for (uint32_t i = 0; i < 30; ++i)
        codes.push_back(CRandomMapGenerator::TileCode(i));
    const std::vector<std::string> expected = {"a", "b", "c", "d", "e", "f",  "g",  "h",  "i",  "j",
                                               "k", "l", "m", "n", "o", "p",  "q",  "r",  "s",  "t",
                                               "u", "v", "w", "x", "y", "ab", "bb", "cb", "db", "eb"};
    EXPECT_EQ(codes, expected);
}

TEST_F(CRandomMapGeneratorTest, AOneByOneMapHasOneBaseTileAndNoTransition)
{
    ASSERT_TRUE(Generate("two", 1, 1, 100.0f));
    const std::string text = mFolder.Read("out.xml");
    // Both base tiles of the set are declared, although the single cell uses one of them.
    EXPECT_EQ(Count(text, "<tiletype "), 2u);
    EXPECT_TRUE(GeneratedFiles().empty());
    // The base tile is drawn at random, so either letter is right.
    EXPECT_TRUE(std::regex_search(text, std::regex("\t<tiles>\n\t[ab] \n\t</tiles>\n")));
}

TEST_F(CRandomMapGeneratorTest, ATwoByTwoMapTakesMissingNeighboursFromTheOtherSide)
{
    ASSERT_TRUE(Generate("two", 2, 2, 100.0f));
    const std::string text = mFolder.Read("out.xml");
    // The three transition cells all look at the one base cell: one image.
    EXPECT_EQ(Count(text, "<tiletype "), 3u);
    // The set's two base tiles take a and b, so the first transition image gets c.
    EXPECT_TRUE(std::regex_search(text, std::regex("\t<tiles>\n\t[ab] c \n\tc c \n\t</tiles>\n")));
    EXPECT_EQ(GeneratedFiles().size(), 1u);
}

TEST_F(CRandomMapGeneratorTest, AOneTileSetMakesOneCopyOfTheTilePerMask)
{
    ASSERT_TRUE(Generate("one", 9, 7, 50.0f));
    const std::vector<std::string> files = GeneratedFiles();
    const std::string red = "data/tiles/red.png";
    // The name is the hash of the four neighbours' tile paths joined together, then a suffix for
    // the mask. With one tile in the set all four paths are equal, so every transition cell of the
    // 9 x 7 map shares this file.
    const std::string expected = std::to_string(SuperFastHash64(red + red + red + red)) + "_0.png";
    ASSERT_EQ(files, std::vector<std::string>{expected});
    sf::Image copy;
    sf::Image tile;
    ASSERT_TRUE(copy.loadFromFile(std::string(CRandomMapGenerator::kGeneratedTilesFolder) + "/" + expected));
    ASSERT_TRUE(tile.loadFromFile(red));
    ASSERT_EQ(copy.getSize(), tile.getSize());
    EXPECT_EQ(copy.getPixel(10, 10), tile.getPixel(10, 10));
}

TEST_F(CRandomMapGeneratorTest, ObstaclesAreClampedAndAFullRockMapHasNoWalls)
{
    struct Case
    {
        float obstacles;
        float clamped;
        size_t sprites;
    };
    // A full rock map has a doodah on every cell; no rock leaves none.
    const Case cases[] = {{100.0f, 100.0f, 12}, {150.0f, 100.0f, 12}, {-5.0f, 0.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.obstacles);
        // Without rock the tunnels must reach every cell, so that case uses a small 2 x 2 map; the
        // 1 x 300 test shows a shape where they fall short. The rock cases use 4 x 3, which gives
        // the 12 sprites.
        const uint32_t width = c.sprites ? 4 : 2;
        const uint32_t height = c.sprites ? 3 : 2;
        ASSERT_TRUE(Generate("two", width, height, c.obstacles));
        EXPECT_EQ(mGenerator->GetParams().mObstaclesPercent, c.clamped);
        const std::string text = mFolder.Read("out.xml");
        EXPECT_EQ(Count(text, "<sprite "), c.sprites);
        // Walls stand where rock meets floor, and these maps are all rock or all floor. The space
        // after "obj" keeps the objtype line out of the count.
        EXPECT_EQ(Count(text, "<obj "), 0u);
    }
}

TEST_F(CRandomMapGeneratorTest, TunnelsThatCannotCoverTheTargetFailWithoutAFile)
{
    // Fifty anchors in one column of 300 cells almost never reach both ends.
    EXPECT_FALSE(Generate("two", 1, 300, 0.0f));
    EXPECT_FALSE(mFolder.Exists("out.xml"));
    EXPECT_FALSE(mFolder.Exists("out.xml.tmp"));
    // Digging is bounded: it gives up with this message instead of looping until the target is
    // met.
    EXPECT_NE(mDiagnostics.Text().find("CRandomMapGenerator::DigTunnels: 50000 tunnels dug"),
              std::string::npos);
}

TEST_F(CRandomMapGeneratorTest, FailuresWriteNoFile)
{
    struct Case
    {
        const char* set;
        uint32_t width;
        const char* line;
    };
    // The cases stop at different stages: the size check, the lookup of the set and the loading of
    // a tile image. The height is 4 throughout, so a zero width alone is enough to be refused.
    const Case cases[] = {
        {"two", 0, "CRandomMapGenerator::GenerateRandomMap: invalid width and/or height: w=0 h=4\n"},
        {"nothing", 4, "CRandomMapGenerator::PlaceTiles: map set \"nothing\" does not exist!\n"},
        {"missing-image", 4, "ERROR: Tile image not loaded: data/tiles/none.png\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        mDiagnostics.Take();
        EXPECT_FALSE(Generate(c.set, c.width, 4, 30.0f));
        EXPECT_FALSE(mFolder.Exists("out.xml"));
        EXPECT_NE(mDiagnostics.Text().find(c.line), std::string::npos) << mDiagnostics.Text();
    }
}

TEST_F(CRandomMapGeneratorTest, ASmallMapHasItsExactText)
{
    ASSERT_TRUE(Generate("one", 2, 2, 100.0f));

    // The same draws again: fifty anchors, one base tile, three masks, then
    // five numbers per rock cell.
    CRand::GetSingleton()->Seed(7);
    // Each anchor takes two numbers, hence 100. The base tile and the three masks take one number
    // each even though there is a single candidate to pick from.
    for (int i = 0; i < 100 + 1 + 3; ++i)
        EngineRand();
    const std::string red = "data/tiles/red.png";
    std::ostringstream expected;
    expected << "<map>\n\t<version>3</version>\n\t<width>2</width>\n\t<height>2</height>\n"
             << "\t<tiletype code=\"a\" image=\"data/tiles/red.png\"/>\n"
             << "\t<tiletype code=\"b\" image=\"data/maps/generated_tiles/"
             << SuperFastHash64(red + red + red + red) << "_0.png\"/>\n"
             << "\t<tiles>\n\ta b \n\tb b \n\t</tiles>\n"
             << "\t<objtype code=\"iw\" file=\"data/physicals/invisible-wall.xml\" />\n";
    // Cells must be visited row by row, as the generator does, or the numbers would go to the
    // wrong sprites.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            // The first of the cell's five numbers does not show in the text, since the sprite is
            // the same rock throughout, but skipping it would shift the other four.
            EngineRand();
            // A draw of 0 puts the sprite 0.25 into its cell and a draw of 32767 puts it at 0.75,
            // so it stays clear of the cell's edges. The same two draws give scales of 1.1 and
            // about 1.43.
            const float dx = (EngineRand() / 32767.0f + 0.5f) * 0.5f;
            const float dy = (EngineRand() / 32767.0f + 0.5f) * 0.5f;
            const float scale = (EngineRand() / 32767.0f + 3.3f) / 3.0f;
            const int rotation = EngineRand() % 360;
            expected << "\t<sprite file=\"data/doodahs/rock.png\" x=\"" << x + dx << "\" y=\"" << y + dy
                     << "\" scale=\"" << scale << "\" rot=\"" << rotation << "\" z=\"background\" />\n";
        }
    expected << "</map>";
    EXPECT_EQ(mFolder.Read("out.xml"), expected.str());
}

TEST_F(CRandomMapGeneratorTest, GeneratedMapsLoadThroughTheMapReader)
{
    struct Case
    {
        const char* set;
        uint32_t width;
        uint32_t height;
        float obstacles;
    };
    const Case cases[] = {
        {"two", 1, 1, 100.0f}, {"two", 2, 2, 0.0f}, {"two", 16, 12, 40.0f}, {"one", 9, 5, 70.0f}};
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string file = "map" + std::to_string(n++) + ".xml";
        SCOPED_TRACE(file);
        ASSERT_TRUE(Generate(c.set, c.width, c.height, c.obstacles, file));
        Map::CMap* map = MapTest::Load(file);
        ASSERT_NE(map, nullptr) << mDiagnostics.Text();
        EXPECT_EQ(map->GetWidth(), static_cast<int>(c.width));
        EXPECT_EQ(map->GetHeight(), static_cast<int>(c.height));
        // Walls line every rock cell next to a tunnel.
        const std::string text = mFolder.Read(file);
        // The expected number comes from the generator's own cells, which still hold the run just
        // made; 1 is floor and 0 is rock.
        size_t walls = 0;
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
            {
                // Signed 64-bit coordinates let x - 1 be -1 at the left edge instead of wrapping
                // round. The bounds are tested first, so GetCell is not called for a cell off the
                // map.
                auto floor = [&](long long fx, long long fy)
                {
                    return fx >= 0 && fy >= 0 && fx < c.width && fy < c.height &&
                           mGenerator->GetCell(static_cast<uint32_t>(fx), static_cast<uint32_t>(fy)) == 1;
                };
                // A rock cell counts once however many floor cells it touches, and diagonal
                // contact does not count.
                if (mGenerator->GetCell(x, y) == 0 &&
                    (floor(x - 1LL, y) || floor(x + 1LL, y) || floor(x, y - 1LL) || floor(x, y + 1LL)))
                    ++walls;
            }
        EXPECT_EQ(Count(text, "<obj code=\"iw\""), walls);
    }
}
