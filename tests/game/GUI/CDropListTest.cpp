/*
 * Tests of the drop-down list with clicks on a laid-out window. The fixture builds a list of three
 * options with one shared text style, and the tests check the buttons it makes for itself and how
 * they move between the closed and the open state. Opening captures the mouse and enlarges the
 * list; a choice or a press elsewhere shrinks it again. mAbsSize changes at once, while mPos and
 * mSize follow at the next Layout().
 */
#include "GUI/CDropList.h"

#include "GUI/CButton.h"
#include "GUI/CWindow.h"
#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudStaticText.h"
#include "support/GuiTestSupport.h"

#include <string>
#include <vector>

using namespace GUI;

namespace
{
// A list at (100, 100), 120 x 20, under a window filling the root, with the
// three options of a difficulty setting.
class CDropListTest : public GuiTest
{
protected:
    CDropListTest()
    {
        mWindow = mRoot->CreateWindow("window");
        mWindow->mRelSize = {1.0f, 1.0f};
        mList = mWindow->CreateDropList("NAME");
        // Column 1 means pixels. The closed list is 20 high, which the click positions below rely
        // on.
        SetWidgetRect(mList, 1, 100, 100, 120, 20, false);
        mList->mOptionStyle.font = kTestFont;
        mList->mOptionStyle.absTextSize = 12.0f;
        mList->mOptionStyle.textColor = sf::Color::Yellow;
        mList->mOptionStyle.centred = true;
        for (const wchar_t* text : {L"Easy", L"Normal", L"Hard"})
            mList->AddOption(text);
        mList->SetSelectedText(L"Normal");
        Layout();
    }

    CWindow* mWindow = nullptr;
    CDropList* mList = nullptr;
};
} // namespace

TEST_F(CDropListTest, ItsButtonsAreNamedAfterTheListAndStyledAsTold)
{
    EXPECT_EQ(mList->mSelected->mName, "NAME_selected");
    EXPECT_EQ(mList->mSelected->mZ, mList->mZ - 1);
    ASSERT_EQ(mList->mOptions.size(), 3u);
    const char* names[] = {"NAME0", "NAME1", "NAME2"};
    const wchar_t* texts[] = {L"Easy", L"Normal", L"Hard"};
    for (size_t i = 0; i < 3; ++i)
    {
        CButton* option = mList->mOptions[i];
        EXPECT_EQ(option->mName, names[i]);
        EXPECT_EQ(mList->FindObject(names[i]), option);
        // The list is at 27 under its window and its selected button at 26; a lower z is nearer,
        // so the options at 22 lie in front of both.
        EXPECT_EQ(option->mZ, 22u);
        EXPECT_EQ(option->GetText(), texts[i]);
        EXPECT_EQ(option->mClickText, texts[i]);
        EXPECT_TRUE(option->mCentreText);
        EXPECT_EQ(option->mAbsTextSize, 12.0f);
        EXPECT_EQ(option->mLabel->mText.getFillColor(), sf::Color::Yellow);
        // Closed, each lies under the one before and is hidden.
        EXPECT_EQ(option->mRelPos, sf::Vector2f(0.0f, static_cast<float>(i + 1)));
        EXPECT_FALSE(option->mVisible);
    }
    EXPECT_EQ(mList->GetSelectedText(), L"Normal");
}

TEST_F(CDropListTest, OpenItGrowsToFourTimesItsHeightSharedByItsButtons)
{
    Click(110, 110);
    ASSERT_TRUE(mList->mOpen);
    EXPECT_EQ(mRoot->GetCaptured(), mList);
    // One row for the selected text and one per option: 4 * 20 = 80.
    EXPECT_EQ(mList->mAbsSize.y, 80.0f);
    Layout();
    EXPECT_EQ(mList->mSize.y, 80.0f);
    EXPECT_EQ(mList->mSelected->mPos, sf::Vector2f(100.0f, 100.0f));
    EXPECT_EQ(mList->mSelected->mSize, sf::Vector2f(120.0f, 20.0f));
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(mList->mOptions[i]->mVisible);
        EXPECT_EQ(mList->mOptions[i]->mPos, sf::Vector2f(100.0f, 120.0f + 20.0f * static_cast<float>(i)));
        EXPECT_EQ(mList->mOptions[i]->mSize, sf::Vector2f(120.0f, 20.0f));
    }

    // Nothing is added while open.
    mList->AddOption(L"Insane");
    EXPECT_EQ(mList->mOptions.size(), 3u);

    // A choice: the text goes to the selected button and the list closes.
    mNow += 1.0f;
    // The option rows start at 120, 140 and 160, so y = 165 hits the third.
    Click(110, 165);
    EXPECT_FALSE(mList->mOpen);
    EXPECT_EQ(mList->GetSelectedText(), L"Hard");
    EXPECT_EQ(mList->mAbsSize.y, 20.0f);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    Layout();
    EXPECT_EQ(mList->mSelected->mSize, sf::Vector2f(120.0f, 20.0f));
    for (CButton* option : mList->mOptions)
        EXPECT_FALSE(option->mVisible);
    mList->AddOption(L"Insane");
    EXPECT_EQ(mList->mOptions.size(), 4u);
    EXPECT_EQ(mList->mOptions.back()->mName, "NAME3");
}

TEST_F(CDropListTest, APressElsewhereClosesItWithoutAChoice)
{
    Click(110, 110);
    ASSERT_TRUE(mList->mOpen);
    mNow += 1.0f;
    // The point lies far outside the list, which holds the capture while it is open.
    Press(400, 400);
    EXPECT_FALSE(mList->mOpen);
    EXPECT_EQ(mList->GetSelectedText(), L"Normal");
    EXPECT_EQ(mList->mAbsSize.y, 20.0f);
    mList->Close();
    // Closing a closed list must not shrink it again; another division by four would leave 5.
    EXPECT_EQ(mList->mAbsSize.y, 20.0f);
}

TEST_F(CDropListTest, ItsLeftPaddingIndentsEveryButton)
{
    mList->mRelPadding.left = 0.1f;
    mList->mRelPadding.top = 0.3f;
    mList->mAbsPadding.left = 4.0f;
    Layout();
    // The left padding is moved to the buttons, not copied: kept on the list as well, it would
    // also shift the buttons and indent the text twice. On a button 120 wide it comes to 0.1 * 120
    // + 4 = 16 pixels. The top padding stays with the list.
    EXPECT_EQ(mList->mRelPadding.left, 0.0f);
    EXPECT_EQ(mList->mAbsPadding.left, 0.0f);
    EXPECT_EQ(mList->mRelPadding.top, 0.3f);
    for (CButton* button : {mList->mSelected, mList->mOptions[0], mList->mOptions[2]})
    {
        EXPECT_EQ(button->mRelPadding, (Box{0.1f, 0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(button->mAbsPadding, (Box{4.0f, 0.0f, 0.0f, 0.0f}));
    }
}
