// The canvas's view, the camera and the canvas's size agree: a map the
// designer makes shows from its corner, a resize leaves the view where it
// was, and a player who aims with the mouse faces the cursor.
#include "CEditorWnd.h"
#include "CGameOptions.h"
#include "CMapSizeDlg.h"
#include "CSFMLWnd.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Rendering/CCamera.h"
#include "input/CBindManager.h"
#include "support/ProblemLines.h"
#include "support/RecordedDiagnostics.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class CanvasViewTest : public testing::Test
{
protected:
    CanvasViewTest() : mHarness(CEditorHarness::EGame::Shipped) {}

    CEditorWnd& Frame() { return mHarness.Frame(); }
    static CCamera* Camera() { return CCamera::GetSingleton(); }

    // File > New with that size.
    void NewMap(int width, int height)
    {
        mHarness.Prompts().mDialogAnswers.push_back(
            [=](wxDialog& dialog)
            {
                CMapSizeDlg& sizes = static_cast<CMapSizeDlg&>(dialog);
                sizes.mWidthSpin->SetValue(width);
                sizes.mHeightSpin->SetValue(height);
                return wxID_OK;
            });
        mHarness.ChooseMenuItem("File", "New");
        ASSERT_EQ(mHarness.StatusText(), "New map created!");
        ASSERT_TRUE(mHarness.RunFrames(2));
    }

    // Where the canvas draws the world's point (pixels of the world).
    sf::Vector2i CanvasPixelOf(const sf::Vector2f& world) { return Frame().mCanvas->mapCoordsToPixel(world); }

    // The frame takes the size, and the canvas's new size reaches the engine.
    void ResizeFrame(const wxSize& size)
    {
        const wxSize before = Frame().mCanvas->GetClientSize();
        Frame().SetSize(size);
        ASSERT_TRUE(mHarness.RunUntilSized(&Frame(), size));
        ASSERT_TRUE(mHarness.RunUntil(
            [&]
            {
                const wxSize canvas = Frame().mCanvas->GetClientSize();
                return canvas != before &&
                       CGameOptions::GetSingleton()->GetWidth() == static_cast<uint32_t>(canvas.x) &&
                       CGameOptions::GetSingleton()->GetHeight() == static_cast<uint32_t>(canvas.y);
            }));
        ASSERT_TRUE(mHarness.RunFrames(3));
    }

    // The world shows at its own size, over the whole canvas.
    void ExpectOneToOne()
    {
        const wxSize canvas = Frame().mCanvas->GetClientSize();
        EXPECT_EQ(Frame().mCanvas->getView().getSize(),
                  sf::Vector2f(static_cast<float>(canvas.x / 2 * 2), static_cast<float>(canvas.y / 2 * 2)));
        EXPECT_EQ(Camera()->GetZoom(), 1.0f);
    }

    CEditorHarness mHarness;
};
} // namespace

// The first tile of a new map lies at the canvas's top-left corner, also
// when the map before was looked at elsewhere.
TEST_F(CanvasViewTest, ANewMapShowsItsFirstTileAtTheCanvasCorner)
{
    ExpectOneToOne();
    ASSERT_NO_FATAL_FAILURE(NewMap(20, 15));
    EXPECT_EQ(CanvasPixelOf({0.0f, 0.0f}), sf::Vector2i(0, 0));
    EXPECT_EQ(Camera()->GetViewTopLeft(), sf::Vector2f(0.0f, 0.0f));

    // A larger map dragged to its middle with the right button.
    ASSERT_NO_FATAL_FAILURE(NewMap(60, 40));
    mHarness.SendCanvasMouse(wxEVT_MOTION, 600, 500);
    mHarness.SendCanvasMouse(wxEVT_RIGHT_DOWN, 600, 500);
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.SendCanvasMouse(wxEVT_MOTION, 100, 100);
    mHarness.SendCanvasMouse(wxEVT_RIGHT_UP, 100, 100);
    ASSERT_TRUE(mHarness.RunFrames(3));
    ASSERT_EQ(CanvasPixelOf({500.0f, 400.0f}), sf::Vector2i(0, 0));

    ASSERT_NO_FATAL_FAILURE(NewMap(20, 15));
    EXPECT_EQ(CanvasPixelOf({0.0f, 0.0f}), sf::Vector2i(0, 0));
}

// The window grows and shrinks back: what was at the view's corner is
// there again, at the map's edge and in its middle.
TEST_F(CanvasViewTest, GrowingAndShrinkingTheWindowKeepsTheViewsCorner)
{
    struct Case
    {
        int width;
        int height;
        sf::Vector2f centre; // tiles; (0, 0) for the map's corner
    };
    const Case cases[] = {{20, 15, {0.0f, 0.0f}}, {60, 40, {25.0f, 18.0f}}};
    const wxSize size = Frame().GetSize();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        ASSERT_NO_FATAL_FAILURE(NewMap(c.width, c.height));
        Camera()->CenterOn(c.centre.x, c.centre.y);
        ASSERT_TRUE(mHarness.RunFrames(2));
        const sf::Vector2f corner = Camera()->GetViewTopLeft();

        ASSERT_NO_FATAL_FAILURE(ResizeFrame(size + wxSize(300, 200)));
        ExpectOneToOne();
        EXPECT_EQ(Camera()->GetViewTopLeft(), corner);
        ASSERT_NO_FATAL_FAILURE(ResizeFrame(size));
        ExpectOneToOne();
        EXPECT_EQ(Camera()->GetViewTopLeft(), corner);
    }
}

// Under a scheme that aims with the mouse, the player faces the point of
// the world under the cursor, into every corner of the canvas.
TEST_F(CanvasViewTest, AMouseLookPlayerFacesTheCursorInTheCanvasCorners)
{
    RecordedDiagnostics diagnostics;
    mHarness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("switch-controls"));
    const System::Input::CBindManager* binds = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(binds, nullptr);
    ASSERT_TRUE(binds->IsMouseLook());
    // The game's first key lets its world run.
    mHarness.PressKey(GDK_KEY_z);
    ASSERT_TRUE(mHarness.RunFrames(2));

    const wxSize canvas = Frame().mCanvas->GetClientSize();
    const int inset = 2;
    for (const wxPoint& corner :
         {wxPoint(inset, inset), wxPoint(canvas.x - inset, inset), wxPoint(inset, canvas.y - inset),
          wxPoint(canvas.x - inset, canvas.y - inset)})
    {
        SCOPED_TRACE(testing::Message() << corner.x << "," << corner.y);
        mHarness.SendCanvasMouse(wxEVT_MOTION, corner.x, corner.y);
        ASSERT_TRUE(mHarness.RunFrames(3));
        ASSERT_NE(CCanvasPlayer::Player(), nullptr);
        const sf::Vector2f cursor =
            Frame().mCanvas->mapPixelToCoords(sf::Vector2i(corner.x, corner.y)) / 64.0f;
        EXPECT_LT(std::fabs(CCanvasPlayer::TurnTo(cursor)), 2.0f);
    }
    EXPECT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    EXPECT_EQ(ProblemLines(diagnostics.Text()), std::vector<std::string>());
}
