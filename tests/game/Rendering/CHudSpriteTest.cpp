/*
 * Draws HUD sprites into a real window and reads the painted pixels back, to show that their
 * positions count in video pixels from the window's corner whatever the world camera does. The
 * fixture opens a 256 x 192 window and takes a 32 x 32 red image from the resource manager, which
 * the sprites then share. Other tests follow the sprite factories through the drawable manager's
 * layers and unload the image under a living sprite. The OpenGL error report is tested apart, with
 * a bare context in place of the window.
 */
#include "Rendering/CHudSprite.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CheckGLError.h"
#include "resourcemanager/CResourceManager.h"
#include "support/GameWindow.h"
#include "support/RecordedDiagnostics.h"
#include "support/TestImages.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <memory>

using System::Resource::CResourceManager;

namespace
{
const sf::Color kSpriteRed(255, 0, 0);
const sf::Color kSpriteGreen(0, 255, 0);

class CHudSpriteTest : public testing::Test
{
protected:
    CHudSpriteTest() : window(256, 192)
    {
        red = CResourceManager::GetSingleton()->GetImage(
            TestImages::WriteSolid(folder, "red.png", 32, 32, kSpriteRed));
    }

    TempFolder folder;
    GameWindow window;
    // Borrowed from the resource manager: no test deletes it, and one unloads it by name.
    System::Resource::CImage* red = nullptr;
};
} // namespace

TEST_F(CHudSpriteTest, DrawsInWindowPixelsWhateverTheCameraAndGivesTheCameraBack)
{
    // Zoomed and moved far off, so a sprite drawn through the world view would miss the expected
    // rectangle.
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoom(2.5f);
    camera->SetViewCenter(sf::Vector2f(1000.0f, -300.0f));
    const sf::View before = camera->GetView();

    CHudSprite sprite;
    sprite.SetImage(red);
    sprite.mSprite.setPosition(10.0f, 20.0f);
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(sprite)), sf::IntRect(10, 20, 32, 32));

    EXPECT_EQ(camera->GetZoom(), 2.5f);
    EXPECT_EQ(camera->GetView().getCenter(), before.getCenter());
    EXPECT_EQ(camera->GetView().getSize(), before.getSize());
    EXPECT_EQ(window.Window().getView().getCenter(), before.getCenter());
}

TEST_F(CHudSpriteTest, VideoPixelsAreStretchedOverALargerCanvas)
{
    // The window stays 256 x 192, so one video pixel covers 2 x 2 window pixels: 10, 20 lands at
    // 20, 40 and 32 becomes 64.
    CGameOptions::GetSingleton()->SetVideoSize(128, 96);
    CHudSprite sprite;
    sprite.SetImage(red);
    sprite.mSprite.setPosition(10.0f, 20.0f);
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(sprite)), sf::IntRect(20, 40, 64, 64));

    // Left, top, right, bottom in video pixels. The scissor counts from the bottom: 96 - 28 = 68,
    // with 26 - 10 = 16 across and 28 - 20 = 8 up.
    sprite.SetClipRect(10, 20, 26, 28);
    EXPECT_EQ(sprite.mScissorRect, (ScissorRect{10, 68, 16, 8}));
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(sprite)), sf::IntRect(20, 40, 32, 16));
}

TEST_F(CHudSpriteTest, TheClipPlaneCutsInScreenPixels)
{
    CHudSprite sprite;
    sprite.SetImage(red);
    sprite.mSprite.setPosition(10.0f, 20.0f);
    // Keeps x <= 30: -x + 30 >= 0.
    sprite.mClipPlaneEnabled = true;
    sprite.mClipPlane[0] = -1.0;
    sprite.mClipPlane[3] = 30.0;
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(sprite)), sf::IntRect(10, 20, 20, 32));

    // Clipping ends with the sprite: the next drawable is whole.
    CHudSprite next;
    next.SetImage(red);
    next.mSprite.setPosition(100.0f, 20.0f);
    window.Clear();
    sprite.Draw(&window.Window());
    next.Draw(&window.Window());
    // From 10 to 132, the right edge of the second sprite. Had the plane stayed on, nothing beyond
    // 30 would show and the width would be 20.
    EXPECT_EQ(TestImages::PaintedBounds(window.Capture()), sf::IntRect(10, 20, 122, 32));
}

TEST_F(CHudSpriteTest, FactoriesRegisterAndCopyTheSourceImage)
{
    CDrawableManager* manager = CDrawableManager::GetSingleton();
    std::unique_ptr<CDisplayable> source(manager->CreateDisplayable(50));
    ASSERT_TRUE(source);
    source->SetStaticImage(red->GetName());
    source->SetPosition(3.0f, 3.0f);
    source->SetColor(0.0f, 0.0f, 1.0f, 1.0f);

    // Layer -1 stands for the source's own layer, here 50; the source's place and tint are not
    // copied.
    std::unique_ptr<CHudSprite> copy(manager->CreateHudSpriteFrom(source.get(), -1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mZIndex, 50);
    EXPECT_EQ(copy->GetImage(), red);
    EXPECT_EQ(copy->mSprite.getTextureRect(), sf::IntRect(0, 0, 32, 32));
    EXPECT_EQ(copy->mSprite.getPosition(), sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(copy->mSprite.getColor(), sf::Color::White);

    std::unique_ptr<CHudSprite> second(manager->CreateHudSpriteFrom(copy.get(), 7));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->mZIndex, 7);
    EXPECT_EQ(second->GetImage(), red);

    EXPECT_EQ(manager->CreateHudSpriteFrom(nullptr, 7), nullptr);
    EXPECT_EQ(manager->CreateHudSpriteFrom(source.get(), 101), nullptr);
    EXPECT_EQ(manager->CreateHudSprite(-1), nullptr);
    // The source and the first copy; the second copy went to layer 7 and the refused calls added
    // nothing.
    EXPECT_EQ(manager->GetLayer(50).size(), 2u);
}

TEST_F(CHudSpriteTest, AnUnloadedImageStaysAliveWhileASpriteShowsIt)
{
    CHudSprite sprite;
    sprite.SetImage(red);
    sprite.mSprite.setPosition(10.0f, 20.0f);
    CResourceManager::GetSingleton()->UnloadResource(red->GetName());
    EXPECT_EQ(window.Render(sprite).getPixel(20, 30), kSpriteRed);
}

TEST(CheckGLError, NamesThePendingErrorAndTheSourceFile)
{
    sf::Context context;
    // Errors stay pending until read, so older ones are drained first; otherwise the first check
    // below would print one.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    RecordedDiagnostics diagnostics;
    CheckGLError("game/src/Rendering/CHVSprite.cpp", 42);
    glEnable(0x7FFF);
    CheckGLError("C:\\hv\\game\\CHVSprite.cpp", 57);
    EXPECT_EQ(
        diagnostics.Text(),
        "An internal OpenGL call failed in CHVSprite.cpp (57) : GL_INVALID_ENUM, an unacceptable value has "
        "been specified for an enumerated argument\n");
}
