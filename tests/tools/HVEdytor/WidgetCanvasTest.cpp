/*
 * Runs the real editor and checks its widgets through the canvas, mostly by reading captured
 * pixels. The fixture owns the harness, a pointer to the widget root and a clock that the root
 * reads through a callback. Mouse input goes through one helper that sends the event and then runs
 * two frames, so a pixel read after it shows the widget's answer. A test that changes a widget
 * directly has to run frames itself before it captures the canvas.
 */
#include "CEditorWnd.h"
#include "CGame.h"
#include "CLocalizator.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Rendering/CHudStaticText.h"
#include "support/FixtureData.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"
#include "support/WidgetGallery.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <string>

namespace
{
const std::string kFont = FixtureData::Path("fonts/DejaVuSans.ttf").string();

// Alpha is ignored, and a channel at 254 already fails, so the blended edges of white letters do
// not count.
bool IsPureWhite(const sf::Color& color)
{
    return color.r == 255 && color.g == 255 && color.b == 255;
}

// The real editor with the widget root its start-up built; the double
// click's clock moves only when a test says so.
class WidgetCanvasTest : public testing::Test
{
protected:
    WidgetCanvasTest() : mRoot(GUI::CRoot::GetSingleton())
    {
        mRoot->SetClock([this] { return mNow; });
    }
    ~WidgetCanvasTest() override
    {
        // This body runs before the members go, and mNow goes before mHarness, so the callback
        // must be dropped here or it would refer to a dead fixture. The root is looked up again
        // because it may no longer exist.
        if (GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists())
            root->SetClock(nullptr);
    }

    // Mouse input on the canvas, carried out by the engine's next steps.
    void Mouse(int eventType, float x, float y)
    {
        // Each press comes a whole second after the last, 101 and then 102, which spaces presses
        // out for the double click. Moves and releases leave the clock alone.
        if (eventType == wxEVT_LEFT_DOWN)
            mNow += 1.0f;
        mHarness.SendCanvasMouse(eventType, static_cast<int>(x), static_cast<int>(y));
        ASSERT_TRUE(mHarness.RunFrames(2));
    }
    // Captures the whole canvas on each call, so loops over many pixels take one image and read
    // from that. The point must lie inside the canvas, and fractions are cut off.
    sf::Color PixelAt(float x, float y)
    {
        return CaptureCanvas(mHarness).getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    }

    // Must stay declared before mRoot: members are built in this order, and the root exists only
    // once the editor has started.
    CEditorHarness mHarness;
    GUI::CRoot* mRoot;
    float mNow = 100.0f;
};
} // namespace

TEST_F(WidgetCanvasTest, ShowFPSShowsTheFrameRateInWhiteNearTheTopLeftCorner)
{
    auto* fps = static_cast<GUI::CTextArea*>(mRoot->FindObject("fpstext"));
    ASSERT_NE(fps, nullptr);
    // The locale's dialog font at 14 pixels.
    EXPECT_EQ(fps->mLabel->GetFontName(), CLocalizator::GetSingleton()->GetFont(CLocale::FontDialog));
    EXPECT_FALSE(fps->mVisible);

    CGame::GetSingleton()->ShowFPS(true);
    EXPECT_TRUE(fps->mVisible);
    // Searching backwards from position 0 can match only at the start, so this waits for a text
    // that begins with the prefix, whatever number follows.
    ASSERT_TRUE(mHarness.RunUntil([&] { return fps->mText.rfind(L"FPS: ", 0) == 0; }));
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(fps->mLabel->GetFontSize(), 14u);
    EXPECT_EQ(fps->mLabel->mText.getString().toAnsiString().rfind("FPS: ", 0), 0u);

    const sf::Image frame = CaptureCanvas(mHarness);
    const sf::Vector2u canvas = frame.getSize();
    // On a canvas of 800 x 600 this is (16, 12).
    const sf::Vector2f corner(0.02f * static_cast<float>(canvas.x), 0.02f * static_cast<float>(canvas.y));
    EXPECT_EQ(fps->mPos, corner);
    // White text inside the area (a fifth of the canvas wide, a tenth high),
    // nothing white elsewhere.
    const sf::Vector2f end = corner + fps->mSize;
    int inside = 0, outside = 0;
    for (unsigned y = 0; y < canvas.y; ++y)
        for (unsigned x = 0; x < canvas.x; ++x)
            if (IsPureWhite(frame.getPixel(x, y)))
            {
                const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                // One pixel of slack at the left and top; the right and bottom ends are exclusive.
                // With the corner at x 16 and a width of 160, columns 15 to 175 count as inside.
                const bool within = fx >= corner.x - 1 && fx < end.x && fy >= corner.y - 1 && fy < end.y;
                ++(within ? inside : outside);
            }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);

    CGame::GetSingleton()->ShowFPS(false);
    ASSERT_TRUE(mHarness.RunFrames(2));
    const sf::Image hidden = CaptureCanvas(mHarness);
    EXPECT_FALSE(IsPureWhite(
        hidden.getPixel(static_cast<unsigned>(corner.x) + 3, static_cast<unsigned>(corner.y) + 8)));
}

TEST_F(WidgetCanvasTest, TheGalleryAnswersTheMouseOnTheCanvas)
{
    TempFolder images;
    WidgetGallery gallery(images.Path().string(), kFont);
    int clicks = 0;
    // Counts into a local by reference, so the handler is valid only while this test body runs.
    gallery.button->mOnClick = [&] { ++clicks; };
    ASSERT_TRUE(mHarness.RunFrames(2));
    const float left = WidgetGallery::kLeft, top = WidgetGallery::kTop;

    // The button: up, hovered, pressed, clicked.
    const sf::Vector2f button(left + 60, top + 55);
    EXPECT_EQ(PixelAt(button.x, button.y), WidgetGallery::kButtonUp);
    Mouse(wxEVT_MOTION, button.x, button.y);
    EXPECT_EQ(PixelAt(button.x, button.y), WidgetGallery::kButtonHover);
    Mouse(wxEVT_LEFT_DOWN, button.x, button.y);
    EXPECT_EQ(PixelAt(button.x, button.y), WidgetGallery::kButtonDown);
    Mouse(wxEVT_LEFT_UP, button.x, button.y);
    // The pointer still rests on the button after the release, so the hover picture returns, not
    // the up one.
    EXPECT_EQ(PixelAt(button.x, button.y), WidgetGallery::kButtonHover);
    EXPECT_EQ(clicks, 1);
    Mouse(wxEVT_MOTION, left + 300, top + 20);
    EXPECT_EQ(PixelAt(button.x, button.y), WidgetGallery::kButtonUp);

    // The check box toggles.
    const sf::Vector2f box(left + 135, top + 55);
    EXPECT_EQ(PixelAt(box.x, box.y), WidgetGallery::kUnchecked);
    Mouse(wxEVT_LEFT_DOWN, box.x, box.y);
    Mouse(wxEVT_LEFT_UP, box.x, box.y);
    EXPECT_EQ(gallery.checkBox->mChecked, 1);
    EXPECT_EQ(PixelAt(box.x, box.y), WidgetGallery::kChecked);

    // The progress bar reveals its fill from the left, 100 pixels long.
    for (float value : {0.0f, 0.5f, 1.0f})
    {
        gallery.progressBar->mValue = value;
        ASSERT_TRUE(mHarness.RunFrames(1));
        const sf::Image frame = CaptureCanvas(mHarness);
        int filled = 0;
        // Counts along one row of 100 columns, so a value of 0.5 should give 50 filled pixels,
        // give or take one.
        for (unsigned x = static_cast<unsigned>(left + 20); x < static_cast<unsigned>(left + 120); ++x)
            filled += frame.getPixel(x, static_cast<unsigned>(top + 150)) == WidgetGallery::kFill;
        EXPECT_NEAR(filled, 100.0f * value, 1.0f) << value;
    }

    // The panel's content is cut at the panel's client rectangle.
    const sf::Image frame = CaptureCanvas(mHarness);
    auto at = [&](float x, float y)
    { return frame.getPixel(static_cast<unsigned>(left + x), static_cast<unsigned>(top + y)); };
    EXPECT_EQ(at(250, 200), WidgetGallery::kPanelContent);
    // This point lies below the cut and the next one to the right of it, so the window's own
    // colour shows at both.
    EXPECT_EQ(at(250, 245), WidgetGallery::kWindow);
    EXPECT_EQ(at(355, 200), WidgetGallery::kWindow);

    gallery.window->Destroy();
}

TEST_F(WidgetCanvasTest, StartUpHidesTheCursorImageAndShownItFollowsTheMouse)
{
    EXPECT_FALSE(mRoot->mCursor->mVisible);
    TempFolder images;
    const sf::Color cursor(255, 0, 255);
    mRoot->mCursor->mImages = {TestImages::WriteSolid(images, "cursor.png", 32, 32, cursor)};
    mRoot->mCursor->mChanged = true;
    mRoot->mCursor->SetVisible(true, true);

    Mouse(wxEVT_MOTION, 300, 200);
    sf::Image frame = CaptureCanvas(mHarness);
    // The pixel at (5, 5) serves as the background, so nothing else may be painted there. The
    // image's top left corner sits on the mouse point, covering x 300 to 331 and y 200 to 231.
    EXPECT_EQ(TestImages::PaintedBounds(frame, frame.getPixel(5, 5)), sf::IntRect(300, 200, 32, 32));
    Mouse(wxEVT_MOTION, 120, 340);
    frame = CaptureCanvas(mHarness);
    EXPECT_EQ(frame.getPixel(130, 350), cursor);
    // Covered before the second move, so this shows that no copy of the image stays behind.
    EXPECT_NE(frame.getPixel(310, 210), cursor);

    mRoot->mCursor->SetVisible(false, true);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_NE(PixelAt(130, 350), cursor);
}
