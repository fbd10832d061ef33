#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/SetWidgetRect.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "console/CConsole.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>
#include <wx/treectrl.h>

#include <functional>
#include <string>

namespace
{
// The canvas keeps the picture on screen while the scene stays the same,
// and draws again in the frame after anything shown changes.
class CanvasRedrawTest : public testing::Test
{
protected:
    // The test map's tiles and still doodahs, without its objects and its
    // torch (whose animations draw every frame), and one still sprite.
    CanvasRedrawTest()
    {
        std::string text = ReadWholeFile("data/maps/test.xml");
        const size_t torch = text.find("<sprite file=\"data/physicals/sample/torch.png\"");
        EXPECT_NE(torch, std::string::npos);
        if (torch != std::string::npos)
            text.erase(torch, text.find("/>", torch) + 2 - torch);
        mHarness.OpenMap(mTemp.Write("level.xml", text));
        CPhysicalManager::GetSingleton()->KillAll(true);
        mStill = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"still");
        mStill->SetImage("data/maps/themes/test/dirt.png");
        mStill->SetPosition(sf::Vector2f(3.5f, 3.5f), true);
    }

    CSFMLWnd& Canvas() { return *mHarness.Frame().mCanvas; }

    // Runs frames until three in a row draw nothing; false when the canvas
    // never stops drawing.
    bool Settle()
    {
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            const int drawn = Canvas().GetDrawCount();
            if (!mHarness.RunFrames(3))
                return false;
            if (Canvas().GetDrawCount() == drawn)
                return true;
        }
        return false;
    }

    CEditorHarness mHarness;
    TempFolder mTemp;
    CPhysical* mStill = nullptr;
};
} // namespace

TEST_F(CanvasRedrawTest, AnIdleCanvasStopsDrawingAndAnyChangeDrawsAgain)
{
    struct Change
    {
        const char* name;
        std::function<void()> make;
    };
    Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    GUI::CButton* button = GUI::CRoot::GetSingleton()->CreateButton("redraw-test", 20);
    GUI::SetWidgetRect(button, 1, 10.0f, 10.0f, 200.0f, 40.0f, false);
    button->SetText(L"Before");
    const Change changes[] = {
        {"a tile",
         [&]
         {
             const std::string& code = map->GetTiles()[static_cast<size_t>(1 + map->GetWidth())].GetCode();
             EXPECT_TRUE(map->SetTile(1, 1, code == "aa" ? "ba" : "aa"));
         }},
        {"a sprite", [&] { mStill->SetPosition(mStill->mPosition + sf::Vector2f(0.25f, 0.0f), true); }},
        // The small map fits the view, which the camera keeps centred on it:
        // a closer view shows it.
        {"the camera", [&] { CCamera::GetSingleton()->SetZoom(CCamera::GetSingleton()->GetZoom() * 1.25f); }},
        {"a widget", [&] { button->SetText(L"After"); }},
        {"the console", [&] { CConsole::GetSingleton()->SetShown(true); }},
        {"the console's text", [&] { CConsole::GetSingleton()->Printf(L"a line in the open console"); }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        // Frames of a still scene draw nothing.
        ASSERT_TRUE(Settle());
        const int drawn = Canvas().GetDrawCount();
        change.make();
        ASSERT_TRUE(mHarness.RunFrames(1));
        EXPECT_GT(Canvas().GetDrawCount(), drawn);
    }
    CConsole::GetSingleton()->SetShown(false);
}

TEST_F(CanvasRedrawTest, AStillEditorRestsUntilInputOrACommandWakesIt)
{
    mHarness.LetCanvasRest(true);
    CSFMLWnd& canvas = Canvas();
    ASSERT_TRUE(mHarness.RunUntil([&] { return canvas.IsResting(); }));

    // Input on the canvas: frames run again, and the mouse's item preview
    // draws at once.
    int painted = mHarness.PaintCount();
    mHarness.SendCanvasMouse(wxEVT_MOTION, 120, 90);
    ASSERT_TRUE(mHarness.RunUntil([&] { return mHarness.PaintCount() > painted; }));
    ASSERT_TRUE(mHarness.RunUntil([&] { return canvas.IsResting(); }));

    // A palette choice reaches the frame, not the canvas: the item under the
    // mouse shows at once.
    painted = mHarness.PaintCount();
    const int drawn = canvas.GetDrawCount();
    mHarness.SelectTreeItems(mHarness.Frame().tilesTree, {"data/maps/themes/test/water.png"});
    ASSERT_TRUE(mHarness.RunUntil([&] { return canvas.GetDrawCount() > drawn; }));
    EXPECT_GT(mHarness.PaintCount(), painted);
    ASSERT_TRUE(mHarness.RunUntil([&] { return canvas.IsResting(); }));

    // The open console's caret blinks: frames go on until it is closed.
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_F11);
    ASSERT_TRUE(mHarness.RunUntil([] { return CConsole::GetSingleton()->IsShown(); }));
    ASSERT_TRUE(mHarness.RunFrames(60));
    EXPECT_FALSE(canvas.IsResting());
    mHarness.PressKey(GDK_KEY_F11);
    EXPECT_TRUE(mHarness.RunUntil([&] { return canvas.IsResting(); }));
}

TEST_F(CanvasRedrawTest, AnAnimationKeepsTheCanvasAwake)
{
    mHarness.LetCanvasRest(true);
    CSFMLWnd& canvas = Canvas();
    ASSERT_TRUE(mHarness.RunUntil([&] { return canvas.IsResting(); }));
    mStill->mDisplayable->SetAnimation("torch-flame");
    canvas.Wake();
    const int drawn = canvas.GetDrawCount();
    // Frames go on (a resting canvas would run none) and the flame's frames
    // are drawn.
    ASSERT_TRUE(mHarness.RunFrames(60));
    EXPECT_FALSE(canvas.IsResting());
    EXPECT_GT(canvas.GetDrawCount(), drawn + 1);
}
