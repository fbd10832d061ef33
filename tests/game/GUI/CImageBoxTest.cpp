/*
 * Checks how an image box picks, blends, crops, turns and hides its pictures. A fraction from 0 to
 * just under 1 runs along the list of images; Layout turns it into a front sprite and a blend
 * sprite, and Render gives the pixels to compare. Changes made to the box reach the sprites at the
 * next Layout, so the tests call it between setting a value and looking at the result. The
 * cropping arithmetic is also tested by itself, without a widget.
 */
#include "GUI/CImageBox.h"

#include "GUI/CScrollPanel.h"
#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudSprite.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingWidget.h"

#include <cmath>

using namespace GUI;

namespace
{
// Gives each test a fresh box covering x 100 to 164 and y 100 to 132 in pixels, with its width
// left unscaled. The pixel positions and painted bounds below depend on this rectangle.
class CImageBoxTest : public GuiTest
{
protected:
    CImageBoxTest()
    {
        mBox = mRoot->CreateImageBox("box");
        SetWidgetRect(mBox, 1, 100, 100, 64, 32, false);
    }
    CImageBox* mBox = nullptr;
};
} // namespace

TEST_F(CImageBoxTest, TheFractionIsClampedBelowOneAndAChangeReassignsTheImages)
{
    struct Case
    {
        float value;
        float stored;
    };
    // The order matters, as each value is compared with the one stored before it. 7 follows 1 and
    // NAN follows -0.5, and both pairs store the same result, so the second call of each must
    // leave mChanged false.
    const Case cases[] = {{0.5f, 0.5f},  {1.0f, 0.999999f}, {7.0f, 0.999999f},
                          {-0.5f, 0.0f}, {NAN, 0.0f},       {0.25f, 0.25f}};
    for (const Case& c : cases)
    {
        mBox->mChanged = false;
        const float before = mBox->mFraction;
        mBox->SetFraction(c.value);
        EXPECT_EQ(mBox->mFraction, c.stored) << c.value;
        EXPECT_EQ(mBox->mChanged, c.stored != before) << c.value;
    }
    mBox->mImages = {"a", "b", "c"};
    // The index is divided by the number of steps between images: 1 / (3 - 1) = 0.5. Index 2 gives
    // 1, which is clamped to 0.999999.
    mBox->SetImageIndex(1);
    EXPECT_EQ(mBox->mFraction, 0.5f);
    mBox->SetImageIndex(2);
    EXPECT_EQ(mBox->mFraction, 0.999999f);
    mBox->mImages = {"a"};
    // A single image has no steps to divide by, so even an index past the end gives 0.
    mBox->SetImageIndex(3);
    EXPECT_EQ(mBox->mFraction, 0.0f);
}

TEST_F(CImageBoxTest, ItCrossFadesFromOneImageToTheNext)
{
    const std::string red = Image("red", sf::Color(255, 0, 0));
    const std::string blue = Image("blue", sf::Color(0, 0, 255));
    mBox->mImages = {red, blue};
    mBox->SetFraction(0.5f);
    Layout();
    // Layout has assigned the images and cleared the flag.
    EXPECT_FALSE(mBox->mChanged);
    // The lower z index is drawn on top, so the blend sprite covers the front one. The other way
    // round the opaque front image would hide the blend.
    EXPECT_EQ(mBox->mFrontSprite->mZIndex, 28);
    EXPECT_EQ(mBox->mBlendSprite->mZIndex, 27);
    // The fraction becomes the alpha, rounded down: 0.5 * 255 = 127.5 gives 127. The pixel then
    // keeps 128 of red and takes 127 of blue.
    EXPECT_EQ(mBox->mBlendSprite->mSprite.getColor().a, 127);
    const sf::Image frame = Render();
    EXPECT_EQ(TestImages::PaintedBounds(frame), sf::IntRect(100, 100, 64, 32));
    const sf::Color mixed = frame.getPixel(130, 115);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);

    // The last image shows only as the blend target.
    mBox->SetFraction(1.0f);
    Layout();
    // 0.999999 * 255 is just under 255 and is cut to 254, so a trace of the first image remains.
    EXPECT_EQ(mBox->mBlendSprite->mSprite.getColor().a, 254);
    EXPECT_NEAR(Render().getPixel(130, 115).b, 254, 1);

    // One image: it shows, the blend sprite fully transparent.
    mBox->mImages = {red};
    mBox->SetImageIndex(0);
    // Raised by hand so that Layout assigns the new list whether or not the index changed the
    // fraction.
    mBox->mChanged = true;
    Layout();
    EXPECT_EQ(mBox->mBlendSprite->mSprite.getColor().a, 0);
    EXPECT_EQ(Render().getPixel(130, 115), sf::Color(255, 0, 0));
}

TEST_F(CImageBoxTest, ItShowsAPartOfThePictureAndTurnsIt)
{
    mBox->mImages = {
        TestImages::WriteHalves(mFolder, "halves.png", 32, 32, sf::Color::Red, sf::Color::Green)};
    // Half of 32 pixels leaves a part of 16 x 16. The anchor says where it sits in the space left
    // over: 1 * (32 - 16) = 16 from the left and 0 from the top, within the green half.
    mBox->mCropSize = 0.5f;
    mBox->mCropAnchor = {1.0f, 0.0f};
    Layout();
    EXPECT_EQ(mBox->mFrontSprite->mSprite.getTextureRect(), sf::IntRect(16, 0, 16, 16));
    sf::Image frame = Render();
    // The part is stretched over the whole box, whatever its own proportions.
    EXPECT_EQ(TestImages::PaintedBounds(frame), sf::IntRect(100, 100, 64, 32));
    EXPECT_EQ(frame.getPixel(105, 105), sf::Color::Green);

    mBox->mRotationSpeed = 90.0f;
    // The angle adds up over the time passed to Layout: 90 degrees a second for two half seconds
    // makes 90. The centre (132, 116) stays put, so the turned box starts at 132 - 16 = 116 and
    // 116 - 32 = 84.
    Layout(0.5f);
    Layout(0.5f);
    EXPECT_FLOAT_EQ(mBox->mFrontSprite->mSprite.getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(mBox->mBlendSprite->mSprite.getRotation(), 90.0f);
    // Turned a quarter about its centre: 32 wide and 64 high.
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect(116, 84, 32, 64));
}

// A picture that keeps its proportions shows the part asked for grown to the
// box's shape as far as the picture reaches, then cut to it round the part's
// middle, never outside the picture.
TEST(CImageBoxShapeTest, ThePartShownTakesTheBoxsShapeAroundThePartAskedFor)
{
    // Parts are in picture pixels and the shape is width over height. For {5, 4, 204, 153} and
    // shape 1 the height would have to grow to 204 but stops at 192; the width is cut to 192 round
    // the middle at 107, so it starts at 107 - 96 = 11.
    struct Case
    {
        const char* name;
        sf::FloatRect part;
        float shape;
        sf::FloatRect shown;
    };
    // A picture of 256 x 192.
    const Case cases[] = {
        {"the same shape", {0, 0, 256, 192}, 256.0f / 192.0f, {0, 0, 256, 192}},
        {"a square box cuts the sides", {0, 0, 256, 192}, 1.0f, {32, 0, 192, 192}},
        {"a wide box cuts top and bottom", {0, 0, 256, 192}, 2.0f, {0, 32, 256, 128}},
        {"a zoomed part grows down first", {0, 0, 128, 96}, 1.0f, {0, 0, 128, 128}},
        {"as far as the picture reaches", {5, 4, 204, 153}, 1.0f, {11, 0, 192, 192}},
        {"kept inside the picture", {200, 150, 56, 42}, 1.0f, {200, 136, 56, 56}},
        {"kept inside at the left side", {0, 0, 64, 192}, 1.0f, {0, 0, 192, 192}},
        {"kept inside at the right side", {192, 0, 64, 192}, 1.0f, {64, 0, 192, 192}},
        {"a part beyond the picture starts at its corner", {0, 0, 300, 300}, 1.0f, {0, 0, 256, 256}},
        {"no shape leaves the part", {10, 10, 20, 20}, 0.0f, {10, 10, 20, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const sf::FloatRect shown = CImageBox::ShapedPart(c.part, sf::Vector2f(256.0f, 192.0f), c.shape);
        // Half a pixel of tolerance allows for rounding in the divisions.
        EXPECT_NEAR(shown.left, c.shown.left, 0.5f);
        EXPECT_NEAR(shown.top, c.shown.top, 0.5f);
        EXPECT_NEAR(shown.width, c.shown.width, 0.5f);
        EXPECT_NEAR(shown.height, c.shown.height, 0.5f);
    }
}

TEST_F(CImageBoxTest, APressReleasesTheCaptureAndHidingHidesBothSprites)
{
    mBox->mImages = {Image("red", sf::Color::Red)};
    // Placed well away from the press, so the capture is lost because of the box and not through a
    // click on the holder.
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 5, 500, 500, 5, 5);
    Layout();
    mRoot->SetCaptured(holder);
    Press(110, 110);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    mBox->SetVisible(false, false);
    // Hiding the box sets its own state; this Layout is what hides the sprites before they are
    // checked.
    Layout();
    EXPECT_FALSE(mBox->mFrontSprite->GetVisible());
    EXPECT_FALSE(mBox->mBlendSprite->GetVisible());
    // An empty rectangle means that no pixel was painted.
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}

// In a scroll panel a picture is drawn while it lies whole in the panel, a
// panel at a fraction of a pixel included, and not at all once scrolled
// partly out of it, where it would read as a sliver of itself.
TEST_F(CImageBoxTest, InAScrollPanelItIsDrawnWholeOrNotAtAll)
{
    CScrollPanel* panel = mRoot->CreateScrollPanel("panel");
    SetWidgetRect(panel, 1, 300.0f, 100.96f, 200.0f, 100.0f, false);
    CImageBox* box = panel->CreateImageBox("picture");
    SetWidgetRect(box, 1, 0.0f, 0.0f, 64.0f, 64.0f, false);
    box->mImages = {Image("red", sf::Color::Red)};
    // The offset is the box's top within a panel 100 high. At 30 the box ends at 94 and fits; at
    // 37 it ends at 101 and does not. At -63 a single row would be left inside, the sliver that
    // must not appear.
    const struct
    {
        float scrolled;
        bool drawn;
    } cases[] = {{0.0f, true}, {-2.0f, false}, {-63.0f, false}, {30.0f, true}, {37.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scrolled);
        box->mAbsPos.y = c.scrolled;
        Layout();
        EXPECT_EQ(box->mFrontSprite->GetVisible(), c.drawn);
        // The pixels are checked besides the flag, so a sprite marked visible but clipped away
        // would fail too.
        const sf::IntRect painted = TestImages::PaintedBounds(Render());
        EXPECT_EQ(painted.width > 0, c.drawn);
    }
}
