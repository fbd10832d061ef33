#include "GUI/CTextArea.h"

#include "GUI/CButton.h"
#include "GUI/CScrollPanel.h"
#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "support/GuiTestSupport.h"
#include "support/RecordedDiagnostics.h"
#include "support/RecordingWidget.h"

#include <SFML/Graphics/Font.hpp>

#include <string>
#include <vector>

using namespace GUI;

namespace
{
constexpr unsigned kSize = 20;

// A text area at (100, 100) with the test font at 20 pixels; its width is set
// per case from the font's own advances.
class CTextAreaTest : public GuiTest
{
protected:
    CTextAreaTest()
    {
        mArea = mRoot->CreateTextArea("text");
        mArea->SetTextSize(1, kTestFont, static_cast<float>(kSize));
        mFont = mArea->mLabel->mText.getFont();
    }

    float Advance(const std::u32string& text) const
    {
        float width = 0.0f;
        for (char32_t c : text)
            width += mFont->getGlyph(c, kSize, false).advance;
        return width;
    }

    std::u32string Wrapped() const
    {
        const sf::String shown = mArea->mLabel->mText.getString();
        return std::u32string(shown.begin(), shown.end());
    }

    void Wrap(const std::wstring& text, float width)
    {
        SetWidgetRect(mArea, 1, 100, 100, width, 200, false);
        mArea->mText = text;
        mArea->mDirty = true;
        Layout();
    }

    // A text wrapped to a width, and the lines it must make.
    struct WrapCase
    {
        const char* what;
        std::wstring text;
        float width;
        std::u32string wrapped;
        int lines;
    };

    // Wraps the case's text and checks the lines; the builder's text is left
    // as it was.
    void ExpectWraps(const WrapCase& c)
    {
        SCOPED_TRACE(c.what);
        Wrap(c.text, c.width);
        EXPECT_EQ(Wrapped(), c.wrapped);
        EXPECT_EQ(mArea->GetLineCount(), c.lines);
        EXPECT_EQ(mArea->mText, c.text);
    }

    CTextArea* mArea = nullptr;
    const sf::Font* mFont = nullptr;
};
} // namespace

TEST_F(CTextAreaTest, TextWrapsGreedilyAtWordsByTheFontsAdvances)
{
    ASSERT_NE(mFont, nullptr);
    const float m = Advance(U"m");
    const WrapCase cases[] = {
        {"two words, room for one: the break comes before the second", L"abcd efgh", Advance(U"abcd efg"),
         U"abcd \nefgh", 2},
        {"three words, room for two", L"ab cd ef", Advance(U"ab cd e"), U"ab cd \nef", 2},
        {"a word wider than the area breaks inside, again and again", L"mmmmmmmmmm", m * 4.5f,
         U"mmmm\nmmmm\nmm", 3},
        {"a long word after a short one goes down first", L"a mmmmmm", m * 4.5f, U"a \nmmmm\nmm", 3},
        {"spaces at a line end never break", L"abcd      ", Advance(U"abcd"), U"abcd      ", 1},
        {"spaces beyond the end, then a word", L"abcd   ef", Advance(U"abcd "), U"abcd   \nef", 2},
        {"line feeds count and restart the line", L"ab\ncd ef", Advance(U"cd e"), U"ab\ncd \nef", 3},
        {"everything fits", L"ab cd", 500.0f, U"ab cd", 1},
        {"a character wider than the whole area stays", L"m", m * 0.5f, U"m", 1},
        {"empty", L"", 100.0f, U"", 1},
        {"UTF-8 held byte by byte is wrapped by its characters",
         StringToWString("\xC5\xBC\xC3\xB3\xC5\x82w \xC5\xBC"), Advance(U"\u017C\u00F3\u0142w "),
         U"\u017C\u00F3\u0142w \n\u017C", 2},
    };
    for (const WrapCase& c : cases)
    {
        ExpectWraps(c);
        EXPECT_FALSE(mArea->mDirty) << c.what;
    }
}

// A balanced area keeps the lines greedy wrapping gives it, but wraps at the
// narrowest width that needs no more: its words are shared evenly, and a
// short last word does not stand alone on its line.
TEST_F(CTextAreaTest, ABalancedTextSharesItsWordsEvenlyAmongItsLines)
{
    ASSERT_NE(mFont, nullptr);
    const WrapCase cases[] = {
        {"five words, room for four: three and two", L"ab ab ab ab ab", Advance(U"ab ab ab ab"),
         U"ab ab ab \nab ab", 2},
        {"nine words, room for four: three lines of three", L"ab ab ab ab ab ab ab ab ab",
         Advance(U"ab ab ab ab"), U"ab ab ab \nab ab ab \nab ab ab", 3},
        {"a last word wider than the rest stays alone", L"a b mmmmmm", Advance(U"a b mmmmm"), U"a b \nmmmmmm",
         2},
        {"a word that fits the width never breaks, though halves would be narrower", L"Congratulations ab",
         Advance(U"Congratulations a"), U"Congratulations \nab", 2},
        {"a line feed keeps its lines", L"ab\nab ab ab", Advance(U"ab ab ab"), U"ab\nab ab ab", 2},
        {"one line stays one line", L"ab ab", 500.0f, U"ab ab", 1},
    };
    mArea->mBalanced = true;
    for (const WrapCase& c : cases)
        ExpectWraps(c);
}

TEST_F(CTextAreaTest, AutoHeightFitsTheLinesAndTheRelativePaddings)
{
    const sf::FloatRect j = mFont->getGlyph(U'j', kSize, false).bounds;
    const float textHeight = 2.0f * kSize + j.top + j.height;
    struct Case
    {
        const char* what;
        Box relPadding;
        Box absPadding;
        float height;
    };
    const Case cases[] = {
        {"no padding", {}, {}, textHeight},
        {"a tenth at the top and the bottom: divided by 0.8",
         {0.0f, 0.1f, 0.0f, 0.1f},
         {0.0f, 3.0f, 0.0f, 5.0f},
         (8.0f + textHeight) / 0.8f},
        // Relative paddings that add up to the whole height or more leave no
        // height to divide by: the absolute paddings and the text only.
        {"relative paddings of the whole",
         {0.0f, 0.5f, 0.0f, 0.5f},
         {0.0f, 3.0f, 0.0f, 5.0f},
         8.0f + textHeight},
        {"relative paddings of more than the whole", {0.0f, 0.6f, 0.0f, 0.7f}, {}, textHeight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mArea->mAutoHeight = true;
        mArea->mRelPadding = c.relPadding;
        mArea->mAbsPadding = c.absPadding;
        mArea->mRelSize.y = 0.5f;
        RecordedDiagnostics diagnostics;
        Wrap(L"two\nlines", 300.0f);
        const std::string printed = diagnostics.Text();
        EXPECT_EQ(mArea->mRelSize.y, 0.0f);
        EXPECT_NEAR(mArea->mAbsSize.y, c.height, 1e-3f);
        const bool warned =
            printed.find("warning: GUI::CTextArea::WrapText: relative top and bottom paddings of "
                         "`text'") != std::string::npos;
        EXPECT_EQ(warned, c.relPadding.top + c.relPadding.bottom >= 1.0f) << printed;
        // The next layout gives the area that height.
        Layout();
        EXPECT_NEAR(mArea->mSize.y, c.height, 1e-3f);
    }
}

TEST_F(CTextAreaTest, ItsSizeFollowsTheClientHeightAndAChangeWrapsAgain)
{
    SetWidgetRect(mArea, 1, 100, 100, 300, 40, false);
    mArea->SetTextSize(0, kTestFont, 50.0f);
    EXPECT_TRUE(mArea->mDirty);
    mArea->mText = L"Hello";
    Layout();
    // Half of 40, plus 20.
    EXPECT_EQ(mArea->mLabel->GetFontSize(), 40u);
    EXPECT_FALSE(mArea->mDirty);
    EXPECT_EQ(mArea->mLabel->mText.getPosition(), sf::Vector2f(100.0f, 100.0f));
    EXPECT_EQ(mArea->mLabel->mZIndex, static_cast<int>(mArea->mZ) - 1);

    SetWidgetRect(mArea, 1, 100, 100, 500, 60, false);
    mArea->mText = L"Hello world";
    Layout();
    EXPECT_EQ(mArea->mLabel->GetFontSize(), 50u);
    const sf::String shown = mArea->mLabel->mText.getString();
    EXPECT_EQ(shown.toAnsiString(), "Hello world");

    mArea->mCentred = true;
    Layout();
    // The drawn glyphs, not the text's origin, are centred (to the pixel).
    const sf::FloatRect drawn = mArea->mLabel->GetGlobalBounds();
    EXPECT_NEAR(drawn.left + drawn.width / 2.0f, (100.0f + 600.0f) / 2.0f, 1.0f);
    EXPECT_NEAR(drawn.top + drawn.height / 2.0f, (100.0f + 160.0f) / 2.0f, 1.0f);
}

TEST_F(CTextAreaTest, ItDrawsWhiteTextInsideItsClientRectangle)
{
    SetWidgetRect(mArea, 1, 100, 100, 200, 100, false);
    mArea->mText = L"Text that wraps over several lines";
    mArea->mDirty = true;
    Layout();
    EXPECT_GE(mArea->GetLineCount(), 2);
    const sf::Image frame = Render();
    const sf::IntRect painted = TestImages::PaintedBounds(frame);
    EXPECT_GE(painted.left, 100);
    EXPECT_GE(painted.top, 100);
    EXPECT_LE(painted.left + painted.width, 300);
    EXPECT_LE(painted.top + painted.height, 100 + mArea->GetLineCount() * static_cast<int>(kSize) + 10);
    bool white = false;
    for (int y = painted.top; y < painted.top + painted.height && !white; ++y)
        for (int x = painted.left; x < painted.left + painted.width && !white; ++x)
            white = frame.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == sf::Color::White;
    EXPECT_TRUE(white);
    mArea->SetVisible(false, true);
    Layout();
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}

// A text area made narrower (a window resized smaller) wraps its text again
// to the new width, and wider, back into fewer lines.
TEST_F(CTextAreaTest, AChangeOfWidthWrapsAgain)
{
    SetWidgetRect(mArea, 1, 100, 100, 600, 100, false);
    mArea->mText = L"Text that fits a wide area but not a narrow one";
    mArea->mDirty = true;
    Layout();
    EXPECT_EQ(mArea->GetLineCount(), 1);
    SetWidgetRect(mArea, 1, 100, 100, 200, 100, false);
    Layout();
    EXPECT_GE(mArea->GetLineCount(), 3);
    SetWidgetRect(mArea, 1, 100, 100, 600, 100, false);
    Layout();
    EXPECT_EQ(mArea->GetLineCount(), 1);
}

// Scrolled in a panel, a text shows whole lines only: the line that the
// panel's edge would cut (a "J" cut at its baseline reads "I") is left out.
// Outside a panel every line is drawn.
TEST_F(CTextAreaTest, InAScrollPanelOnlyWholeLinesAreDrawn)
{
    const std::wstring lines = L"Jj one\nJj two\nJj three\nJj four";
    CScrollPanel* panel = mRoot->CreateScrollPanel("panel");
    SetWidgetRect(panel, 1, 100, 100, 300, 50, false);
    CTextArea* text = panel->CreateTextArea("lines");
    text->mRelSize = sf::Vector2f(1.0f, 0.0f);
    text->mAutoHeight = true;
    text->SetTextSize(1, kTestFont, static_cast<float>(kSize));
    text->mText = lines;
    Layout();
    Layout();
    // Lines 20 pixels apart reach 4 or 5 below the next one's top: two fit
    // whole in 50 pixels.
    const std::vector<sf::FloatRect> drawn = text->mLabel->GetDrawnLineBounds();
    ASSERT_EQ(drawn.size(), 2u);
    for (const sf::FloatRect& line : drawn)
        EXPECT_LE(line.top + line.height, 150.0f);
    const sf::IntRect painted = TestImages::PaintedBounds(Render());
    EXPECT_GE(painted.top, 100);
    EXPECT_LE(painted.top + painted.height, 150);
    EXPECT_GT(painted.top + painted.height, 140);

    SetWidgetRect(mArea, 1, 500, 100, 280, 50, false);
    mArea->mText = lines;
    mArea->mDirty = true;
    Layout();
    EXPECT_EQ(mArea->mLabel->GetDrawnLineBounds().size(), 4u);
}

// A panel laid out at a fraction of a pixel, as a window's share of its
// height gives (12 % of 883 is 105.96): its first line, placed at the whole
// pixel its top falls in, is drawn.
TEST_F(CTextAreaTest, InAScrollPanelTheFirstLineIsDrawnWhereverThePanelsTopFalls)
{
    CScrollPanel* panel = mRoot->CreateScrollPanel("panel");
    CTextArea* text = panel->CreateTextArea("lines");
    text->mRelSize = sf::Vector2f(1.0f, 0.0f);
    text->mAutoHeight = true;
    text->SetTextSize(1, kTestFont, static_cast<float>(kSize));
    text->mText = L"Jj one\nJj two";
    for (const float top : {100.0f, 100.04f, 100.5f, 100.96f})
    {
        SCOPED_TRACE(top);
        SetWidgetRect(panel, 1, 100, top, 300, 100, false);
        Layout();
        Layout();
        const std::vector<sf::FloatRect> drawn = text->mLabel->GetDrawnLineBounds();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_LT(drawn.front().top, 100.0f + static_cast<float>(kSize));
    }
}

TEST_F(CTextAreaTest, ItPassesEveryEventOnAndAPressReleasesTheCapture)
{
    SetWidgetRect(mArea, 1, 0, 0, 100, 100, false);
    CRecordingWidget* behind = CRecordingWidget::Add(mRoot, "behind", 40, 0, 0, 100, 100);
    CRecordingWidget* holder = CRecordingWidget::Add(mRoot, "holder", 5, 500, 500, 5, 5);
    Layout();
    for (int kind = 0; kind < CGUIObject::kEventKinds; ++kind)
        EXPECT_TRUE(mArea->OnEvent(10, 10, kind)) << kind;
    mRoot->SetCaptured(holder);
    Press(10, 10);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    EXPECT_EQ(behind->mEvents.front(), EVENT_LEFT_PRESSED);
}
