/*
 * Renders displayables into a small real window and compares the painted pixels, the sprite's
 * state and the printed warnings with values worked out by hand. Positions and sizes are in tiles
 * of 64 pixels and a position names the centre, so the painted box starts half a size before it.
 * The fixture lines the view up with the window, which makes world and window pixels equal at zoom
 * 1. Animation frames are applied while drawing, so tests of frames have to render first, whereas
 * static images change the sprite at once. The last test draws through the manager's layers
 * instead of one displayable at a time.
 */
#include "Rendering/CDisplayable.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/animations/CAnimationManager.h"
#include "support/GameWindow.h"
#include "support/RecordedDiagnostics.h"
#include "support/TestImages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using testing::HasSubstr;

namespace
{
const sf::Color kRed(255, 0, 0);
const sf::Color kGreen(0, 255, 0);
const sf::Color kBlue(0, 0, 255);

// Builds an animation of a single frame lasting 1 second. A centre of (0, 0) means that none is
// given, and a zero sw or sh leaves the frame's own scale.
SAnimation OneFrame(const std::string& image, int l, int t, int r, int b, float cx = 0, float cy = 0,
                    bool flip = false, int sw = 0, int sh = 0)
{
    SAnimation animation;
    animation.name = "test";
    AnimationFrame frame{image, l, t, r, b, cx, cy, sw, sh, flip};
    animation.frames.push_back({1.0f, frame});
    return animation;
}

class CDisplayableTest : public testing::Test
{
protected:
    // A 256 x 192 window whose view shows world pixels 0..256 x 0..192.
    CDisplayableTest() : window(256, 192)
    {
        // The left half is red and the right half green, so a single pixel on either side shows
        // whether the image is mirrored.
        halves = TestImages::WriteHalves(folder, "halves.png", 64, 64, kRed, kGreen);
        wide = TestImages::WriteSolid(folder, "wide.png", 40, 30, kBlue);
        CCamera::GetSingleton()->SetZoom(1.0f);
        // Half of 256 x 192, which puts the view's top left corner at world pixel (0, 0).
        CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(128.0f, 96.0f));
    }

    TempFolder folder;
    GameWindow window;
    std::string halves;
    std::string wide;
};
} // namespace

TEST_F(CDisplayableTest, SizeAndPositionInTilesBecomeWindowPixelsThroughTheZoom)
{
    CDisplayable displayable;
    displayable.SetStaticImage(halves);
    displayable.SetSize(0.5f, 0.5f);
    displayable.SetPosition(0.5f, 0.5f);
    EXPECT_EQ(displayable.mSprite.getPosition(), sf::Vector2f(32.0f, 32.0f));
    EXPECT_EQ(displayable.mSprite.GetSize(), sf::Vector2f(32.0f, 32.0f));
    // Half a tile is 32 pixels, so the box runs from 32 - 16 to 32 + 16 on both axes.
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(displayable)), sf::IntRect(16, 16, 32, 32));

    // Zoom 2 on the same world point: half the world in the same window.
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoom(2.0f);
    // The view now covers 128 x 96 world pixels, again from (0, 0). The box from 16 to 48 doubles
    // to 32 to 96, with its colours meeting at x = 64.
    camera->SetViewCenter(sf::Vector2f(64.0f, 48.0f));
    const sf::Image zoomed = window.Render(displayable);
    EXPECT_EQ(TestImages::PaintedBounds(zoomed), sf::IntRect(32, 32, 64, 64));
    EXPECT_EQ(zoomed.getPixel(40, 60), kRed);
    EXPECT_EQ(zoomed.getPixel(90, 60), kGreen);
}

TEST_F(CDisplayableTest, AFrameIsStretchedOverTheDisplayableOrKeepsItsOwnScaledSize)
{
    CDisplayable displayable;
    displayable.SetSize(2.0f, 1.0f);
    displayable.SetPosition(2.0f, 1.5f);

    const SAnimation stretched = OneFrame(wide, 0, 0, 40, 30);
    displayable.SetAnimation(&stretched);
    // The frame has no centre, so its 40 x 30 pixels are stretched to 2 x 1 tiles, 128 x 64,
    // around (128, 96).
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(displayable)), sf::IntRect(64, 64, 128, 64));

    // An explicit centre (in the frame's pixels) keeps 40 x 30, times the size.
    const SAnimation centred = OneFrame(wide, 0, 0, 40, 30, 20, 15);
    displayable.SetAnimation(&centred);
    // 40 x 30 times the size 2 x 1 is 80 x 30. The frame's centre lands on (128, 96), so the box
    // starts at 128 - 40 = 88 and 96 - 15 = 81.
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(displayable)), sf::IntRect(88, 81, 80, 30));

    const SAnimation scaled = OneFrame(wide, 0, 0, 40, 30, 20, 15, false, 32, 64);
    displayable.SetAnimation(&scaled);
    // The scale is sw / 64 and sh / 64, here 0.5 and 1. The width drops to 40 x 2 x 0.5 = 40 and
    // the height stays 30, so the box starts at 128 - 20 = 108.
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(displayable)), sf::IntRect(108, 81, 40, 30));
}

TEST_F(CDisplayableTest, AnAllZeroRectangleIsTheWholeImageAndFlipMirrorsIt)
{
    CDisplayable displayable;
    displayable.SetPosition(1.0f, 1.0f);
    const SAnimation whole = OneFrame(halves, 0, 0, 0, 0);
    displayable.SetAnimation(&whole);
    sf::Image image = window.Render(displayable);
    EXPECT_EQ(TestImages::PaintedBounds(image), sf::IntRect(32, 32, 64, 64));
    EXPECT_EQ(image.getPixel(40, 64), kRed);
    EXPECT_EQ(image.getPixel(88, 64), kGreen);

    // The centre is the middle of the image, so mirroring swaps the colours without moving the
    // box.
    const SAnimation flipped = OneFrame(halves, 0, 0, 64, 64, 32, 32, true);
    displayable.SetAnimation(&flipped);
    image = window.Render(displayable);
    EXPECT_EQ(TestImages::PaintedBounds(image), sf::IntRect(32, 32, 64, 64));
    EXPECT_EQ(image.getPixel(40, 64), kGreen);
    EXPECT_EQ(image.getPixel(88, 64), kRed);

    // A static image is never mirrored.
    displayable.SetStaticImage(halves);
    EXPECT_EQ(window.Render(displayable).getPixel(40, 64), kRed);
}

TEST_F(CDisplayableTest, AMissingFrameImageIsReportedAndTheSpriteDrawsAsItWas)
{
    CDisplayable displayable;
    displayable.SetPosition(1.0f, 1.0f);
    displayable.SetStaticImage(halves);
    const SAnimation missing = OneFrame(folder / "missing.png", 0, 0, 0, 0);
    displayable.SetAnimation(&missing);
    // SetAnimation does not look for the frame's image; the warning comes from Draw, so recording
    // has to begin before Render.
    RecordedDiagnostics diagnostics;
    const sf::Image image = window.Render(displayable);
    EXPECT_THAT(diagnostics.Text(),
                HasSubstr("warning: CDisplayable::Draw: animation: unable to obtain image `" +
                          folder / "missing.png" + "'"));
    EXPECT_EQ(image.getPixel(40, 64), kRed);
}

TEST_F(CDisplayableTest, SettingTheAnimationPlayingKeepsItsStateAndAnotherStartsAtZero)
{
    const std::string anims =
        folder.Write("test.anims", "one\n{\n0.5 \"" + halves + "\" 0 0 32 64\n}\n" + "two\n{\n0.5 \"" +
                                       halves + "\" 32 0 64 64\n}\n");
    CAnimationManager* manager = CAnimationManager::GetSingleton();
    ASSERT_TRUE(manager->ReadFromFile(anims));

    CDisplayable displayable;
    displayable.SetAnimation("one");
    AnimationState* state = displayable.GetAnimationState();
    ASSERT_NE(state, nullptr);
    // A time set by hand marks the state: restarting the animation would put it back to 0.
    state->time = 0.3f;
    displayable.SetAnimation("one");
    EXPECT_EQ(displayable.GetAnimationState(), state);
    EXPECT_FLOAT_EQ(state->time, 0.3f);

    displayable.SetAnimation("two");
    ASSERT_NE(displayable.GetAnimationState(), nullptr);
    EXPECT_FLOAT_EQ(displayable.GetAnimationState()->time, 0.0f);
    EXPECT_EQ(manager->GetLiveStateCount(), 1u) << "the replaced state is destroyed";

    // A static image stops the animation; the name that played stays, so
    // asking for it again changes nothing.
    displayable.SetStaticImage(halves);
    EXPECT_EQ(displayable.GetAnimationState(), nullptr);
    displayable.SetAnimation("two");
    EXPECT_EQ(displayable.GetAnimationState(), nullptr);
    EXPECT_EQ(manager->GetLiveStateCount(), 0u);

    RecordedDiagnostics diagnostics;
    displayable.SetAnimation("three");
    EXPECT_THAT(diagnostics.Text(),
                HasSubstr("warning: CDisplayable::SetAnimation: unable to obtain animation "
                          "`three'"));
}

TEST_F(CDisplayableTest, StaticImagesCellsInsetAndAMissingImage)
{
    CDisplayable displayable;
    // Cell -1 takes the whole image. The inset of 1.7 is cut to 1 whole pixel on each side, which
    // leaves 62 x 62 with the origin at half of that. The drawn size stays one tile, so the
    // smaller cut is stretched.
    displayable.SetStaticImage(halves, -1, 1.7f);
    EXPECT_EQ(displayable.mSprite.getTextureRect(), sf::IntRect(1, 1, 62, 62));
    EXPECT_EQ(displayable.mSprite.getOrigin(), sf::Vector2f(31.0f, 31.0f));
    EXPECT_EQ(displayable.mSprite.GetSize(), sf::Vector2f(64.0f, 64.0f));

    // A missing image keeps the previous one but stops the animation.
    const SAnimation whole = OneFrame(halves, 0, 0, 0, 0);
    // Gives the displayable a state that the failing call can be seen to remove. Nothing is
    // rendered in between, so the sprite still has the rectangle of the static image.
    displayable.SetAnimation(&whole);
    RecordedDiagnostics diagnostics;
    displayable.SetStaticImage(folder / "missing.png");
    EXPECT_THAT(diagnostics.Text(),
                HasSubstr("warning: CDisplayable::SetStaticImage: unable to obtain image `"));
    EXPECT_EQ(displayable.GetAnimationState(), nullptr);
    EXPECT_EQ(displayable.GetStaticImageName(), halves);
    EXPECT_EQ(displayable.mSprite.getTextureRect(), sf::IntRect(1, 1, 62, 62));

    // The origin follows the new rectangle, half of 32 x 16, so the position remains the centre,
    // while the size on screen does not change.
    displayable.SetSubRect(0, 0, 32, 16);
    EXPECT_EQ(displayable.mSprite.getTextureRect(), sf::IntRect(0, 0, 32, 16));
    EXPECT_EQ(displayable.mSprite.getOrigin(), sf::Vector2f(16.0f, 8.0f));
    EXPECT_EQ(displayable.mSprite.GetSize(), sf::Vector2f(64.0f, 64.0f));
}

TEST_F(CDisplayableTest, ColourComponentsAreClampedNotWrapped)
{
    CDisplayable displayable;
    displayable.SetColor(0.5f, 1.5f, -0.2f, 300.0f);
    // 0.5 x 255 = 127.5 is cut to 127. Values outside 0 to 1 stop at the nearest end; wrapping
    // would turn the 1.5 into some other shade.
    EXPECT_EQ(displayable.mSprite.getColor(), sf::Color(127, 255, 0, 255));
    const std::array<float, 4> color = displayable.GetColor();
    // The getter works from the stored byte, so 0.5 comes back as about 0.498. Do not expect an
    // exact round trip.
    EXPECT_FLOAT_EQ(color[0], 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(color[1], 1.0f);
    EXPECT_FLOAT_EQ(color[2], 0.0f);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
}

TEST_F(CDisplayableTest, TheClipRectangleCutsTheDrawingInRealWindowPixels)
{
    CDisplayable displayable;
    displayable.SetStaticImage(halves);
    displayable.SetSize(4.0f, 3.0f);
    displayable.SetPosition(2.0f, 1.5f);
    // The clipping check means something only if the unclipped drawing fills the window: 4 x 3
    // tiles are 256 x 192 pixels.
    ASSERT_EQ(TestImages::PaintedBounds(window.Render(displayable)), sf::IntRect(0, 0, 256, 192));

    // The arguments are left, top, right and bottom, not a width and height: 110 - 10 = 100 and 70
    // - 20 = 50. Measured from the bottom, the box begins at 192 - 70 = 122.
    displayable.SetClipRect(10, 20, 110, 70);
    // The box in video pixels, measured from the bottom (video height 192).
    EXPECT_EQ(displayable.GetScissorRect(), (ScissorRect{10, 122, 100, 50}));
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(displayable)), sf::IntRect(10, 20, 100, 50));
}

TEST_F(CDisplayableTest, TheClipRectangleFollowsAWindowLargerThanTheVideoMode)
{
    // The canvas shows a 128 x 96 video mode on 256 x 192 real pixels.
    CGameOptions::GetSingleton()->SetVideoSize(128, 96);
    // Zoom and centre are set again because the fixture's values were meant for the larger video
    // mode.
    CCamera::GetSingleton()->SetZoom(1.0f);
    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(64.0f, 48.0f));
    CDisplayable displayable;
    displayable.SetStaticImage(halves);
    displayable.SetSize(2.0f, 1.5f);
    displayable.SetPosition(1.0f, 0.75f);
    displayable.SetClipRect(10, 20, 60, 45);
    // Each video pixel covers two real ones, so 10 to 60 becomes 20 to 120 and 20 to 45 becomes 40
    // to 90.
    EXPECT_EQ(TestImages::PaintedBounds(window.Render(displayable)), sf::IntRect(20, 40, 100, 50));
}

TEST_F(CDisplayableTest, LayersShowTheLowerZInFrontAndHiddenOnesNotAtAll)
{
    CDrawableManager* manager = CDrawableManager::GetSingleton();
    std::unique_ptr<CDisplayable> back(manager->CreateDisplayable(52));
    std::unique_ptr<CDisplayable> front(manager->CreateDisplayable(35));
    ASSERT_TRUE(back && front);
    back->SetStaticImage(TestImages::WriteSolid(folder, "blue.png", 8, 8, kBlue));
    front->SetStaticImage(TestImages::WriteSolid(folder, "red.png", 8, 8, kRed));
    // The back covers x from 32 to 96 and the front from 64 to 128. Pixel 40 therefore shows only
    // the back, 120 only the front, and 80 whichever lies on top.
    back->SetPosition(1.0f, 1.0f);
    front->SetPosition(1.5f, 1.0f);

    auto renderAll = [&]
    {
        // Without clearing, pixels of a drawable that has just been hidden would remain from the
        // previous pass.
        window.Clear();
        manager->DrawAll(nullptr);
        return window.Capture();
    };
    sf::Image image = renderAll();
    EXPECT_EQ(image.getPixel(40, 64), kBlue);
    EXPECT_EQ(image.getPixel(80, 64), kRed) << "z 35 lies in front of z 52";
    EXPECT_EQ(image.getPixel(120, 64), kRed);

    front->SetVisible(false);
    image = renderAll();
    EXPECT_EQ(image.getPixel(80, 64), kBlue);
    EXPECT_EQ(image.getPixel(120, 64), sf::Color::Black);

    front->SetVisible(true);
    // Adding a drawable that is already registered moves it. At z 90 it lies behind z 52, so the
    // overlap turns blue.
    manager->AddDrawable(front.get(), 90);
    EXPECT_EQ(renderAll().getPixel(80, 64), kBlue);

    EXPECT_EQ(manager->CreateDisplayable(101), nullptr);
    EXPECT_EQ(manager->CreateDisplayable(-1), nullptr);
    // The test owns the displayable; destroying it also takes it out of its layer, so no dangling
    // pointer stays behind.
    front.reset();
    EXPECT_TRUE(manager->GetLayer(90).empty());
}
