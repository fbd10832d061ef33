/*
 * Checks the drawer of lines and rectangles by drawing real frames into a 256 by 256 window and
 * reading pixels back. The fixture sets the camera so that one tile covers 64 pixels and tile (0,
 * 0) starts at the window's top left corner, which lets the tests work out pixel positions by
 * hand. Each frame first passes time to the drawer and then draws, so a primitive's lifetime can
 * be followed step by step.
 */
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "support/GameWindow.h"
#include "support/TestImages.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

namespace
{
class CPrimitivesDrawerTest : public testing::Test
{
protected:
    CPrimitivesDrawerTest() : window(256, 256)
    {
        // The camera is a singleton, so zoom and centre are set here and not taken as found. The
        // centre is half the window size, which puts world and window pixels on top of each other.
        CCamera::GetSingleton()->SetZoom(1.0f);
        CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(128.0f, 128.0f));
        drawer = CPrimitivesDrawer::GetSingleton();
    }
    // One frame: the frame step, then the drawing.
    sf::Image Frame(float step)
    {
        drawer->FrameStarted(step);
        window.Clear();
        CDrawableManager::GetSingleton()->DrawAll(nullptr);
        return window.Capture();
    }
    GameWindow window;
    CPrimitivesDrawer* drawer = nullptr;
};
} // namespace

TEST_F(CPrimitivesDrawerTest, KindsHaveColoursAndDefaultLifetimes)
{
    EXPECT_EQ(drawer->mZIndex, CPrimitivesDrawer::kZIndex);
    EXPECT_EQ(drawer->GetPrimitiveKind("region")->color, sf::Color(0, 255, 0, 255));
    EXPECT_EQ(drawer->GetPrimitiveKind("explosion")->color, sf::Color(0, 0, 255, 255));
    EXPECT_EQ(drawer->GetPrimitiveKind(""), drawer->GetDefaultKind());
    EXPECT_EQ(drawer->GetDefaultKind()->color, sf::Color(255, 0, 0, 255));

    // Asking for an unknown name creates the kind, black and with 0.5 s to live, and later calls
    // return that same object.
    SPrimitiveKind* made = drawer->GetPrimitiveKind("debug-path");
    EXPECT_EQ(made->color, sf::Color(0, 0, 0, 255));
    EXPECT_EQ(made->defaultLifetime, 0.5f);
    EXPECT_EQ(drawer->GetPrimitiveKind("debug-path"), made);
}

TEST_F(CPrimitivesDrawerTest, ARectangleIsOutlinedOverItsTilesOnly)
{
    drawer->AddRectangle(sf::Vector2f(1, 1), sf::Vector2f(2, 3), drawer->GetPrimitiveKind("region"), 1.0f);
    const sf::Image image = Frame(0.0f);
    // Tiles (1, 1) to (2, 3) are pixels 64 to 128 across and 64 to 192 down, so the size is 64 by
    // 128. The outline stays inside: its last pixel is (127, 191).
    EXPECT_EQ(TestImages::PaintedBounds(image), sf::IntRect(64, 64, 64, 128));
    EXPECT_EQ(image.getPixel(64, 100), sf::Color(0, 255, 0));
    EXPECT_EQ(image.getPixel(127, 191), sf::Color(0, 255, 0));
    EXPECT_EQ(image.getPixel(96, 128), sf::Color::Black) << "not filled";
}

TEST_F(CPrimitivesDrawerTest, PrimitivesLiveTheirTimeAndAreDrawnOnceMore)
{
    SPrimitiveKind* red = drawer->GetPrimitiveKind("red-line");
    drawer->AddLine(sf::Vector2f(0.5f, 0.5f), sf::Vector2f(3.5f, 0.5f), red, -1.0f);
    ASSERT_EQ(drawer->GetPrimitives().size(), 1u);
    // The negative lifetime passed above stands for the default of the kind, 0.5 s.
    EXPECT_EQ(drawer->GetPrimitives()[0].lifetime, 0.5f);
    const sf::Image line = Frame(0.0f);
    EXPECT_EQ(line.getPixel(100, 32), sf::Color(255, 0, 0));
    EXPECT_EQ(line.getPixel(100, 40), sf::Color::Black);

    // 0.5 s of steps: the frame that finds the time used up draws it a last time.
    for (int step = 0; step < 19; ++step)
        Frame(0.025f);
    // 19 steps of 0.025 s use up 0.475 s, so the line is still held; the twentieth reaches 0.5 s.
    ASSERT_EQ(drawer->GetPrimitives().size(), 1u);
    EXPECT_EQ(Frame(0.025f).getPixel(100, 32), sf::Color(255, 0, 0));
    EXPECT_TRUE(drawer->GetPrimitives().empty());
    EXPECT_EQ(Frame(0.025f).getPixel(100, 32), sf::Color::Black);

    // Lifetime 0: drawn once, then gone; the last one fills its place in the
    // same pass.
    drawer->AddRectangle(sf::Vector2f(1, 1), sf::Vector2f(2, 2), red, 0.0f);
    drawer->AddRectangle(sf::Vector2f(2, 2), sf::Vector2f(3, 3), drawer->GetPrimitiveKind("region"), 5.0f);
    const sf::Image both = Frame(0.0f);
    EXPECT_EQ(both.getPixel(64, 64), sf::Color(255, 0, 0));
    // The green rectangle moves into the place of the expired red one during the pass, and must
    // not be skipped in that frame.
    EXPECT_EQ(both.getPixel(191, 191), sf::Color(0, 255, 0));
    ASSERT_EQ(drawer->GetPrimitives().size(), 1u);
    EXPECT_EQ(drawer->GetPrimitives()[0].lifetime, 5.0f);
}

TEST_F(CPrimitivesDrawerTest, TheGameWindowIsDrawnOnWhateverTheTarget)
{
    // Without a kind the rectangle comes out in the default red.
    drawer->AddRectangle(sf::Vector2f(1, 1), sf::Vector2f(2, 2), nullptr, 1.0f);
    sf::RenderTexture other;
    ASSERT_TRUE(other.create(16, 16));
    other.clear();
    window.Clear();
    drawer->Draw(&other);
    EXPECT_EQ(window.Capture().getPixel(64, 64), sf::Color(255, 0, 0));
    // SFML needs display() before a render texture's contents can be read. The empty bounds then
    // show that nothing was painted on the target passed in.
    other.display();
    EXPECT_EQ(TestImages::PaintedBounds(other.getTexture().copyToImage()), sf::IntRect());
}
