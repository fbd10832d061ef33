/*
 * Turns map points into canvas pixels through the camera's view and sends mouse events there
 * through the harness. The methods differ mainly in when engine frames run: Click runs them
 * between the motion and the press, ClickWhileMoving only after the release, and QuickClicks,
 * MoveAndPress and the double clicks not at all, so their caller must run frames before looking
 * for an effect.
 */
#include "tools/support/CCanvasClicks.h"

#include "CEditorWnd.h"
#include "Rendering/CCamera.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

// A tile is 64 pixels wide, and the view's top left corner is in pixels too. With that corner at
// (32, 0), the map point (2.5, 1) lies at pixel (160 - 32, 64), which is (128, 64).
wxPoint CCanvasClicks::PixelOf(float x, float y) const
{
    const sf::Vector2f topLeft = CCamera::GetSingleton()->GetViewTopLeft();
    return wxPoint(static_cast<int>(std::lround(x * 64.0f - topLeft.x)),
                   static_cast<int>(std::lround(y * 64.0f - topLeft.y)));
}

sf::Vector2f CCanvasClicks::TileOf(const wxPoint& pixel) const
{
    const sf::Vector2f topLeft = CCamera::GetSingleton()->GetViewTopLeft();
    return (sf::Vector2f(static_cast<float>(pixel.x), static_cast<float>(pixel.y)) + topLeft) / 64.0f;
}

void CCanvasClicks::Select(wxTreeCtrl* tree, int page, const std::vector<wxString>& paths)
{
    mHarness.ShowPage(page);
    mHarness.SelectTreeItems(tree, paths);
}

void CCanvasClicks::SelectTool(const wxString& tool)
{
    Select(mHarness.Frame().otherTree, CEditorWnd::OTHER_PAGE, {"Other/" + tool});
}

void CCanvasClicks::MoveTo(const wxPoint& pixel)
{
    mHarness.SendCanvasMouse(wxEVT_MOTION, pixel.x, pixel.y);
    EXPECT_TRUE(mHarness.RunFrames(2));
}

// The point returned is that of the rounded pixel, so while the view stays still it can be off the
// requested one by up to half a pixel, or 1/128 of a tile, on each axis. Compare results with it
// rather than with x and y.
sf::Vector2f CCanvasClicks::Click(float x, float y)
{
    const wxPoint pixel = PixelOf(x, y);
    MoveTo(pixel);
    mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, pixel.x, pixel.y);
    mHarness.SendCanvasMouse(wxEVT_LEFT_UP, pixel.x, pixel.y);
    EXPECT_TRUE(mHarness.RunFrames(3));
    return TileOf(pixel);
}

void CCanvasClicks::QuickClicks(const wxPoint& pixel, int count)
{
    for (int i = 0; i < count; ++i)
    {
        mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, pixel.x, pixel.y);
        mHarness.SendCanvasMouse(wxEVT_LEFT_UP, pixel.x, pixel.y);
    }
}

void CCanvasClicks::DoubleClick(const wxPoint& pixel)
{
    mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, pixel.x, pixel.y);
    FinishDoubleClick(pixel);
}

void CCanvasClicks::FinishDoubleClick(const wxPoint& pixel)
{
    for (const wxEventType type : {wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
        mHarness.SendCanvasMouse(type, pixel.x, pixel.y);
}

void CCanvasClicks::MoveAndPress(const wxPoint& pixel)
{
    mHarness.SendCanvasMouse(wxEVT_MOTION, pixel.x, pixel.y);
    mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, pixel.x, pixel.y);
}

sf::Vector2f CCanvasClicks::ClickWhileMoving(float x, float y)
{
    const wxPoint pixel = PixelOf(x, y);
    MoveAndPress(pixel);
    mHarness.SendCanvasMouse(wxEVT_LEFT_UP, pixel.x, pixel.y);
    EXPECT_TRUE(mHarness.RunFrames(3));
    return TileOf(pixel);
}

void CCanvasClicks::DoubleClickWhileMoving(const wxPoint& pixel)
{
    MoveAndPress(pixel);
    FinishDoubleClick(pixel);
}
