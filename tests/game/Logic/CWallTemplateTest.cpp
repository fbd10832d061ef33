/*
 * Loads wall templates from XML through the resource manager and checks the walls they create:
 * size, colour, picture, layer and culling. The fixture writes solid-colour images and template
 * files to a temporary folder and puts the shared logic into its editor state, on which the layer
 * of a new wall depends. Tests then call CreatePhysical or SetupPreview and read the resulting
 * fields directly. The last test goes on to compare drawn pixels with the wall's image.
 */
#include "Logic/CWallTemplate.h"

#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWall.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/Random.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"
#include "support/GameWindow.h"
#include "support/LayerTestSupport.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <set>

using System::Resource::CResourceManager;

namespace
{
class CWallTemplateTest : public FixtureGameTest
{
protected:
    CWallTemplateTest()
    {
        red = TestImages::WriteSolid(folder, "red.png", 16, 16, sf::Color::Red);
        blue = TestImages::WriteSolid(folder, "blue.png", 16, 16, sf::Color::Blue);
        // Set before each test, since one test below switches this singleton to playing and the
        // layer checks for the editor need this state.
        CLogic::GetSingleton()->SetState(L"editor", L"set-logic-state");
        // The logic opens on its main menu; the editor's start-up hides it.
        CLogic::GetSingleton()->mMenuScreens.HideAll();
    }

    CWallTemplate* Load(const std::string& name, const std::string& text)
    {
        // The cast gives null when the result is of another template type, so callers assert on
        // the pointer before they read it.
        return dynamic_cast<CWallTemplate*>(
            CResourceManager::GetSingleton()->GetTemplate(folder.Write(name, text)));
    }

    TempFolder folder;
    std::string red;
    std::string blue;
};
} // namespace

TEST_F(CWallTemplateTest, AWallIsAnUnnamedBoxOfTheTemplatesSizeColourAndImage)
{
    CWallTemplate* walls = Load("wall.xml", "<root type=\"wall\">\n"
                                            "\t<image filename=\"" +
                                                red +
                                                "\"/>\n"
                                                "\t<color r=\"0.5\" g=\"1\" b=\"1\" a=\"0.5\"/>\n"
                                                "\t<size x=\"3\" y=\"4\"/>\n"
                                                "</root>");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->mImages, std::vector<std::string>{red});
    EXPECT_EQ(walls->mWallSize, sf::Vector2f(3.0f, 4.0f));

    CPhysical* wall = walls->CreatePhysical(L"gate");
    ASSERT_NE(dynamic_cast<CWall*>(wall), nullptr);
    // The name passed in is dropped, so a search for gate finds nothing and the index stays 0.
    EXPECT_EQ(wall->mName, L"");
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"gate"), nullptr);
    EXPECT_EQ(wall->mIndex, 0);
    EXPECT_EQ(wall->mTemplate, walls);
    EXPECT_EQ(wall->mCategory, PHYSICAL_WALL);
    EXPECT_EQ(wall->mShape, 1);
    EXPECT_EQ(wall->mBoxSize, sf::Vector2f(3.0f, 4.0f));
    // Half the diagonal of the box: the square root of 3 * 3 + 4 * 4 is 5, and half of that is
    // 2.5.
    EXPECT_EQ(wall->mRadius, 2.5f);
    EXPECT_EQ(wall->mColor, (std::array<float, 4>{0.5f, 1.0f, 1.0f, 0.5f}));
    ASSERT_NE(wall->mDisplayable, nullptr);
    EXPECT_EQ(wall->mDisplayable->GetStaticImageName(), red);
    EXPECT_EQ(wall->mDisplayable->GetSizeX(), 3.0f);
    EXPECT_EQ(wall->mDisplayable->GetSizeY(), 4.0f);
    // A colour part of 0.5 becomes 127, because 0.5 * 255 = 127.5 loses its fraction; rounding up
    // would give 128 and fail here.
    EXPECT_EQ(wall->mDisplayable->mSprite.getColor(), sf::Color(127, 255, 255, 127));
    EXPECT_EQ(wall->mShadow, nullptr);
}

TEST_F(CWallTemplateTest, WallsStandInFrontOfMapSpritesInTheEditorAndBehindThemInPlay)
{
    CWallTemplate* walls = Load("wall.xml", "<root type=\"wall\"><image filename=\"" + red + "\"/></root>");
    ASSERT_NE(walls, nullptr);
    CPhysical* edited = walls->CreatePhysical(L"");
    EXPECT_EQ(edited->mLayer, CWall::kEditorLayer);
    EXPECT_TRUE(IsInLayer(edited->mDisplayable, 34));

    // The layer is picked when a wall is created, from the logic state at that moment. The same
    // template therefore gives layer 34 before this switch and 70 after it.
    CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
    CPhysical* played = walls->CreatePhysical(L"");
    EXPECT_EQ(played->mLayer, CWall::kPlayLayer);
    EXPECT_TRUE(IsInLayer(played->mDisplayable, 70));
}

TEST_F(CWallTemplateTest, EachWallTakesOneOfTheImagesAndTheEditorCanOverrideThem)
{
    CWallTemplate* walls = Load("two.xml", "<root type=\"wall\"><image filename=\"" + red +
                                               "\"/><image filename=\"" + blue + "\"/></root>");
    ASSERT_NE(walls, nullptr);
    // The picks are random, so the seed is fixed to make them repeatable. The set folds repeats
    // together and must end up with both images and nothing else.
    EngineSeedRand(7);
    std::set<std::string> shown;
    for (int i = 0; i < 20; ++i)
        shown.insert(walls->CreatePhysical(L"")->mImage);
    EXPECT_EQ(shown, (std::set<std::string>{red, blue}));

    walls->OverrideImage(blue);
    EXPECT_EQ(walls->mImages, std::vector<std::string>{blue});
    walls->OverrideImage("");
    EXPECT_TRUE(walls->mImages.empty());
    // Without images a wall has no picture at all.
    CPhysical* invisible = walls->CreatePhysical(L"");
    EXPECT_EQ(invisible->mDisplayable, nullptr);
    EXPECT_EQ(invisible->mCategory, PHYSICAL_WALL);
}

TEST_F(CWallTemplateTest, ThePreviewShowsTheFirstImageAtTheWallsSizeInTheEditorsLayer)
{
    CWallTemplate* walls =
        Load("preview.xml", "<root type=\"wall\"><image filename=\"" + red + "\"/><image filename=\"" + blue +
                                "\"/><size x=\"2\" y=\"1\"/></root>");
    ASSERT_NE(walls, nullptr);
    // The cursor starts in layer 40, so finding it in 34 afterwards proves that SetupPreview moved
    // it.
    CDisplayable* cursor = CDrawableManager::GetSingleton()->CreateDisplayable(40);
    walls->SetupPreview(cursor);
    EXPECT_EQ(cursor->GetStaticImageName(), red);
    EXPECT_EQ(cursor->GetSizeX(), 2.0f);
    EXPECT_EQ(cursor->GetSizeY(), 1.0f);
    EXPECT_TRUE(IsInLayer(cursor, 34));
    CDrawableManager::GetSingleton()->DestroyDrawable(cursor);
}

// The sample wall, created from its template file, is drawn where it stands.
TEST_F(CWallTemplateTest, TheSampleWallTemplateShowsAWallInTheGameWindow)
{
    GameWindow window(256, 256);
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoom(1.0f);
    camera->SetViewCenter(sf::Vector2f(128.0f, 128.0f));
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    // The tree must reach past both walls, at 2 and at 12. With a side of 16, level 1 nodes are 8
    // wide and level 2 nodes 4 wide; counted level by level, the root is 0, its children are 1 to
    // 4, and 5 is the first node of level 2.
    maps->GetQuadTree()->Reset(16, 16);

    const std::string file = "data/physicals/walls/wall.xml";
    auto* walls = dynamic_cast<CWallTemplate*>(CResourceManager::GetSingleton()->GetTemplate(file));
    ASSERT_NE(walls, nullptr);
    // With one image the random pick can only be mImages[0], the picture the pixels are compared
    // with below.
    ASSERT_EQ(walls->mImages.size(), 1u);
    CPhysical* wall = walls->CreatePhysical(L"");
    wall->SetPosition(sf::Vector2f(2.0f, 2.0f), true);
    // Placed far outside the view, another wall is culled.
    CPhysical* away = walls->CreatePhysical(L"");
    away->SetPosition(sf::Vector2f(12.0f, 12.0f), true);
    // The editor's frame step: the world is frozen, the map is brought up to date.
    maps->FrameStarted(0.025f);
    // 1.5 .. 2.5 crosses the leaf borders at 2: the level-2 node over 0 .. 4.
    EXPECT_EQ(wall->mSceneNode->mNodeIndex, 5);
    EXPECT_TRUE(wall->mDisplayable->IsInView());
    EXPECT_FALSE(away->mDisplayable->IsInView());

    window.Clear();
    CDrawableManager::GetSingleton()->DrawAll(&window.Window());
    const sf::Image frame = window.Capture();
    // The wall spans 1.5 to 2.5 in both directions. At 64 pixels to a unit it starts at 1.5 * 64 =
    // 96 and is 64 wide and high.
    EXPECT_EQ(TestImages::PaintedBounds(frame), sf::IntRect(96, 96, 64, 64));

    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(walls->mImages[0]));
    ASSERT_EQ(picture.getSize(), sf::Vector2u(64, 64));
    // Samples a grid of 5 by 5 pixels, at 4, 16, 28, 40 and 52. Adding 96 moves a picture position
    // to its place in the frame; the tolerance of 2 allows for small rounding differences.
    for (unsigned y = 4; y < 64; y += 12)
        for (unsigned x = 4; x < 64; x += 12)
        {
            const sf::Color expected = picture.getPixel(x, y);
            const sf::Color actual = frame.getPixel(96 + x, 96 + y);
            EXPECT_NEAR(actual.r, expected.r, 2) << x << "," << y;
            EXPECT_NEAR(actual.g, expected.g, 2) << x << "," << y;
            EXPECT_NEAR(actual.b, expected.b, 2) << x << "," << y;
        }
}
