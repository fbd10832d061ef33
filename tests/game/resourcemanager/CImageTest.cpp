/*
 * Checks how an image finds its atlas, how GetRect turns an index into a pixel rectangle and when
 * it warns, and how images are loaded and unloaded through the resource manager. Some tests use
 * the installed fixture images, others write copies into a temporary folder or an archive to
 * control what lies beside them. Warnings have a memory: an image warns once, and the longer
 * explanation comes once per process. The tests that expect the explanation therefore need a state
 * in which no such warning has been given yet.
 */
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/VFSReader.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace System::Resource;
using testing::HasSubstr;

namespace
{
const char* const kSheet = "data/maps/themes/test/tileset.png";
const char* const kPlain = "data/GUI/cur-0.png";
const char* const kExplanation =
    "The whole image will be displayed instead(This warning is displayed only once per image file";

TEST(CImageTest, AnImageGetsTheAtlasBesideIt)
{
    FixtureData::InstallGame();
    CImage* sheet = CResourceManager::GetSingleton()->GetImage(kSheet);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTexture().getSize(), sf::Vector2u(128, 128));
    ASSERT_NE(sheet->GetAtlas(), nullptr);
    // The link runs both ways: the atlas points back to the image that uses it.
    EXPECT_EQ(sheet->GetAtlas()->mImage, sheet);
    EXPECT_EQ(sheet->GetAtlas(),
              CResourceManager::GetSingleton()->GetImageAtlas("data/maps/themes/test/tileset.atlas"));

    RecordedDiagnostics diagnostics;
    // -1 asks for the whole image and is not an error, so it gives no warning.
    EXPECT_EQ(sheet->GetRect(-1), (ImageRect{0, 0, 128, 128}));
    EXPECT_EQ(sheet->GetRect(0), (ImageRect{0, 0, 64, 64}));
    // Right and bottom are exclusive edges: the last 64 by 64 cell of the 128 by 128 sheet ends at
    // 128, not 127.
    EXPECT_EQ(sheet->GetRect(3), (ImageRect{64, 64, 128, 128}));
    EXPECT_EQ(diagnostics.Take(), "");

    // Four rectangles have indices 0 to 3, so 4 is the first one out of range.
    EXPECT_EQ(sheet->GetRect(4), (ImageRect{0, 0, 128, 128}));
    EXPECT_EQ(diagnostics.Take(), std::string("CImage::GetRect: WARNING: requested rect 4 for image ") +
                                      kSheet + ", but the atlas contains only 4 rects.\n" + kExplanation +
                                      "\n");
    EXPECT_EQ(sheet->GetRect(6), (ImageRect{0, 0, 128, 128}));
    EXPECT_EQ(diagnostics.Text(), "") << "one warning per image";
}

TEST(CImageTest, WithoutAnAtlasIndexZeroIsTheWholeImageSilently)
{
    FixtureData::InstallGame();
    CImage* plain = CResourceManager::GetSingleton()->GetImage(kPlain);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetAtlas(), nullptr);
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(plain->GetRect(0), (ImageRect{0, 0, 32, 32}));
    // Index 2 passes silently here too, whereas index 3 on the next image warns.
    EXPECT_EQ(plain->GetRect(2), (ImageRect{0, 0, 32, 32}));
    EXPECT_EQ(diagnostics.Take(), "");

    CImage* other = CResourceManager::GetSingleton()->GetImage("data/GUI/console.png");
    ASSERT_NE(other, nullptr);
    // Drops whatever loading the image may have printed, so that the comparison below sees only
    // GetRect's output.
    diagnostics.Take();
    other->GetRect(3);
    // The repeated call must add nothing: the expected text holds the warning once.
    other->GetRect(3);
    EXPECT_EQ(diagnostics.Take(), std::string("CImage::GetRect: WARNING: requested rect 3 for image "
                                              "data/GUI/console.png, but no atlas was specified.\n") +
                                      kExplanation + "\n");

    // The explanation comes with the first warning of the process only.
    diagnostics.Take();
    CResourceManager::GetSingleton()->GetImage(kSheet)->GetRect(9);
    EXPECT_THAT(diagnostics.Text(), testing::Not(HasSubstr(kExplanation)));
}

TEST(CImageTest, ANameWithoutADotHasNoAtlas)
{
    FixtureData::InstallGame();
    TempFolder folder;
    const std::string png = ReadWholeFile(kSheet);
    const std::string path = folder.Write("sheet", png);
    // The atlas does lie beside the image, so a null atlas below shows that a name without an
    // extension is not matched with it.
    folder.Write("sheet.atlas", "0 0 1 1\n");
    CImage* image = CResourceManager::GetSingleton()->GetImage(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetAtlas(), nullptr);
}

// A broken line in the middle of an atlas: the cells before and after it are
// the ones their lines give, and its own cell shows the whole image.
TEST(CImageTest, ABrokenAtlasLineKeepsItsCellAndMovesNoOther)
{
    FixtureData::InstallGame();
    TempFolder folder;
    const std::string path = folder.Write("sheet.png", ReadWholeFile(kSheet));
    // The comment takes no index, so the short third line is cell 1, between two good ones.
    folder.Write("sheet.atlas", "0 0 64 64\n"
                                "# the second cell\n"
                                "64 0 64\n"
                                "0 64 64 64\n"
                                "64 64 64 64\n");
    RecordedDiagnostics diagnostics;
    CImage* sheet = CResourceManager::GetSingleton()->GetImage(path);
    ASSERT_NE(sheet, nullptr);
    EXPECT_THAT(diagnostics.Take(), HasSubstr("line 3: expected x y width height"));
    const std::vector<ImageRect> cells = {
        {0, 0, 64, 64}, {0, 0, 128, 128}, {0, 64, 64, 128}, {64, 64, 128, 128}};
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(sheet->GetRect(static_cast<int>(i)), cells[i]) << i;
    // The cell of the broken line is the whole image without a warning of
    // its own; beyond the last line is as ever.
    EXPECT_EQ(diagnostics.Take(), "");
    // The broken line still counts as a rectangle, which is why the valid indices end at 3.
    EXPECT_EQ(sheet->GetRect(4), (ImageRect{0, 0, 128, 128}));
    EXPECT_THAT(diagnostics.Take(), HasSubstr("the atlas contains only 4 rects"));
}

TEST(CImageTest, ImagesAreReadFromTheArchiveAndBrokenOnesFail)
{
    FixtureData::InstallGame();
    TempFolder folder;
    System::IO::VFSReader* vfs = System::IO::VFSReader::GetSingleton();
    const std::string png = ReadWholeFile(kPlain);
    vfs->AddFile("packed/cursor.png", png.data(), png.size());
    // 9 is the length of the text without its terminating zero.
    vfs->AddFile("packed/broken.png", "not a png", 9);
    const std::string archive = folder / "images.vfs";
    ASSERT_TRUE(vfs->Save(archive));
    // Clearing after the save and then opening the archive makes the loads below read from the
    // saved file instead of the entries added above.
    vfs->Clear();
    ASSERT_TRUE(vfs->Open(archive));

    CImage* packed = CResourceManager::GetSingleton()->GetImage("packed/cursor.png");
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->GetTexture().getSize(), sf::Vector2u(32, 32));

    RecordedDiagnostics diagnostics;
    EXPECT_EQ(CResourceManager::GetSingleton()->GetImage("packed/broken.png"), nullptr);
    // The failed load leaves nothing behind under the name's id.
    EXPECT_EQ(CResourceManager::GetSingleton()->GetResource(SuperFastHash64("packed/broken.png")), nullptr);
    EXPECT_THAT(diagnostics.Text(), HasSubstr("Failed to load image"));

    ParamMap noName;
    EXPECT_EQ(CResourceManager::GetSingleton()->LoadImageFromParams(noName), 0u);
}

TEST(CImageTest, UnloadingAnAtlasInUseKeepsItForItsImage)
{
    FixtureData::InstallGame();
    CResourceManager* manager = CResourceManager::GetSingleton();
    CImage* sheet = manager->GetImage(kSheet);
    ASSERT_NE(sheet, nullptr);
    CImageAtlas* atlas = sheet->GetAtlas();
    // Unloading takes the atlas from the manager, but the image still holds it, so the pointer
    // stays valid and GetRect goes on working.
    manager->UnloadResource("data/maps/themes/test/tileset.atlas");
    EXPECT_EQ(sheet->GetAtlas(), atlas);
    EXPECT_EQ(sheet->GetRect(1), (ImageRect{64, 0, 128, 64}));
    // The image goes; with it its hold on the atlas.
    manager->UnloadResource(kSheet);
    CImage* again = manager->GetImage(kSheet);
    ASSERT_NE(again, nullptr);
    // The newly loaded image has found its atlas again: without one, index 1 would not give the
    // top right cell.
    EXPECT_EQ(again->GetRect(1), (ImageRect{64, 0, 128, 64}));
}
} // namespace

namespace
{
TEST(CImageTest, AnAtlasCellDrawsThatCellOfTheTexture)
{
    FixtureData::InstallGame();
    CImage* sheet = CResourceManager::GetSingleton()->GetImage(kSheet);
    ASSERT_NE(sheet, nullptr);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 64));
    const ImageRect cell = sheet->GetRect(2); // the grey stone tile
    // ImageRect stores edges while sf::IntRect takes a size, hence the subtractions: {64, 0, 128,
    // 64} would become left 64, top 0, width 64, height 64.
    sf::Sprite sprite(sheet->GetTexture(),
                      sf::IntRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top));
    target.clear(sf::Color::Black);
    target.draw(sprite);
    // The texture holds the finished drawing only after display, so this must come before the
    // copy.
    target.display();
    const sf::Image pixels = target.getTexture().copyToImage();
    // Steps of 9 visit 0, 9 and so on up to 63, so both outer edges are sampled and a strip from a
    // neighbouring cell would be noticed. The tolerance accepts red from 106 to 134 and blue from
    // 114 to 142.
    for (unsigned y = 0; y < 64; y += 9)
        for (unsigned x = 0; x < 64; x += 9)
        {
            const sf::Color c = pixels.getPixel(x, y);
            EXPECT_NEAR(c.r, 120, 14) << x << "," << y;
            EXPECT_NEAR(c.b, 128, 14) << x << "," << y;
        }
}
} // namespace
