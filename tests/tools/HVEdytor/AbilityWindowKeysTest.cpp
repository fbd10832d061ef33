// The ability window of the sample game in the editor's canvas: Tab opens
// it, and Tab closes it again whatever was clicked in it (a node, its
// tooltip, a slot of the ability bar, empty space) and wherever the pointer
// went afterwards. The pointer leaving the canvas gave the keyboard to the
// palette tree, whose own keyboard navigation took the next Tab to give the
// focus back: that Tab never reached the game.
#include "CEditorWnd.h"
#include "CSFMLWnd.h"
#include "GUI/AbilityBar.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class AbilityWindowKeysTest : public testing::Test
{
protected:
    AbilityWindowKeysTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CLogic* Logic() { return CLogic::GetSingleton(); }
    static GUI::CGameScreens& Screens() { return Logic()->mGameScreens; }
    static GUI::CWindow* Window() { return Screens().mAbilityWindows[0].Get(); }
    // The fire page's first node, which the player has learnt.
    static const GUI::CAbilityTreeDisplayer::CAbilityNodeMirror* FirstNode()
    {
        GUI::CGUIObject* page = Window()->FindObject("abilities-fire");
        auto* tree =
            page ? dynamic_cast<GUI::CAbilityTreeDisplayer*>(page->FindObject("abilities")) : nullptr;
        return tree && !tree->GetNodes().empty() ? tree->GetNodes().front().get() : nullptr;
    }

    // The pointer rests over the node until its tooltip shows, and the
    // tooltip is clicked.
    void ClickTheTooltip()
    {
        const GUI::CButton* node = FirstNode() ? FirstNode()->button.Get() : nullptr;
        ASSERT_NE(node, nullptr);
        mHarness.SendCanvasMouse(wxEVT_MOTION, static_cast<int>(node->mPos.x + node->mSize.x / 2.0f),
                                 static_cast<int>(node->mPos.y + node->mSize.y / 2.0f));
        const GUI::CWindow* tooltip = nullptr;
        ASSERT_TRUE(mHarness.RunUntil(
            [&]
            {
                tooltip = FirstNode() ? FirstNode()->tooltip.Get() : nullptr;
                return tooltip && tooltip->mVisible;
            }))
            << "no tooltip";
        ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget(tooltip));
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(AbilityWindowKeysTest, TabClosesItWhateverWasClickedInIt)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    struct Case
    {
        const char* name;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"a node", [this] { mHarness.ClickWidget(FirstNode()->button.Get()); }},
        {"its tooltip", [this] { ClickTheTooltip(); }},
        {"a slot of the bar", [this] { mHarness.ClickWidget(Screens().mBars[0].mSlots[0].Get()); }},
        {"empty space",
         [this]
         {
             // In the margin left of the tree.
             mHarness.ClickCanvasAt(static_cast<int>(Window()->mPos.x + Window()->mSize.x * 0.02f),
                                    static_cast<int>(Window()->mPos.y + Window()->mSize.y * 0.6f));
         }},
    };
    for (const Case& c : cases)
        for (const bool pointerLeaves : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (pointerLeaves ? ", the pointer leaving the canvas" : ""));
            ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Abilities"));
            ASSERT_EQ(Logic()->mOpenPanel, L"abilities0");
            ASSERT_NE(FirstNode(), nullptr);
            ASSERT_NO_FATAL_FAILURE(c.click());
            ASSERT_EQ(Logic()->mOpenPanel, L"abilities0") << "the click closed the window";
            if (pointerLeaves)
            {
                mHarness.SendCanvasMouse(wxEVT_LEAVE_WINDOW, -1, 300);
                ASSERT_TRUE(mHarness.RunFrames(1));
                EXPECT_TRUE(mHarness.HasFocusInFrame(mHarness.Frame().mCanvas))
                    << "the game lost the keyboard";
            }
            ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Abilities"));
            EXPECT_EQ(Logic()->mOpenPanel, L"");
            EXPECT_FALSE(Window()->mVisible);
            // Closed or not, the next test starts with the window closed.
            if (!Logic()->mOpenPanel.empty())
            {
                ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Abilities"));
            }
            mHarness.SendCanvasMouse(wxEVT_ENTER_WINDOW, 300, 300);
            ASSERT_TRUE(mHarness.RunFrames(1));
        }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
