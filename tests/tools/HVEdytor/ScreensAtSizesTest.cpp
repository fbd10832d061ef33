// The screens a player reads stand whole in the editor's canvas at every size
// of it: at the configured 800 x 600, in the editor's default frame, in a
// large frame of 1400 x 930 and at a larger canvas still. Played on the
// shipped sample game in the real frame, by keys as the canvas receives
// them: F1's first line is drawn whole inside the help's panel from its
// first showing, and its picture of the player shows whole or not at all
// when it scrolls; every line of a message rising over the game is drawn
// whole inside the canvas until the message goes.
#include "CEditorWnd.h"
#include "CGameOptions.h"
#include "CSFMLWnd.h"
#include "GUI/CImageBox.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"
#include "tools/support/DrawnRows.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace GUI;

namespace
{
// Layouts are in whole pixels only after rounding.
constexpr float kTolerance = 0.5f;

// A size of the canvas, and how a user gets it.
struct SCanvas
{
    const char* name;
    // The canvas's own size, or, for a frame, the frame's.
    int width;
    int height;
    bool frame;
};

// The frame's default size first: smaller canvases after it are the
// canvas's own, larger ones the frame's.
const SCanvas kCanvases[] = {{"in the default frame", 1000, 750, true},
                             {"at 800 x 600", 800, 600, false},
                             {"in a 1400 x 930 frame", 1400, 930, true},
                             {"at 1250 x 950", 1250, 950, false}};

std::string DescribeRect(const sf::FloatRect& rect)
{
    std::ostringstream text;
    text << "(" << rect.left << ", " << rect.top << ") - (" << rect.left + rect.width << ", "
         << rect.top + rect.height << ")";
    return text.str();
}

bool Inside(const sf::FloatRect& inner, float left, float top, float right, float bottom)
{
    return inner.left >= left - kTolerance && inner.top >= top - kTolerance &&
           inner.left + inner.width <= right + kTolerance && inner.top + inner.height <= bottom + kTolerance;
}

class ScreensAtSizesTest : public testing::Test
{
protected:
    ScreensAtSizesTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    void Use(const SCanvas& canvas)
    {
        if (canvas.frame)
        {
            SizeFrame(mHarness, canvas.width, canvas.height);
            ASSERT_EQ(mHarness.Frame().GetSize(), wxSize(canvas.width, canvas.height));
        }
        else
            SizeCanvas(mHarness, canvas.width, canvas.height);
        ASSERT_TRUE(mHarness.RunFrames(2));
    }

    static float CanvasWidth() { return static_cast<float>(CGameOptions::GetSingleton()->GetWidth()); }
    static float CanvasHeight() { return static_cast<float>(CGameOptions::GetSingleton()->GetHeight()); }

    // Faults of the messages on show: a line drawn out of the canvas.
    static std::vector<std::string> MessageLinesOutside()
    {
        std::vector<std::string> faults;
        for (const CMessageSystem::SRecord& record : CMessageSystem::GetSingleton()->GetVisible())
        {
            const CTextArea* area = record.widget.Get();
            if (!area || !area->mVisible || !area->mLabel || area->mLabel->mText.getFillColor().a == 0)
                continue;
            for (const sf::FloatRect& line : area->mLabel->GetDrawnLineBounds())
                if (!Inside(line, 0.0f, 0.0f, CanvasWidth(), CanvasHeight()))
                    faults.push_back(WStringToUtf8(record.text) + ": a line at " + DescribeRect(line));
        }
        return faults;
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

// F1, pressed at each size, shows the help from its first line, drawn whole
// inside the help's panel and the canvas, the player's picture with it; a
// step down the picture shows whole inside the panel or not at all.
TEST_F(ScreensAtSizesTest, TheHelpShowsItsFirstLineWholeAtEverySize)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    for (const SCanvas& canvas : kCanvases)
    {
        SCOPED_TRACE(canvas.name);
        ASSERT_NO_FATAL_FAILURE(Use(canvas));
        SCOPED_TRACE("a canvas of " + std::to_string(static_cast<int>(CanvasWidth())) + " x " +
                     std::to_string(static_cast<int>(CanvasHeight())));
        mHarness.PressKey(GDK_KEY_F1);
        ASSERT_TRUE(mHarness.RunFrames(3));
        const CWindow* window = CLogic::GetSingleton()->mGameScreens.mControlsWindows[0].Get();
        ASSERT_TRUE(window && window->mVisible);
        const auto* help = dynamic_cast<const CTextArea*>(window->FindObject("help"));
        const CGUIObject* panel = window->FindObject("controls-scroll");
        const auto* portrait = dynamic_cast<const CImageBox*>(panel ? panel->FindObject("avatar") : nullptr);
        ASSERT_TRUE(help && panel && portrait);
        EXPECT_EQ(help->mText.find(L"Your keys"), 0u) << WStringToUtf8(help->mText);
        EXPECT_TRUE(RowDrawn(*help, false))
            << "the first line, at " << help->mPos.y << " in the panel from " << panel->mClientRect.top;
        const std::vector<sf::FloatRect> lines = help->mLabel->GetDrawnLineBounds();
        ASSERT_FALSE(lines.empty());
        // Texts stand at the whole pixel their place falls in, and the panel
        // shows from the pixel its corner falls in.
        const Box& client = panel->mClientRect;
        EXPECT_TRUE(Inside(lines.front(), std::floor(client.left), std::floor(client.top), client.right,
                           client.bottom))
            << DescribeRect(lines.front());
        EXPECT_TRUE(Inside(lines.front(), 0.0f, 0.0f, CanvasWidth(), CanvasHeight()))
            << DescribeRect(lines.front());
        ASSERT_TRUE(portrait->mFrontSprite);
        EXPECT_TRUE(portrait->mFrontSprite->GetVisible()) << "the player's picture";

        // A step down, and up again.
        for (const unsigned key : {GDK_KEY_Down, GDK_KEY_Up})
        {
            mHarness.PressKey(key);
            ASSERT_TRUE(mHarness.RunFrames(2));
            const bool whole = portrait->mPos.y >= std::floor(client.top) - kTolerance &&
                               portrait->mPos.y + portrait->mSize.y <= client.bottom + kTolerance;
            EXPECT_EQ(portrait->mFrontSprite->GetVisible(), whole)
                << "the picture at " << portrait->mPos.y << ", the panel from " << client.top;
        }
        EXPECT_TRUE(RowDrawn(*help, false)) << "the first line, back at the top";
        mHarness.PressKey(GDK_KEY_Escape);
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_FALSE(window->mVisible);
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// Two messages, the first of more lines than one, rise over the running game at each
// size: every frame until both are gone, every line drawn lies whole inside
// the canvas, up to the last frames of the first one near its top edge.
TEST_F(ScreensAtSizesTest, MessagesRiseWholeInsideTheCanvasAtEverySize)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    // Nothing ends the game while the messages rise.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    CMessageSystem* messages = CMessageSystem::GetSingleton();
    for (const SCanvas& canvas : kCanvases)
    {
        SCOPED_TRACE(canvas.name);
        ASSERT_NO_FATAL_FAILURE(Use(canvas));
        messages->AddMessage(L"None is left standing: the east gate creaks open, and the chase goes on "
                             L"beyond it.");
        messages->AddMessage(L"The south-east gate creaks open: the way home.");
        int lines = 0;
        float highest = CanvasHeight();
        int frames = 0;
        for (; frames < 2000 && !messages->GetMessages().empty(); ++frames)
        {
            ASSERT_TRUE(mHarness.RunFrames(1));
            const std::vector<std::string> outside = MessageLinesOutside();
            ASSERT_EQ(outside, std::vector<std::string>()) << "frame " << frames;
            for (const CMessageSystem::SRecord& record : messages->GetVisible())
                if (const CTextArea* area = record.widget.Get(); area && area->mLabel)
                    for (const sf::FloatRect& line : area->mLabel->GetDrawnLineBounds())
                        if (area->mLabel->mText.getFillColor().a > 0)
                        {
                            highest = std::min(highest, line.top);
                            lines = std::max(lines, area->GetLineCount());
                        }
        }
        EXPECT_TRUE(messages->GetMessages().empty()) << "after " << frames << " frames";
        EXPECT_GE(lines, 2) << "the first message's lines";
        // Shown right up to the edge it goes at.
        EXPECT_LT(highest, CMessageSystem::kFontSize) << "the highest line seen";
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
