#include "GUI/CNotepad.h"

#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using GUI::CNotepad;

namespace
{
class CNotepadTest : public GuiTest
{
protected:
    CNotepadTest() { notepad = CNotepad::GetSingleton(); }

    GUI::CButton* Button(int n) const
    {
        return dynamic_cast<GUI::CButton*>(mRoot->FindObject("caption-btn" + std::to_string(n)));
    }

    CNotepad* notepad = nullptr;
};
} // namespace

TEST_F(CNotepadTest, BuildsItsHiddenWindowWithTwoScrolledPanels)
{
    GUI::CWindow* window = notepad->GetWindow();
    ASSERT_EQ(mRoot->FindObject("notepad"), window);
    EXPECT_EQ(window->mZ, 16u);
    EXPECT_EQ(window->mRelPos, sf::Vector2f(0.5f, 0.5f));
    EXPECT_EQ(window->mAbsPos, sf::Vector2f(-350.0f, -300.0f));
    EXPECT_EQ(window->mAbsSize, sf::Vector2f(700.0f, 600.0f));
    EXPECT_FALSE(window->mVisible);
    EXPECT_EQ(window->FindObject("np-caption-panel"), notepad->GetCaptionPanel());
    EXPECT_EQ(notepad->GetCaptionPanel()->mVScrollBar.Get(), notepad->GetCaptionBar());
    EXPECT_EQ(window->FindObject("np-caption-sb"), notepad->GetCaptionBar());
    EXPECT_EQ(notepad->GetCaptionBar()->mHandleSize, 0.05f);
    EXPECT_EQ(notepad->GetPagePanel()->mVScrollBar.Get(), notepad->GetPageBar());
    EXPECT_EQ(window->FindObject("np-page-sb"), notepad->GetPageBar());
    EXPECT_EQ(notepad->GetPagePanel()->FindObject("np-page-content"), notepad->GetPageContent());
    // The page lies in front of the notepad's picture.
    EXPECT_LT(notepad->GetPageContent()->mZ, window->mZ);
}

// Ten captions stack downwards at 20-pixel steps, and the caption panel's bar
// scrolls the last one into view.
TEST_F(CNotepadTest, TenCaptionsStackAndScroll)
{
    for (int n = 0; n < 10; ++n)
    {
        CNotepad::SCaption* record = notepad->AddCaption(L"Caption " + std::to_wstring(n));
        ASSERT_EQ(record->button.Get(), Button(n));
        EXPECT_FALSE(Button(n)->mVisible);
    }
    notepad->ShowCaption(L"");
    // A caption added while the notepad is open shows at once.
    notepad->AddCaption(L"Caption 10");
    EXPECT_TRUE(Button(10)->mVisible);
    Layout();
    for (int n = 0; n <= 10; ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(Button(n)->GetText(), L"Caption " + std::to_wstring(n));
        EXPECT_FLOAT_EQ(Button(n)->mSize.y, 20.0f);
        EXPECT_FLOAT_EQ(Button(n)->mPos.y - Button(0)->mPos.y, 20.0f * static_cast<float>(n));
        EXPECT_FLOAT_EQ(Button(n)->mSize.x, notepad->GetCaptionPanel()->mClientRect.Width());
    }
    // 600 x 0.94 pixels of panel hold all eleven; shrink the window to make
    // them overflow.
    notepad->GetWindow()->mAbsSize = sf::Vector2f(700.0f, 150.0f);
    Layout();
    const GUI::Box panel = notepad->GetCaptionPanel()->mClientRect;
    ASSERT_GT(Button(10)->mPos.y + 20.0f, panel.bottom);
    notepad->GetCaptionBar()->SetValue(1.0f);
    Layout();
    Layout();
    EXPECT_NEAR(Button(10)->mPos.y + 20.0f, panel.bottom, 1.0f);
    // Showing the notepad scrolls back to the top.
    notepad->ShowCaption(L"");
    Layout();
    Layout();
    EXPECT_FLOAT_EQ(Button(0)->mPos.y, panel.top);
}

// A caption's pages show in order, each followed by a blank line; a click on
// the caption's button shows them; an unknown caption leaves the page as it
// was.
TEST_F(CNotepadTest, ACaptionShowsItsPagesJoinedByBlankLines)
{
    notepad->AddCaption(L"Other")->pages.push_back(L"elsewhere");
    CNotepad::SCaption* guards = notepad->AddCaption(L"Guards");
    guards->pages = {L"one", L"two", L"three"};
    notepad->ShowCaption(L"Guards");
    EXPECT_TRUE(notepad->GetWindow()->mVisible);
    EXPECT_EQ(notepad->GetPageContent()->mText, L"one\n\ntwo\n\nthree\n\n");
    notepad->ShowCaption(L"nobody");
    EXPECT_EQ(notepad->GetPageContent()->mText, L"one\n\ntwo\n\nthree\n\n");

    Layout();
    GUI::CButton* other = Button(0);
    Click(other->mPos.x + 5.0f, other->mPos.y + 5.0f);
    EXPECT_EQ(notepad->GetPageContent()->mText, L"elsewhere\n\n");
}

TEST_F(CNotepadTest, FindCaptionIsExact)
{
    CNotepad::SCaption* guards = notepad->AddCaption(L"Guards");
    EXPECT_EQ(notepad->FindCaption(L"Guards"), guards);
    for (const wchar_t* other : {L"guards", L"Guards ", L"Guard", L"", L"GUARDS"})
        EXPECT_EQ(notepad->FindCaption(other), nullptr) << other;
}

// Clearing removes every caption with its button and empties the page: the
// next game starts with an empty notepad whose captions count from 0 again.
TEST_F(CNotepadTest, ClearEmptiesTheNotepad)
{
    notepad->AddCaption(L"Guards")->pages.push_back(L"old quest");
    notepad->AddCaption(L"Captain");
    notepad->ShowCaption(L"Guards");
    notepad->Clear();
    EXPECT_TRUE(notepad->GetCaptions().empty());
    EXPECT_EQ(notepad->FindCaption(L"Guards"), nullptr);
    EXPECT_EQ(Button(0), nullptr);
    EXPECT_EQ(Button(1), nullptr);
    EXPECT_TRUE(notepad->GetPageContent()->mText.empty());
    notepad->AddCaption(L"New");
    EXPECT_EQ(Button(0)->GetText(), L"New");
    Layout();
}

// Opened as a player opens it, the notepad shows notes at once: the newest
// caption's at first, afterwards those of the caption chosen last, with the
// pages written under it meanwhile.
TEST_F(CNotepadTest, OpeningShowsTheNotesOfTheCaptionChosenLastOrTheNewest)
{
    notepad->Open();
    EXPECT_TRUE(notepad->GetWindow()->mVisible);
    EXPECT_TRUE(notepad->GetPageContent()->mText.empty());

    notepad->AddPage(L"Guards", L"first note");
    notepad->AddPage(L"Captain", L"the captain's note");
    notepad->Open();
    EXPECT_EQ(notepad->GetPageContent()->mText, L"the captain's note\n\n");

    Layout();
    GUI::CButton* guards = Button(0);
    Click(guards->mPos.x + 5.0f, guards->mPos.y + 5.0f);
    notepad->Hide();
    notepad->AddPage(L"Guards", L"second note");
    notepad->AddPage(L"Other", L"elsewhere");
    notepad->Open();
    EXPECT_EQ(notepad->GetPageContent()->mText, L"first note\n\nsecond note\n\n");

    // A new game's notepad starts over with its newest caption.
    notepad->Clear();
    notepad->AddPage(L"Guards", L"a new game's note");
    notepad->AddPage(L"Later", L"later note");
    notepad->Open();
    EXPECT_EQ(notepad->GetPageContent()->mText, L"later note\n\n");
}

// The in-game screen set shows and hides the notepad as its "notepad" screen,
// opened on notes; the HUDs, which its picture would let through, make way
// while it is open and come back when it closes.
TEST_F(CNotepadTest, TheScreenSetShowsAndHidesIt)
{
    GUI::CGameScreens& screens = CLogic::GetSingleton()->mGameScreens;
    notepad->AddPage(L"Guards", L"a note");
    screens.Show(L"hud");
    GUI::CWindow* hud = screens.mHuds[0].mWindow.Get();
    ASSERT_TRUE(hud && hud->mVisible);
    screens.Show(L"notepad");
    EXPECT_TRUE(notepad->GetWindow()->mVisible);
    EXPECT_EQ(notepad->GetPageContent()->mText, L"a note\n\n");
    EXPECT_FALSE(hud->mVisible);
    EXPECT_FALSE(screens.mCompass.mWindow->mVisible);
    screens.Hide(L"notepad");
    EXPECT_FALSE(notepad->GetWindow()->mVisible);
    EXPECT_TRUE(hud->mVisible);
    screens.Show(L"notepad");
    screens.HideAll();
    EXPECT_FALSE(notepad->GetWindow()->mVisible);
    EXPECT_FALSE(hud->mVisible);
}
