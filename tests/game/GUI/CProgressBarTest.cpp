/*
 * Checks how a progress bar uncovers its fill, both by counting painted pixels in a rendered frame
 * and by reading the clip plane of the inner sprite. The fixture places one bar on the root, and
 * each test sets public fields on it and then runs a layout pass, which carries them over to the
 * sprite. Only after that are the frame, the plane or the sprite's colour inspected. The last test
 * covers mouse capture instead of drawing.
 */
#include "GUI/CProgressBar.h"

#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudSprite.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingWidget.h"

#include <cmath>

using namespace GUI;

namespace
{
// Must differ from black, because unpainted pixels are recognised by being black.
const sf::Color kFill(255, 128, 0);

// A bar at (100, 100), 100 x 40, showing a plain fill.
class CProgressBarTest : public GuiTest
{
protected:
    CProgressBarTest()
    {
        mBar = mRoot->CreateProgressBar("bar");
        SetWidgetRect(mBar, 1, 100, 100, 100, 40, false);
        mBar->SetImage(Image("fill", kFill));
    }

    // How many pixels of the bar's rectangle are painted.
    int Revealed()
    {
        // The layout has to come first: the frame shows the fields as they stood at the last
        // layout.
        Layout();
        const sf::Image frame = Render();
        int count = 0;
        for (unsigned y = 0; y < frame.getSize().y; ++y)
            for (unsigned x = 0; x < frame.getSize().x; ++x)
                if (frame.getPixel(x, y) != sf::Color::Black)
                {
                    // A painted pixel outside the bar fails here, so a fill that spills over
                    // cannot make up the right count.
                    EXPECT_TRUE(x >= 100 && x < 200 && y >= 100 && y < 140) << x << ", " << y;
                    ++count;
                }
        return count;
    }

    CProgressBar* mBar = nullptr;
};
} // namespace

TEST_F(CProgressBarTest, TheValueMovesTheEdgeBetweenItsEndsAndTurnsItBetweenItsAngles)
{
    // Angles are in degrees and points are fractions of the bar's rectangle, with y running down.
    // For the quarter from the bottom, the edge point is at y = 1 - 0.25 = 0.75, or pixel 100 +
    // 0.75 * 40 = 130, leaving 10 rows of 100 pixels.
    struct Case
    {
        const char* what;
        float startAngle, endAngle;
        sf::Vector2f startPoint, endPoint;
        float value;
        sf::IntRect revealed; // empty: only the count matters
        int count;
    };
    const Case cases[] = {
        {"from the left, empty", 270, 270, {0, 0}, {1, 0}, 0.0f, {}, 0},
        {"from the left, half", 270, 270, {0, 0}, {1, 0}, 0.5f, {100, 100, 50, 40}, 2000},
        {"from the left, full", 270, 270, {0, 0}, {1, 0}, 1.0f, {100, 100, 100, 40}, 4000},
        {"from the bottom, a quarter", 180, 180, {0, 1}, {0, 0}, 0.25f, {100, 130, 100, 10}, 1000},
        {"from the right, half", 90, 90, {1, 0}, {0, 0}, 0.5f, {150, 100, 50, 40}, 2000},
        // A clock hand about the centre: from above the centre line (top half
        // shown) to right of the centre line.
        {"sweep, start", 0, 90, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.0f, {100, 100, 100, 20}, 2000},
        {"sweep, end", 0, 90, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.0f, {150, 100, 50, 40}, 2000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mBar->mStartAngle = c.startAngle;
        mBar->mEndAngle = c.endAngle;
        mBar->mStartPoint = c.startPoint;
        mBar->mEndPoint = c.endPoint;
        mBar->mValue = c.value;
        // Pixel centres on the edge may fall either side.
        EXPECT_NEAR(Revealed(), c.count, 42);
        // The bounds are compared exactly, so an edge one column off fails here although its 40
        // pixels fit the tolerance above.
        EXPECT_EQ(TestImages::PaintedBounds(Render()), c.revealed);
    }
}

TEST_F(CProgressBarTest, TheClipPlaneGoesThroughTheStartAtZeroAndTheEndAtOne)
{
    // In pixels the start point has x = 100 + 0.25 * 100 = 125 and the end point y = 100 + 0.5 *
    // 40 = 120, which give the d terms below.
    mBar->mStartAngle = 270.0f;
    mBar->mEndAngle = 180.0f;
    mBar->mStartPoint = {0.25f, 0.0f};
    mBar->mEndPoint = {0.0f, 0.5f};
    struct Case
    {
        float value;
        double a, b, d;
    };
    // sin a x - cos a y - (sin a px - cos a py) >= 0 is drawn.
    const Case cases[] = {
        {0.0f, -1.0, 0.0, 125.0}, // x <= 125
        {1.0f, 0.0, 1.0, -120.0}, // y >= 120
    };
    for (const Case& c : cases)
    {
        mBar->mValue = c.value;
        Layout();
        EXPECT_TRUE(mBar->mBar->mClipPlaneEnabled);
        EXPECT_NEAR(mBar->mBar->mClipPlane[0], c.a, 1e-9);
        EXPECT_NEAR(mBar->mBar->mClipPlane[1], c.b, 1e-9);
        EXPECT_EQ(mBar->mBar->mClipPlane[2], 0.0);
        EXPECT_NEAR(mBar->mBar->mClipPlane[3], c.d, 1e-9);
    }
}

TEST_F(CProgressBarTest, ItsAlphaAndVisibilityShowOnTheFill)
{
    mBar->mStartAngle = mBar->mEndAngle = 270.0f;
    mBar->mEndPoint = {1.0f, 0.0f};
    mBar->mAlpha = 0.5f;
    Layout();
    // 0.5 * 255 = 127.5 is cut to 127; over black, the green 128 then comes out near 64.
    EXPECT_EQ(mBar->mBar->mSprite.getColor().a, 127);
    const sf::Color blended = Render().getPixel(150, 120);
    EXPECT_NEAR(blended.r, 127, 2);
    EXPECT_NEAR(blended.g, 64, 2);
    // Out of range and not a number stay within a byte.
    for (float alpha : {2.0f, -1.0f, NAN})
    {
        mBar->mAlpha = alpha;
        Layout();
        // NAN compares false with 1, so it is expected to give 0, like the negative alpha.
        EXPECT_EQ(mBar->mBar->mSprite.getColor().a, alpha > 1.0f ? 255 : 0);
    }
    mBar->SetVisible(false, true);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}

TEST_F(CProgressBarTest, APressReleasesTheCapture)
{
    // The holder lies away from the pressed point, so the bar is what the press hits.
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 5, 500, 500, 5, 5);
    Layout();
    mRoot->SetCaptured(holder);
    Press(150, 120);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    EXPECT_EQ(mRoot->GetHovered(), mBar);
}
