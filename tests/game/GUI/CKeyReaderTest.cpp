#include "GUI/CKeyReader.h"

#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudStaticText.h"
#include "input/Keys.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingWidget.h"

#include <string>
#include <vector>

using namespace GUI;

namespace
{
const sf::Color kNormal(0, 90, 160);
const sf::Color kReaderHover(0, 160, 90);
const sf::Color kWaiting(160, 0, 90);

// A reader at (100, 100), 100 x 30, with a widget elsewhere to click on.
class CKeyReaderTest : public GuiTest
{
protected:
    CKeyReaderTest()
    {
        mReader = mRoot->CreateKeyReader("key");
        SetWidgetRect(mReader, 1, 100, 100, 100, 30, false);
        mReader->SetImages(Image("normal", kNormal), Image("hover", kReaderHover),
                           Image("waiting", kWaiting));
        mReader->mWaitText = L"Press a key";
        mReader->mOnWaitStart = [this](const std::wstring& text) { mWaitStarts.push_back(text); };
        mReader->mOnKeyChosen = [this] { ++mChosen; };
        // Covers 400 to 450 on both axes, so a click at (420, 420) hits this widget and misses the
        // reader, which ends at x 200 and y 130.
        mElsewhere = CRecordingWidget::Add(mRoot, "elsewhere", 20, 400, 400, 50, 50);
        Layout();
    }

    std::string Label() const { return mReader->mLabel->mText.getString().toAnsiString(); }
    void StartWaiting()
    {
        // The clock moves on first, so a test that waits twice does not click twice at the same
        // moment.
        mNow += 1.0f;
        Click(150, 115);
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_TRUE(mReader->mWaiting);
    }
    void Key(int code, bool pressed = true)
    {
        const System::Event::KeyEvent key{code, false, false, false};
        if (pressed)
            mRoot->KeyPressed(key);
        else
            mRoot->KeyReleased(key);
    }
    sf::Color Shown()
    {
        Layout();
        // Five pixels inside the reader's top left corner, laid out just before so that a state
        // changed since the last picture counts.
        return Render().getPixel(105, 105);
    }

    CKeyReader* mReader = nullptr;
    CRecordingWidget* mElsewhere = nullptr;
    std::vector<std::wstring> mWaitStarts;
    int mChosen = 0;
};
} // namespace

TEST_F(CKeyReaderTest, SetKeyShowsTheNameOfAKnownCodeAndNothingElse)
{
    struct Case
    {
        int code;
        const char* shown;
        int key;
    };
    const Case cases[] = {
        {Key::A, "A", Key::A},
        {Key::F5, "F5", Key::F5},
        {MOUSE_KEY_BASE + Mouse::Left, "LMB", 321},
        {MOUSE_KEY_BASE + Mouse::Right, "RMB", 322},
        {Key::Escape, "???", -1},
        {9999, "???", -1},
        {-1, "???", -1},
    };
    EXPECT_EQ(Label(), "???");
    EXPECT_EQ(mReader->mKey, -1);
    for (const Case& c : cases)
    {
        // The same reader takes the codes in turn: Escape follows RMB, so its row proves that a
        // refused code clears 322 rather than leaving it.
        mReader->SetKey(c.code);
        EXPECT_EQ(Label(), c.shown) << c.code;
        EXPECT_EQ(mReader->mKey, c.key) << c.code;
    }
    // Setting a key from code is not a choice by the user, so the callback stays silent.
    EXPECT_EQ(mChosen, 0);
}

TEST_F(CKeyReaderTest, AClickStartsWaitingAndTheNextKeyIsChosen)
{
    EXPECT_EQ(Shown(), kNormal);
    Move(150, 115);
    EXPECT_EQ(Shown(), kReaderHover);
    // Gives the reader a key to lose: the -1 after the release below then comes from the start of
    // the wait.
    mReader->SetKey(Key::B);

    Press(150, 115);
    EXPECT_TRUE(mReader->mPressed);
    // The callback comes on the press, while the wait itself and the capture begin on the release.
    EXPECT_EQ(mWaitStarts, std::vector<std::wstring>{L"Press a key"});
    EXPECT_FALSE(mReader->mWaiting);
    Release(150, 115);
    EXPECT_TRUE(mReader->mWaiting);
    EXPECT_FALSE(mReader->mPressed);
    EXPECT_EQ(Label(), "???");
    EXPECT_EQ(mReader->mKey, -1);
    EXPECT_EQ(mRoot->GetCaptured(), mReader);
    EXPECT_EQ(Shown(), kWaiting);

    // Releases are not keys.
    Key(Key::C, false);
    EXPECT_TRUE(mReader->mWaiting);
    Key(Key::C);
    EXPECT_FALSE(mReader->mWaiting);
    EXPECT_EQ(Label(), "C");
    EXPECT_EQ(mReader->mKey, Key::C);
    EXPECT_EQ(mChosen, 1);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    // The pointer never left (150, 115), so the reader falls back to its hover image, not the
    // normal one.
    EXPECT_EQ(Shown(), kReaderHover);
}

TEST_F(CKeyReaderTest, WhileWaitingAClickAnywhereIsAMouseButton)
{
    StartWaiting();
    // The reader holds the capture: a right press on another widget is its.
    mRoot->DispatchMouseEvent(420, 420, EVENT_RIGHT_PRESSED);
    EXPECT_EQ(mReader->mKey, 322);
    EXPECT_EQ(Label(), "RMB");
    EXPECT_EQ(mChosen, 1);
    EXPECT_FALSE(mReader->mWaiting);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);

    StartWaiting();
    mNow += 1.0f;
    Press(420, 420);
    // The left button is stored as 321, one below the right button's 322.
    EXPECT_EQ(mReader->mKey, 321);
    EXPECT_EQ(Label(), "LMB");
    EXPECT_EQ(mChosen, 2);
    // That press was the key, not the start of another wait.
    Release(420, 420);
    EXPECT_FALSE(mReader->mWaiting);
}

TEST_F(CKeyReaderTest, EscapeClearsTheKeyWithoutChoosingOne)
{
    mReader->SetKey(Key::D);
    StartWaiting();
    Key(Key::Escape);
    EXPECT_EQ(Label(), "???");
    EXPECT_EQ(mReader->mKey, -1);
    EXPECT_EQ(mChosen, 0);
    EXPECT_FALSE(mReader->mWaiting);
    EXPECT_EQ(mRoot->GetCaptured(), nullptr);
    // Keys reach it only while it waits.
    Key(Key::E);
    EXPECT_EQ(mReader->mKey, -1);
}

TEST_F(CKeyReaderTest, ItsLabelIsSizedWithoutReloadingTheFontAndCentredWhenAsked)
{
    mReader->mLabel->SetFont(kTestFont, 20);
    const sf::Font* font = mReader->mLabel->mText.getFont();
    mReader->mRelTextSize = 0.5f;
    mReader->mAbsTextSize = 2.0f;
    mReader->mCentreText = true;
    mReader->SetKey(Key::Space);
    Layout();
    // Half the reader's height of 30 plus the absolute 2: 0.5 * 30 + 2 = 17.
    EXPECT_EQ(mReader->mLabel->mText.getCharacterSize(), 17u);
    EXPECT_EQ(mReader->mLabel->mText.getFont(), font);
    const sf::FloatRect drawn = mReader->mLabel->GetGlobalBounds();
    EXPECT_NEAR(drawn.left + drawn.width / 2.0f, (100.0f + 200.0f) / 2.0f, 1.0f);
    mReader->SetVisible(false, true);
    Layout();
    EXPECT_FALSE(mReader->mLabel->GetVisible());
    EXPECT_EQ(TestImages::PaintedBounds(Render()), sf::IntRect());
}
