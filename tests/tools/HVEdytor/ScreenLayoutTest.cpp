// Every screen a player opens, shown with content in the editor's canvas on
// the shipped sample game, at the configured 800 x 600, at 1200 x 900 and
// after a resize between them: every visible text lies inside its widget,
// whatever a visible widget draws lies inside the window, and every picture
// a visible widget names is loaded.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CGameOptions.h"
#include "CSFMLWnd.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CCutscenePlayer.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CImageBox.h"
#include "GUI/CKeyReader.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CNotepad.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/LoadingScreen.h"
#include "GUI/WidgetSprites.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "input/Keys.h"
#include "resourcemanager/CResourceManager.h"
#include "support/RecordedDiagnostics.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace GUI;

namespace
{
// Layouts are in whole pixels only after rounding.
constexpr float kWidgetTolerance = 0.5f;
constexpr float kTextTolerance = 1.0f;

std::string PathOf(const CGUIObject& widget)
{
    std::string path = widget.mName;
    for (const CGUIObject* parent = widget.mParent; parent && parent->mParent; parent = parent->mParent)
        path = parent->mName + "/" + path;
    return path;
}

std::string Describe(const Box& box)
{
    std::ostringstream text;
    text << "(" << box.left << ", " << box.top << ") - (" << box.right << ", " << box.bottom << ")";
    return text.str();
}

bool Inside(const Box& inner, const Box& outer, float tolerance)
{
    return inner.left >= outer.left - tolerance && inner.top >= outer.top - tolerance &&
           inner.right <= outer.right + tolerance && inner.bottom <= outer.bottom + tolerance;
}

// What is wrong with the screens on show in a window of that size.
class LayoutCheck
{
public:
    LayoutCheck(float width, float height) : mWindow{0.0f, 0.0f, width, height} {}

    std::vector<std::string> Run()
    {
        Walk(*CRoot::GetSingleton(), false);
        return mFaults;
    }

private:
    void Walk(const CGUIObject& parent, bool clipped)
    {
        for (const auto& child : parent.GetChildren())
        {
            if (child->IsDoomed())
                continue;
            if (child->mVisible)
                Check(*child, clipped);
            Walk(*child, clipped || child->mClipChildren);
        }
    }

    void Check(const CGUIObject& widget, bool clipped)
    {
        const Box rect{widget.mPos.x, widget.mPos.y, widget.mPos.x + widget.mSize.x,
                       widget.mPos.y + widget.mSize.y};
        // Inside a scroll panel only what the panel lets through is seen.
        const Box seen = clipped ? rect.Intersect(widget.mClipRect) : rect;
        if (clipped && (seen.Width() <= 0.0f || seen.Height() <= 0.0f))
            return;
        if (DrawsPicture(widget) && !Inside(seen, mWindow, kWidgetTolerance))
            Fault(widget, "lies at " + Describe(seen) + ", outside the window " + Describe(mWindow));
        CheckText(widget, rect, LabelOf(widget));
        CheckPictures(widget);
    }

    static const CHudStaticText* LabelOf(const CGUIObject& widget)
    {
        switch (widget.mKind)
        {
        case WIDGET_TEXT_AREA:
            return static_cast<const CTextArea&>(widget).mLabel.get();
        case WIDGET_BUTTON:
            return static_cast<const CButton&>(widget).mLabel.get();
        case WIDGET_KEY_READER:
            return static_cast<const CKeyReader&>(widget).mLabel.get();
        default:
            return nullptr;
        }
    }

    void CheckText(const CGUIObject& widget, const Box& rect, const CHudStaticText* label)
    {
        if (!label || !label->GetVisible() || label->mText.getString().isEmpty())
            return;
        const sf::FloatRect bounds = label->GetGlobalBounds();
        if (bounds.width <= 0.0f)
            return;
        const Box drawn{bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
        const std::string text = label->mText.getString().toAnsiString();
        if (!Inside(drawn, rect, kTextTolerance))
            Fault(widget, "draws \"" + text + "\" at " + Describe(drawn) + ", out of its rectangle " +
                              Describe(rect));
        if (!Inside(drawn.Intersect(widget.mClipRect), mWindow, kTextTolerance))
            Fault(widget, "draws \"" + text + "\" at " + Describe(drawn) + ", outside the window");
    }

    // Whether the widget shows a picture of its own (its sprites are
    // stretched over its rectangle).
    static bool DrawsPicture(const CGUIObject& widget)
    {
        switch (widget.mKind)
        {
        case WIDGET_WINDOW:
            return static_cast<const CWindow&>(widget).mBackground != nullptr;
        case WIDGET_TEXT_AREA:
            return static_cast<const CTextArea&>(widget).mBackground != nullptr;
        case WIDGET_BUTTON:
            return static_cast<const CButton&>(widget).mUpSprite != nullptr;
        case WIDGET_IMAGE_BOX:
            return !static_cast<const CImageBox&>(widget).mImages.empty();
        case WIDGET_ABILITY_SLOT:
            return static_cast<const CAbilitySlot&>(widget).mImage != nullptr;
        case WIDGET_PROGRESS_BAR:
        case WIDGET_CHECK_BOX:
        case WIDGET_SCROLL_BAR:
        case WIDGET_KEY_READER:
            return true;
        default:
            return false;
        }
    }

    void CheckPictures(const CGUIObject& widget)
    {
        auto sprite = [&](const std::unique_ptr<CHudSprite>& picture, const char* what)
        {
            if (picture && !HasImage(picture.get()))
                Fault(widget, std::string("has no picture for its ") + what);
        };
        switch (widget.mKind)
        {
        case WIDGET_WINDOW:
            sprite(static_cast<const CWindow&>(widget).mBackground, "background");
            break;
        case WIDGET_TEXT_AREA:
            sprite(static_cast<const CTextArea&>(widget).mBackground, "background");
            break;
        case WIDGET_BUTTON:
        {
            const auto& button = static_cast<const CButton&>(widget);
            sprite(button.mUpSprite, "up state");
            sprite(button.mHoverSprite, "hovered state");
            sprite(button.mDownSprite, "pressed state");
            break;
        }
        case WIDGET_IMAGE_BOX:
            for (const std::string& name : static_cast<const CImageBox&>(widget).mImages)
                if (!System::Resource::CResourceManager::GetSingleton()->GetImage(name))
                    Fault(widget, "names the picture " + name + ", which does not load");
            break;
        case WIDGET_PROGRESS_BAR:
            sprite(static_cast<const CProgressBar&>(widget).mBar, "bar");
            break;
        case WIDGET_CHECK_BOX:
            sprite(static_cast<const CCheckBox&>(widget).mCheckedSprite, "checked state");
            sprite(static_cast<const CCheckBox&>(widget).mUncheckedSprite, "unchecked state");
            break;
        case WIDGET_SCROLL_BAR:
            sprite(static_cast<const CScrollBar&>(widget).mTrack, "track");
            sprite(static_cast<const CScrollBar&>(widget).mHandle, "handle");
            break;
        case WIDGET_KEY_READER:
            if (!static_cast<const CKeyReader&>(widget).mImage)
                Fault(widget, "has no picture");
            break;
        case WIDGET_ABILITY_SLOT:
        {
            const auto& slot = static_cast<const CAbilitySlot&>(widget);
            if (slot.mAbility)
                sprite(slot.mImage, "ability's icon");
            break;
        }
        default:
            break;
        }
    }

    void Fault(const CGUIObject& widget, const std::string& what)
    {
        mFaults.push_back(PathOf(widget) + " " + what);
    }

    Box mWindow;
    std::vector<std::string> mFaults;
};

// One screen of the table: how it is shown and closed again.
struct SScreen
{
    std::string name;
    std::function<void()> show;
    std::function<void()> hide;
    // The loading window slides out of the window once frames run: it is
    // checked as it stands before its slide.
    bool sliding = false;
};

class ScreenLayoutTest : public testing::Test
{
protected:
    ScreenLayoutTest()
    {
        if (!mHarness.IsFrameOpen())
            return;
        SetCanvasSize(800, 600);
    }

    static CLogic* Logic() { return CLogic::GetSingleton(); }
    static CGameScreens& Screens() { return Logic()->mGameScreens; }
    static CMenuScreens& Menus() { return Logic()->mMenuScreens; }

    static void Run(const std::wstring& line)
    {
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
    }

    // The canvas resized as the frame's layout resizes it, and the engine's
    // window size with it.
    void SetCanvasSize(int width, int height)
    {
        mHarness.Frame().mCanvas->SetSize(wxSize(width, height));
        const CGameOptions* options = CGameOptions::GetSingleton();
        ASSERT_TRUE(mHarness.RunUntil(
            [&]
            {
                return options->GetWidth() == static_cast<uint32_t>(width) &&
                       options->GetHeight() == static_cast<uint32_t>(height);
            }))
            << "the canvas stayed " << options->GetWidth() << " x " << options->GetHeight();
    }

    // A two-player game in the sample world with something on every screen:
    // abilities in a bar, skill points, a boss fight, a quest note, the
    // bestiary's first monsters, a message and a save in slot 0.
    void StartGame()
    {
        Run(L"start-new-game new-game-hs");
        ASSERT_EQ(Logic()->GetState(), L"playing");
        ASSERT_NE(CPlayerManager::GetSingleton()->GetPlayer(1), nullptr);
        Run(L"god-mode on");
        // Three walkers die, as a player's kills would end them.
        std::vector<CEnemy*> walkers;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* monster = dynamic_cast<CEnemy*>(physical); monster && monster->mGenre == L"walker" &&
                                                                 monster->mName != L"walker-king" &&
                                                                 walkers.size() < 3)
                walkers.push_back(monster);
        ASSERT_EQ(walkers.size(), 3u);
        for (CEnemy* walker : walkers)
            walker->Kill();
        // The dead leave the world, and the quest notes their deaths, once it
        // runs.
        CGame::GetSingleton()->mFrozen = false;
        ASSERT_TRUE(mHarness.RunUntil([] { return !CNotepad::GetSingleton()->GetCaptions().empty(); }));
        Run(L"set-slot-ability 0 0 fire bolt");
        Run(L"set-slot-ability 1 1 fire bolt");
        Run(L"add-skill-points player0 2");
        Run(L"add-xp 30 player1");
        Run(L"start-boss-fight walker-king");
        CMessageSystem::GetSingleton()->AddMessage(L"A message over the game");
        const std::string user = CGameOptions::GetSingleton()->GetUserFolder();
        ASSERT_TRUE(mHarness.RunFrames(3));
        // Saved as the pause menu saves, with the picture of the game.
        Run(L"capture-screen");
        ASSERT_TRUE(Logic()->SaveGame(user + "/game0.save", true, true));
        ASSERT_TRUE(mHarness.RunFrames(2));
    }

    // The checks, after the frames that lay the screens out.
    void Check(const std::string& where, bool sliding)
    {
        ASSERT_TRUE(mHarness.RunFrames(2));
        if (sliding)
        {
            Menus().mLoading->mAbsPos = sf::Vector2f(0.0f, 0.0f);
            CRoot::GetSingleton()->FrameStarted(0.0f);
        }
        const CGameOptions* options = CGameOptions::GetSingleton();
        for (const std::string& fault :
             LayoutCheck(static_cast<float>(options->GetWidth()), static_cast<float>(options->GetHeight()))
                 .Run())
            ADD_FAILURE() << where << ": " << fault;
    }

    std::vector<SScreen> Table()
    {
        auto game = [](const wchar_t* name)
        {
            return SScreen{WStringToUtf8(name), [name] { Screens().Show(name); },
                           [name]
                           {
                               Screens().Hide(name);
                               Screens().Show(L"hud");
                           }};
        };
        // As the console opens them over the game; leaving them resumes play.
        auto menu = [](const wchar_t* name)
        {
            return SScreen{WStringToUtf8(name), [name] { Run(std::wstring(L"gui-show-menu ") + name); },
                           []
                           {
                               Menus().mHistory.clear();
                               Menus().Back();
                           }};
        };
        // After a death: the game's screens give way to the game-over window.
        auto afterDeath = [](const wchar_t* name)
        {
            return SScreen{WStringToUtf8(name),
                           [name]
                           {
                               Screens().HideAll();
                               Screens().Show(name);
                           },
                           [] { Screens().Show(L"hud"); }};
        };
        std::vector<SScreen> screens = {
            {"hud", [] { Screens().Show(L"hud"); }, [] {}},
            game(L"abilities0"),
            game(L"abilities1"),
            game(L"controls0"),
            game(L"controls1"),
            {"notepad",
             []
             {
                 Screens().Show(L"notepad");
                 const auto& captions = CNotepad::GetSingleton()->GetCaptions();
                 if (!captions.empty())
                     CNotepad::GetSingleton()->ShowCaption(captions.front().caption);
             },
             []
             {
                 Screens().Hide(L"notepad");
                 Screens().Show(L"hud");
             }},
            afterDeath(L"load-game"),
            afterDeath(L"game-over"),
        };
        for (const wchar_t* name : CMenuScreens::kScreenNames)
            if (std::wstring(name) != L"loading")
                screens.push_back(menu(name));
        screens.push_back({"loading", [] { Menus().Show(L"loading"); },
                           []
                           {
                               Menus().CloseAll();
                               Screens().Show(L"hud");
                           },
                           true});
        screens.push_back({"show-loadingscreen", [] { Run(L"show-loadingscreen 1"); },
                           [] { Run(L"show-loadingscreen 0"); }});
        screens.push_back({"cutscene", [] { Run(L"play-cutscene data/cutscene/sample.xml"); },
                           [] { CCutscenePlayer::GetSingleton()->Stop(); }});
        screens.push_back({"conversation", [] { Run(L"start-dialog villager"); },
                           [] { CDialogDisplayer::GetSingleton()->EndDialog(); }});
        screens.push_back({"conversation answers",
                           [this]
                           {
                               Run(L"start-dialog villager");
                               ASSERT_TRUE(mHarness.RunFrames(2));
                               System::Event::KeyEvent space{};
                               space.Code = Key::Space;
                               CDialogDisplayer::GetSingleton()->KeyPressed(space);
                           },
                           [] { CDialogDisplayer::GetSingleton()->EndDialog(); }});
        return screens;
    }

    CEditorHarness mHarness{CEditorHarness::EGame::Shipped};
};
} // namespace

TEST_F(ScreenLayoutTest, EveryScreenFitsTheWindowAtBothSizesAndAfterAResize)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    struct SSize
    {
        int width;
        int height;
        std::string Name() const { return std::to_string(width) + " x " + std::to_string(height); }
    };
    // Each screen is shown at one size and the window then resized to the
    // other; the next screen starts where the last one ended, so every
    // screen is seen shown at each size in turn.
    SSize now{800, 600};
    SSize other{1200, 900};
    for (const SScreen& screen : Table())
    {
        screen.show();
        const std::string at = screen.name + " shown at " + now.Name();
        ASSERT_NO_FATAL_FAILURE(Check(at, screen.sliding));
        if (screen.sliding)
        {
            // It is gone before a resize: shown at the other size as well.
            screen.hide();
            ASSERT_NO_FATAL_FAILURE(SetCanvasSize(other.width, other.height));
            screen.show();
            ASSERT_NO_FATAL_FAILURE(Check(screen.name + " shown at " + other.Name(), true));
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(SetCanvasSize(other.width, other.height));
            ASSERT_NO_FATAL_FAILURE(Check(at + ", resized to " + other.Name(), false));
        }
        screen.hide();
        std::swap(now, other);
    }
    for (const std::string& line : diagnostics.Lines())
        for (const char* bad : {"error", "warning", "ERROR", "WARNING"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
}

namespace
{
// Pixels of the picture inside the area (clipped to the picture).
std::vector<sf::Color> PixelsIn(const sf::Image& picture, sf::IntRect area)
{
    std::vector<sf::Color> pixels;
    const int right = std::min(area.left + area.width, static_cast<int>(picture.getSize().x));
    const int bottom = std::min(area.top + area.height, static_cast<int>(picture.getSize().y));
    for (int y = std::max(0, area.top); y < bottom; ++y)
        for (int x = std::max(0, area.left); x < right; ++x)
            pixels.push_back(picture.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    return pixels;
}

int CountWhere(const std::vector<sf::Color>& pixels, const std::function<bool(const sf::Color&)>& test)
{
    int count = 0;
    for (const sf::Color& pixel : pixels)
        count += test(pixel) ? 1 : 0;
    return count;
}

sf::IntRect Area(const sf::FloatRect& bounds)
{
    return sf::IntRect(static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                       static_cast<int>(std::ceil(bounds.width)), static_cast<int>(std::ceil(bounds.height)));
}
} // namespace

TEST_F(ScreenLayoutTest, TheAvatarOfAHurtPlayerLooksHurt)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    Run(L"start-new-game");
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    const CImageBox* avatar = Screens().mHuds[0].mAvatar.Get();
    ASSERT_NE(avatar, nullptr);
    // The face, inside the turning rings.
    auto face = [&]
    {
        const sf::Vector2f centre = avatar->mPos + avatar->mSize / 2.0f;
        return PixelsIn(CaptureCanvas(mHarness), sf::IntRect(static_cast<int>(centre.x) - 30,
                                                             static_cast<int>(centre.y) - 26, 60, 60));
    };
    const float maxHp = player->mStats.mCurrent.Get(aMaxHP);
    player->mStats.mHP = maxHp;
    ASSERT_TRUE(mHarness.RunFrames(3));
    const std::vector<sf::Color> unhurt = face();
    player->mStats.mHP = maxHp * 0.1f;
    ASSERT_TRUE(mHarness.RunFrames(3));
    const std::vector<sf::Color> hurt = face();
    ASSERT_EQ(unhurt.size(), hurt.size());
    int differing = 0;
    for (size_t i = 0; i < hurt.size(); ++i)
        differing += hurt[i] != unhurt[i] ? 1 : 0;
    // Most of the face changes colour, and it bleeds.
    EXPECT_GT(differing, static_cast<int>(hurt.size()) / 2);
    auto blood = [](const sf::Color& c) { return c.r > 140 && c.g < 40 && c.b < 40; };
    EXPECT_EQ(CountWhere(unhurt, blood), 0);
    EXPECT_GT(CountWhere(hurt, blood), 50);
}

TEST_F(ScreenLayoutTest, F1ListsTheKeysOfTheKeyboardSchemeAndTabTheSlotKeys)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    Run(L"start-new-game");
    Run(L"set-slot-ability 0 0 fire bolt");
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_F1);
    ASSERT_TRUE(mHarness.RunFrames(3));
    CWindow* window = Screens().mControlsWindows[0].Get();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->mVisible);
    auto* keys = static_cast<CTextArea*>(window->FindObject("controls-txt"));
    auto* panel = window->FindObject("controls-scroll");
    ASSERT_TRUE(keys && panel);
    // Player 0's scheme is the keyboard scheme, which types its sequences
    // with their own keys and uses the slots with others.
    const std::string text = keys->mLabel->mText.getString().toAnsiString();
    for (const char* line : {"Forward - W", "Turn left - A", "Sequence key 1 - J", "Sequence key 4 - I",
                             "Slot 1 - 1", "Abilities - Tab", "Help - F1"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    auto* slots = static_cast<CTextArea*>(window->FindObject("abilities-txt-right"));
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->mLabel->mText.getString().toAnsiString().substr(0, 2), "1\n");
    // The list is drawn on the page, right below the heading, in black.
    const sf::FloatRect drawn = keys->mLabel->GetGlobalBounds();
    EXPECT_GE(drawn.top, panel->mPos.y);
    EXPECT_LT(drawn.top, panel->mPos.y + panel->mSize.y / 2.0f);
    const sf::FloatRect firstLines(drawn.left, drawn.top, drawn.width,
                                   std::min(drawn.height, panel->mPos.y + panel->mSize.y - drawn.top));
    auto ink = [](const sf::Color& c) { return c.r < 90 && c.g < 90 && c.b < 90; };
    EXPECT_GT(CountWhere(PixelsIn(CaptureCanvas(mHarness), Area(firstLines)), ink), 500);

    // Escape closes the help; Tab opens the ability window with the bar,
    // whose labels name the slot keys.
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_FALSE(window->mVisible);
    mHarness.PressKey(GDK_KEY_Tab);
    ASSERT_TRUE(mHarness.RunFrames(3));
    const AbilityBar& bar = Screens().mBars[0];
    ASSERT_TRUE(bar.mWindow && bar.mWindow->mVisible);
    const sf::Image frame = CaptureCanvas(mHarness);
    for (int i = 0; i < AbilityBar::kSlotCount; ++i)
    {
        SCOPED_TRACE(i);
        const CTextArea* label = bar.mKeyLabels[static_cast<size_t>(i)].Get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->mText, std::to_wstring(i + 1));
        auto light = [](const sf::Color& c) { return c.r > 150 && c.g > 150 && c.b > 150; };
        EXPECT_GT(CountWhere(PixelsIn(frame, Area(label->mLabel->GetGlobalBounds())), light), 5);
    }
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_FALSE(bar.mWindow->mVisible);
    for (const std::string& line : diagnostics.Lines())
        for (const char* bad : {"error", "warning", "ERROR", "WARNING"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
}

TEST_F(ScreenLayoutTest, TheBossBarNamesTheBossByItsLocaleName)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    Run(L"start-new-game");
    Run(L"start-boss-fight walker-king");
    ASSERT_TRUE(mHarness.RunFrames(3));
    const BossHud& boss = Screens().mBossHud;
    ASSERT_TRUE(boss.mWindow && boss.mWindow->mVisible);
    ASSERT_NE(boss.mNameText, nullptr);
    EXPECT_EQ(boss.mNameText->mText, L"The Walker King");
    const CHudStaticText& name = *boss.mNameText->mLabel;
    EXPECT_EQ(name.mText.getString().toAnsiString(), "The Walker King");
    // Its white letters stand on the red bar.
    auto white = [](const sf::Color& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_GT(CountWhere(PixelsIn(CaptureCanvas(mHarness), Area(name.GetGlobalBounds())), white), 50);
}
