// Every screen a player opens, shown with content in the editor's canvas on
// the shipped sample game, at the configured 800 x 600, at 1200 x 900 and
// after a resize between them: every visible text lies inside its widget,
// whatever a visible widget draws lies inside the window, and every picture
// a visible widget names is loaded.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CGameOptions.h"
#include "CLocalizator.h"
#include "CSFMLWnd.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CCompass.h"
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
#include "GUI/PlayerHud.h"
#include "GUI/SaveScreen.h"
#include "GUI/WidgetSprites.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Logic/Stats/EDamageType.h"
#include "Rendering/CCamera.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "input/Keys.h"
#include "resourcemanager/CResourceManager.h"
#include "support/RecordedDiagnostics.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"
#include "tools/support/DrawnRows.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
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

std::string Describe(const sf::FloatRect& rect)
{
    std::ostringstream text;
    text << "(" << rect.left << ", " << rect.top << ") - (" << rect.left + rect.width << ", "
         << rect.top + rect.height << ")";
    return text.str();
}

std::string Describe(const Box& box)
{
    std::ostringstream text;
    text << "(" << box.left << ", " << box.top << ") - (" << box.right << ", " << box.bottom << ")";
    return text.str();
}

// No line of the diagnostics printed during play says "error" or "warning".
void ExpectNoFault(const RecordedDiagnostics& diagnostics)
{
    for (const std::string& line : diagnostics.Lines())
        for (const char* bad : {"error", "warning", "ERROR", "WARNING"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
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

// The rectangle a widget covers on the screen.
Box RectOf(const CGUIObject& widget)
{
    return Box{widget.mPos.x, widget.mPos.y, widget.mPos.x + widget.mSize.x, widget.mPos.y + widget.mSize.y};
}

bool Overlap(const Box& a, const Box& b)
{
    const Box both = a.Intersect(b);
    return both.Width() > 0.0f && both.Height() > 0.0f;
}

// One screen of the table: how it is shown and closed again.
struct SScreen
{
    SScreen(std::string name, std::function<void()> show, std::function<void()> hide, bool sliding = false,
            std::string cover = {}, bool seeThrough = false, std::function<void()> expect = {})
        : name(std::move(name)), show(std::move(show)), hide(std::move(hide)), sliding(sliding),
          cover(std::move(cover)), seeThrough(seeThrough), expect(std::move(expect))
    {
    }

    std::string name;
    std::function<void()> show;
    std::function<void()> hide;
    // The loading window slides out of the window once frames run: it is
    // checked as it stands before its slide.
    bool sliding;
    // The widget that covers the game on this screen, when it does: nothing
    // of the HUDs may be drawn over it, nor show through it where its
    // picture lets the game through.
    std::string cover;
    bool seeThrough;
    // What else must hold while it is shown.
    std::function<void()> expect;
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
    void SetCanvasSize(int width, int height) { SizeCanvas(mHarness, width, height); }

    // The canvas as the frame's layout sizes it in the editor's default
    // frame, where a new user first plays, and the engine's window size with
    // it.
    void UseDefaultCanvasSize()
    {
        mHarness.Frame().Layout();
        AwaitEngineSize(mHarness);
    }

    // The canvases a player meets: the one of the editor's default frame,
    // where a new user first plays, or one of the configured 800 x 600.
    void UseCanvas(bool configured)
    {
        if (configured)
            SetCanvasSize(800, 600);
        else
            UseDefaultCanvasSize();
    }

    static const char* CanvasName(bool configured)
    {
        return configured ? "at 800 x 600" : "in the default frame";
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
    void Check(const std::string& where, const SScreen& screen, bool resized = false)
    {
        ASSERT_TRUE(mHarness.RunFrames(2));
        if (screen.sliding)
        {
            Menus().mLoading->mAbsPos = sf::Vector2f(0.0f, 0.0f);
            CRoot::GetSingleton()->FrameStarted(0.0f);
        }
        SCOPED_TRACE(where);
        const CGameOptions* options = CGameOptions::GetSingleton();
        for (const std::string& fault :
             LayoutCheck(static_cast<float>(options->GetWidth()), static_cast<float>(options->GetHeight()))
                 .Run())
            ADD_FAILURE() << fault;
        // Texts keep their pixel sizes while their places follow a resized
        // window: they are checked apart as they were placed.
        if (!resized)
            ExpectMessagesApart();
        if (!screen.cover.empty())
            ExpectNoHudOver(screen);
        if (screen.expect)
            screen.expect();
    }

    // The HUDs' windows: both players', the compass and the boss bar.
    static std::vector<const CGUIObject*> HudWindows()
    {
        std::vector<const CGUIObject*> windows;
        for (const PlayerHud& hud : Screens().mHuds)
            windows.push_back(hud.mWindow.Get());
        windows.push_back(Screens().mCompass.mWindow.Get());
        windows.push_back(Screens().mBossHud.mWindow.Get());
        std::erase(windows, nullptr);
        return windows;
    }

    // Every visible piece of the HUDs, however deep.
    static void ForEachHudPiece(const std::function<void(const CGUIObject&)>& visit)
    {
        std::function<void(const CGUIObject&)> walk = [&](const CGUIObject& widget)
        {
            if (widget.mVisible)
                visit(widget);
            for (const auto& child : widget.GetChildren())
                walk(*child);
        };
        for (const CGUIObject* window : HudWindows())
            walk(*window);
    }

    // Nothing of the HUDs lies over the screen's cover: every piece that
    // shares its place is drawn behind it (a widget's second sprite or its
    // letters lie a layer in front of the widget's own depth), and none where
    // the cover lets the game through.
    static void ExpectNoHudOver(const SScreen& screen)
    {
        const CGUIObject* cover = CRoot::GetSingleton()->FindObject(screen.cover);
        ASSERT_NE(cover, nullptr) << screen.cover;
        ASSERT_TRUE(cover->mVisible) << screen.cover;
        int under = 0;
        ForEachHudPiece(
            [&](const CGUIObject& piece)
            {
                if (!Overlap(RectOf(piece), RectOf(*cover)))
                    return;
                ++under;
                if (screen.seeThrough)
                    ADD_FAILURE() << PathOf(piece) << " shows through " << screen.cover;
                else if (piece.mZ - 1 <= cover->mZ)
                    ADD_FAILURE() << PathOf(piece) << " (z " << piece.mZ << ") is drawn over " << screen.cover
                                  << " (z " << cover->mZ << ")";
            });
        // The check saw the HUDs, unless they made way.
        if (!screen.seeThrough)
        {
            EXPECT_GT(under, 0) << "no HUD lay under " << screen.cover;
        }
    }

    // A conversation leaves the players' faces on their HUDs in view, and
    // the compass makes way for it.
    static void ExpectConversationBesideTheHuds()
    {
        const CDialogDisplayer* dialogs = CDialogDisplayer::GetSingleton();
        const CGUIObject* boxes[] = {dialogs->GetStatementText(), dialogs->GetOptionsPanel()};
        ExpectCompassClearOf(boxes);
        int huds = 0;
        for (const PlayerHud& hud : Screens().mHuds)
        {
            const CGUIObject* window = hud.mWindow.Get();
            if (!window || !window->mVisible)
                continue;
            ++huds;
            for (const CGUIObject* box : boxes)
            {
                if (box && box->mVisible)
                {
                    EXPECT_FALSE(Overlap(RectOf(*box), RectOf(*window)))
                        << box->mName << " at " << Describe(RectOf(*box)) << " covers " << window->mName
                        << " at " << Describe(RectOf(*window));
                }
            }
        }
        EXPECT_EQ(huds, 2);
    }

    // Whether a message's text is drawn where it stands: its area was laid
    // out (a new one is, before the frame is drawn) and shows its label.
    static bool Shown(const CTextArea* area)
    {
        return area && area->mSize.x > 0.0f && area->mLabel->GetVisible();
    }

    // No two messages cover each other, and no two floating numbers do or
    // stand so close that they read as one number.
    static void ExpectMessagesApart()
    {
        const CMessageSystem* messages = CMessageSystem::GetSingleton();
        for (const auto* records : {&messages->GetVisible(), &messages->GetFloatingTexts()})
        {
            // Rounded to whole pixels where they are drawn.
            const float gap =
                records == &messages->GetFloatingTexts() ? CMessageSystem::kFloatingGap - 1.0f : 0.0f;
            for (size_t i = 0; i < records->size(); ++i)
                for (size_t j = i + 1; j < records->size(); ++j)
                {
                    const CTextArea* a = (*records)[i].widget.Get();
                    const CTextArea* b = (*records)[j].widget.Get();
                    if (!Shown(a) || !Shown(b))
                        continue;
                    const sf::FloatRect first = a->mLabel->GetGlobalBounds();
                    const sf::FloatRect second = b->mLabel->GetGlobalBounds();
                    const sf::FloatRect around(first.left - gap, first.top - gap, first.width + 2.0f * gap,
                                               first.height + 2.0f * gap);
                    EXPECT_FALSE(around.intersects(second))
                        << "\"" << WStringToUtf8((*records)[i].text) << "\" at " << Describe(first)
                        << " and \"" << WStringToUtf8((*records)[j].text) << "\" at " << Describe(second)
                        << " are less than " << gap << " pixels apart";
                }
        }
    }

    // The compass lies under none of the visible boxes, nor over them, and
    // none of its pictures is drawn.
    static void ExpectCompassClearOf(std::span<const CGUIObject* const> boxes)
    {
        const CCompass& compass = Screens().mCompass;
        ASSERT_TRUE(compass.mWindow && compass.mDial && compass.mArrow);
        int shown = 0;
        for (const CGUIObject* box : boxes)
        {
            if (!box || !box->mVisible)
                continue;
            ++shown;
            EXPECT_FALSE(compass.mWindow->mVisible && Overlap(RectOf(*compass.mWindow), RectOf(*box)))
                << "the compass at " << Describe(RectOf(*compass.mWindow)) << " lies under " << box->mName
                << " at " << Describe(RectOf(*box));
        }
        EXPECT_GT(shown, 0);
        if (!compass.mWindow->mVisible)
        {
            for (const CImageBox* picture : {compass.mDial.Get(), compass.mArrow.Get()})
                EXPECT_FALSE(picture->mFrontSprite && picture->mFrontSprite->GetVisible()) << picture->mName;
        }
    }

    // Resting above the boss bar, the compass leaves the bar's top edge in
    // view.
    static void ExpectCompassClearOfTheBossBar()
    {
        const CGUIObject* compass = Screens().mCompass.mWindow.Get();
        const CGUIObject* boss = Screens().mBossHud.mWindow.Get();
        ASSERT_TRUE(compass && boss);
        ASSERT_TRUE(compass->mVisible);
        ASSERT_TRUE(boss->mVisible);
        EXPECT_FALSE(Overlap(RectOf(*compass), RectOf(*boss)))
            << "the compass at " << Describe(RectOf(*compass)) << " covers the boss bar at "
            << Describe(RectOf(*boss));
    }

    // Messages and floating numbers lie inside the window, but for messages
    // rising out at its top edge.
    static void ExpectMessagesInside()
    {
        const CGameOptions* options = CGameOptions::GetSingleton();
        const auto width = static_cast<float>(options->GetWidth());
        const auto height = static_cast<float>(options->GetHeight());
        const CMessageSystem* messages = CMessageSystem::GetSingleton();
        for (const auto* records : {&messages->GetVisible(), &messages->GetFloatingTexts()})
            for (const CMessageSystem::SRecord& record : *records)
            {
                const CTextArea* area = record.widget.Get();
                if (!Shown(area))
                    continue;
                const sf::FloatRect drawn = area->mLabel->GetGlobalBounds();
                EXPECT_TRUE(drawn.left >= 0.0f && drawn.left + drawn.width <= width &&
                            drawn.top + drawn.height <= height)
                    << "\"" << WStringToUtf8(record.text) << "\" at " << drawn.left << ", " << drawn.top
                    << " size " << drawn.width << " x " << drawn.height;
            }
    }

    // The subtitle shown now is drawn, inside the window, in front of the
    // cutscene's picture.
    static void ExpectSubtitleShown()
    {
        const CCutscenePlayer* cutscene = CCutscenePlayer::GetSingleton();
        ASSERT_TRUE(cutscene->IsPlaying());
        const CTextArea* text = cutscene->GetTextArea();
        const CImageBox* image = cutscene->GetImageBox();
        ASSERT_TRUE(text && image);
        ASSERT_TRUE(text->mVisible && text->mLabel->GetVisible());
        EXPECT_FALSE(text->mLabel->mText.getString().isEmpty());
        EXPECT_FALSE(text->mLabel->GetDrawnLineBounds().empty());
        // Letters and panel in front of both of the picture's sprites.
        EXPECT_LT(text->mZ, image->mZ - 1);
    }

    // The notepad opens on notes: the page shows what the quest wrote.
    static void ExpectNotepadNotes()
    {
        const CTextArea* page = CNotepad::GetSingleton()->GetPageContent();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->mText.empty());
        EXPECT_FALSE(page->mLabel->GetDrawnLineBounds().empty());
    }

    // The rows of saves end short of the window's right edge.
    static void ExpectSaveRowsInside()
    {
        const float width = static_cast<float>(CGameOptions::GetSingleton()->GetWidth());
        int rows = 0;
        for (const auto& child : CRoot::GetSingleton()->GetChildren())
        {
            if (child->mName != "save-screen" || !child->mVisible)
                continue;
            for (int i = 0; i < SaveScreen::kRows; ++i)
                if (const CGUIObject* row = child->FindObject("save-slot" + std::to_string(i));
                    row && row->mVisible)
                {
                    ++rows;
                    EXPECT_LT(RectOf(*row).right, width - 1.0f) << row->mName;
                }
        }
        EXPECT_GT(rows, 0);
    }

    // Two players level up twice at once, with a message for each level and
    // skill point; once two more messages came up after the first, five hits
    // land on player 0 in one moment. `eachFrame` looks at every frame.
    void LevelUpAndHits(const std::function<void()>& eachFrame = {})
    {
        // Screens before this one froze the world, as a cutscene leaves it;
        // a key would let it run again. Only the test's hits show numbers.
        CGame::GetSingleton()->mFrozen = false;
        Run(L"kill-all lair");
        Run(L"kill-all monster");
        const CRPGCalc* rpg = CRPGCalc::GetSingleton();
        for (int number : {0, 1})
        {
            const CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(number);
            ASSERT_NE(player, nullptr);
            const float needed =
                static_cast<float>(rpg->GetLevelInfo(player->GetLevel() + 2).reqXp) - player->mXp;
            Run(L"add-xp " + std::to_wstring(static_cast<int>(needed) + 1) + L" player" +
                std::to_wstring(number));
        }
        // Two more come up after the first, the second below one of two lines.
        CMessageSystem* messages = CMessageSystem::GetSingleton();
        const size_t waiting = messages->GetWaiting().size();
        ASSERT_GE(waiting, 3u);
        ASSERT_TRUE(mHarness.RunUntil(
            [&]
            {
                if (eachFrame)
                    eachFrame();
                return messages->GetWaiting().size() <= waiting - 2;
            },
            CEditorHarness::FramesIn(30.0f)));
        CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
        for (int hit = 0; hit < 5; ++hit)
            player->TakeDamage(7.0f + static_cast<float>(hit), dtPhysical, RefCntPtr<CEffectSource>());
        ASSERT_EQ(messages->GetFloatingTexts().size(), 5u);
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
            {"hud", [] { Screens().Show(L"hud"); }, [] {}, false, "", false, &ExpectCompassClearOfTheBossBar},
            game(L"abilities0"),
            game(L"abilities1"),
            game(L"controls0"),
            game(L"controls1"),
            {"notepad",
             []
             {
                 Screens().Show(L"hud");
                 Screens().Show(L"notepad");
             },
             [] { Screens().Hide(L"notepad"); }, false, "notepad", true, &ExpectNotepadNotes},
            afterDeath(L"load-game"),
            afterDeath(L"game-over"),
        };
        for (const wchar_t* name : CMenuScreens::kScreenNames)
            if (std::wstring(name) != L"loading")
                screens.push_back(menu(name));
        for (SScreen& screen : screens)
            if (screen.name == "load-game" || screen.name == "save-screen" || screen.name == "load-screen")
                screen.expect = &ExpectSaveRowsInside;
        // Over a game, as a loaded game comes out from under it.
        screens.push_back({"loading",
                           []
                           {
                               Screens().Show(L"hud");
                               Menus().Show(L"loading");
                           },
                           []
                           {
                               Menus().CloseAll();
                               Screens().Show(L"hud");
                           },
                           true, "loading-screen"});
        screens.push_back({"show-loadingscreen",
                           []
                           {
                               Screens().Show(L"hud");
                               Run(L"show-loadingscreen 1");
                           },
                           [] { Run(L"show-loadingscreen 0"); }, false, "ls-bkg"});
        screens.push_back({"cutscene",
                           []
                           {
                               Screens().Show(L"hud");
                               Run(L"play-cutscene data/cutscene/sample.xml");
                           },
                           [] { CCutscenePlayer::GetSingleton()->Stop(); }, false, "cutscene-image", false,
                           &ExpectSubtitleShown});
        screens.push_back({"conversation",
                           []
                           {
                               Screens().Show(L"hud");
                               Run(L"start-dialog villager");
                           },
                           [] { CDialogDisplayer::GetSingleton()->EndDialog(); }, false, "", false,
                           &ExpectConversationBesideTheHuds});
        screens.push_back({"conversation answers",
                           [this]
                           {
                               Screens().Show(L"hud");
                               Run(L"start-dialog villager");
                               ASSERT_TRUE(mHarness.RunFrames(2));
                               System::Event::KeyEvent space{};
                               space.Code = Key::Space;
                               CDialogDisplayer::GetSingleton()->KeyPressed(space);
                           },
                           [] { CDialogDisplayer::GetSingleton()->EndDialog(); }, false, "", false,
                           &ExpectConversationBesideTheHuds});
        screens.push_back({"level-ups and hits", [this] { LevelUpAndHits(); }, [] {}, false, "", false,
                           &ExpectMessagesInside});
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
        ASSERT_NO_FATAL_FAILURE(screen.show());
        const std::string at = screen.name + " shown at " + now.Name();
        ASSERT_NO_FATAL_FAILURE(Check(at, screen));
        if (screen.sliding)
        {
            // It is gone before a resize: shown at the other size as well.
            screen.hide();
            ASSERT_NO_FATAL_FAILURE(SetCanvasSize(other.width, other.height));
            screen.show();
            ASSERT_NO_FATAL_FAILURE(Check(screen.name + " shown at " + other.Name(), screen));
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(SetCanvasSize(other.width, other.height));
            ASSERT_NO_FATAL_FAILURE(Check(at + ", resized to " + other.Name(), screen, true));
        }
        screen.hide();
        std::swap(now, other);
    }
    ExpectNoFault(diagnostics);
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

// The white of letters on a dark panel or bar.
bool IsWhite(const sf::Color& c)
{
    return c.r > 200 && c.g > 200 && c.b > 200;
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

// Where a text area's letters are drawn, with a little room around them.
Box LettersOf(const CTextArea& text)
{
    const sf::FloatRect drawn = text.mLabel->GetGlobalBounds();
    return Box{drawn.left - 2.0f, drawn.top - 2.0f, drawn.left + drawn.width + 2.0f,
               drawn.top + drawn.height + 2.0f};
}

// The pixels of the frame inside a tooltip (a menu's tooltip, the bestiary's
// page, a tree node's description) that are not the black of its picture,
// its own letters and pictures aside: what shows through it, or is drawn
// over it.
int PixelsThrough(const sf::Image& frame, const CGUIObject& tooltip)
{
    std::vector<Box> own;
    if (tooltip.mKind == WIDGET_TEXT_AREA)
        own.push_back(LettersOf(static_cast<const CTextArea&>(tooltip)));
    std::function<void(const CGUIObject&)> walk = [&](const CGUIObject& widget)
    {
        for (const auto& child : widget.GetChildren())
        {
            if (!child->mVisible)
                continue;
            if (child->mKind == WIDGET_TEXT_AREA)
                own.push_back(LettersOf(static_cast<const CTextArea&>(*child)));
            else
                own.push_back(RectOf(*child));
            walk(*child);
        }
    };
    walk(tooltip);
    const Box area = RectOf(tooltip).Intersect(
        Box{0.0f, 0.0f, static_cast<float>(frame.getSize().x), static_cast<float>(frame.getSize().y)});
    int through = 0;
    // Its edges are drawn on whole pixels.
    for (auto y = static_cast<int>(std::ceil(area.top)) + 1; y < static_cast<int>(area.bottom) - 1; ++y)
        for (auto x = static_cast<int>(std::ceil(area.left)) + 1; x < static_cast<int>(area.right) - 1; ++x)
        {
            const sf::Vector2f at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (std::any_of(own.begin(), own.end(),
                            [&](const Box& box) {
                                return at.x >= box.left && at.x < box.right && at.y >= box.top &&
                                       at.y < box.bottom;
                            }))
                continue;
            const sf::Color c = frame.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            through += std::max({c.r, c.g, c.b}) > 2 ? 1 : 0;
        }
    return through;
}

// Whether the tooltip's picture is drawn in the next frame.
bool TooltipDrawn(const CGUIObject& tooltip)
{
    switch (tooltip.mKind)
    {
    case WIDGET_WINDOW:
    {
        const auto& window = static_cast<const CWindow&>(tooltip);
        return window.mBackground && window.mBackground->GetVisible();
    }
    case WIDGET_TEXT_AREA:
    {
        const auto& text = static_cast<const CTextArea&>(tooltip);
        return text.mBackground && text.mBackground->GetVisible();
    }
    default:
        return false;
    }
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

    // Wherever the list is scrolled, no line is cut by the panel's edge (a
    // "J" cut at its baseline reads "I"); scrolled to its end, its last line
    // shows whole.
    auto* right = static_cast<CTextArea*>(window->FindObject("abilities-txt-right"));
    auto* scroll = static_cast<CScrollBar*>(window->FindObject("sy"));
    ASSERT_TRUE(right && scroll);
    const Box visible = panel->mClientRect;
    for (const float value : {0.0f, 0.3f, 0.6f, 1.0f})
    {
        SCOPED_TRACE(value);
        scroll->SetValue(value);
        ASSERT_TRUE(mHarness.RunFrames(3));
        for (const char* name : {"help", "controls-txt", "abilities-txt-left", "abilities-txt-right"})
        {
            const auto* text = static_cast<const CTextArea*>(window->FindObject(name));
            ASSERT_NE(text, nullptr);
            for (const sf::FloatRect& line : text->mLabel->GetDrawnLineBounds())
                EXPECT_TRUE(Inside(Box{line.left, line.top, line.left + line.width, line.top + line.height},
                                   visible, kTextTolerance))
                    << name << ": a line at " << line.top << " - " << line.top + line.height
                    << " is cut by the panel " << Describe(visible);
        }
    }
    const std::vector<sf::FloatRect> keysDrawn = right->mLabel->GetDrawnLineBounds();
    ASSERT_FALSE(keysDrawn.empty());
    // The keys of the last sequence are the column's last line.
    std::wstring column = right->mLabel->mText.getString().toWideString();
    while (!column.empty() && column.back() == L'\n')
        column.pop_back();
    const size_t lastLine = column.rfind(L'\n') + 1;
    ASSERT_GT(lastLine, 0u) << WStringToUtf8(column);
    const auto row =
        static_cast<float>(std::count(column.begin(), column.begin() + static_cast<long>(lastLine), L'\n'));
    const float pitch = right->mLabel->GetLineHeight();
    const sf::FloatRect last = keysDrawn.back();
    EXPECT_GE(last.top, right->mPos.y + row * pitch);
    EXPECT_LT(last.top, right->mPos.y + (row + 1.0f) * pitch);
    EXPECT_GT(CountWhere(PixelsIn(CaptureCanvas(mHarness), Area(last)), ink), 50);
    scroll->SetValue(0.0f);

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
    ExpectNoFault(diagnostics);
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
    EXPECT_GT(CountWhere(PixelsIn(CaptureCanvas(mHarness), Area(name.GetGlobalBounds())), IsWhite), 50);
}

TEST_F(ScreenLayoutTest, TheCutscenesSubtitlesShowOverItsPicture)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    // A canvas nearly square, where a picture stretched to it loses its
    // proportions.
    ASSERT_NO_FATAL_FAILURE(UseDefaultCanvasSize());
    Run(L"start-new-game");
    Run(L"add-skill-points player0 1");
    ASSERT_TRUE(mHarness.RunFrames(2));
    Run(L"play-cutscene data/cutscene/sample.xml");
    const CCutscenePlayer* cutscene = CCutscenePlayer::GetSingleton();
    const CTextArea* text = cutscene->GetTextArea();
    ASSERT_NE(text, nullptr);
    // Both lines of the sample, one after the other, in white on their panel
    // over the picture.
    for (const wchar_t* line :
         {L"Long ago, the valley was quiet.", L"Then the Hex Queen woke, and her walkers with her."})
    {
        SCOPED_TRACE(WStringToUtf8(line));
        // Each line stays three seconds of the game's time.
        ASSERT_TRUE(mHarness.RunUntil([&] { return text->mText == line; }, CEditorHarness::FramesIn(30.0f)));
        ASSERT_TRUE(mHarness.RunFrames(1));
        ASSERT_TRUE(cutscene->IsPlaying());
        const sf::FloatRect drawn = text->mLabel->GetGlobalBounds();
        const CGameOptions* options = CGameOptions::GetSingleton();
        EXPECT_TRUE(Inside(Box{drawn.left, drawn.top, drawn.left + drawn.width, drawn.top + drawn.height},
                           Box{0.0f, 0.0f, static_cast<float>(options->GetWidth()),
                               static_cast<float>(options->GetHeight())},
                           kTextTolerance));
        EXPECT_GT(CountWhere(PixelsIn(CaptureCanvas(mHarness), Area(drawn)), IsWhite), 50);
        // The line in the middle of its panel, clear of its edges.
        const Box panel = text->mClientRect;
        EXPECT_NEAR(drawn.left - panel.left, panel.right - (drawn.left + drawn.width), 2.0f);
        EXPECT_NEAR(drawn.top - panel.top, panel.bottom - (drawn.top + drawn.height), 4.0f);
        // The picture as wide as it is high for its pixels: the moon round.
        const CImageBox* picture = cutscene->GetImageBox();
        ASSERT_TRUE(picture && picture->mFrontSprite);
        const sf::Vector2f scale = picture->mFrontSprite->mSprite.getScale();
        EXPECT_NEAR(scale.x / scale.y, 1.0f, 0.02f);
    }
    ASSERT_TRUE(mHarness.RunUntil([&] { return !cutscene->IsPlaying(); }, CEditorHarness::FramesIn(30.0f)));
    ExpectNoFault(diagnostics);
}

// The game-over window's two captions, "Load game" with its descender and
// "Exit" without, stand on one line in the middle of their buttons, in the
// canvas of the editor's default frame and at 800 x 600.
TEST_F(ScreenLayoutTest, TheGameOverCaptionsStandOnOneLine)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    Run(L"start-new-game");
    for (const bool configured : {false, true})
    {
        SCOPED_TRACE(CanvasName(configured));
        ASSERT_NO_FATAL_FAILURE(UseCanvas(configured));
        Screens().HideAll();
        Screens().Show(L"game-over");
        ASSERT_TRUE(mHarness.RunFrames(2));
        const CGUIObject* window = Screens().mGameOverWindow.Get();
        ASSERT_TRUE(window && window->mVisible);
        std::vector<float> baselines;
        for (const char* name : {"load-game-button", "exit-button"})
        {
            const auto* button = static_cast<const CButton*>(window->FindObject(name));
            ASSERT_TRUE(button && button->mLabel);
            const sf::Text& caption = button->mLabel->mText;
            baselines.push_back(caption.getPosition().y + static_cast<float>(caption.getCharacterSize()));
            const sf::FloatRect drawn = button->mLabel->GetGlobalBounds();
            EXPECT_TRUE(Inside(Box{drawn.left, drawn.top, drawn.left + drawn.width, drawn.top + drawn.height},
                               RectOf(*button), kTextTolerance))
                << name;
        }
        EXPECT_NEAR(baselines[0], baselines[1], 0.5f);
    }
    ExpectNoFault(diagnostics);
}

// Two players level up twice at once and hits land on player 0 meanwhile: at
// every frame, as the messages come up one after another and the numbers
// rise, no two of them cover each other and all lie inside the window.
TEST_F(ScreenLayoutTest, LevelUpsAndHitsAtOnceStayApartInsideTheWindow)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    Run(L"start-new-game new-game-hs");
    Run(L"god-mode on");
    ASSERT_TRUE(mHarness.RunFrames(2));
    int frames = 0;
    auto look = [&]
    {
        ++frames;
        // One report of a fault, not one a frame.
        if (HasFailure())
            return;
        ExpectMessagesApart();
        ExpectMessagesInside();
    };
    ASSERT_NO_FATAL_FAILURE(LevelUpAndHits(look));
    const CMessageSystem* messages = CMessageSystem::GetSingleton();
    ASSERT_TRUE(mHarness.RunUntil(
        [&]
        {
            look();
            return messages->GetWaiting().empty() && messages->GetFloatingTexts().empty();
        },
        CEditorHarness::FramesIn(60.0f)));
    EXPECT_GT(frames, 100);
    ExpectNoFault(diagnostics);
}

// Three monsters side by side are hit in one moment, as a blast hits a pack:
// their numbers, rising each from its own monster, stand apart enough to
// read as three numbers, not one.
TEST_F(ScreenLayoutTest, NumbersOfMonstersHitAtOnceReadApart)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    Run(L"start-new-game");
    ASSERT_TRUE(mHarness.RunFrames(2));
    const CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    std::vector<CEnemy*> pack;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* monster = dynamic_cast<CEnemy*>(physical); monster && pack.size() < 3)
            pack.push_back(monster);
    ASSERT_EQ(pack.size(), 3u);
    // A fifth of a tile apart above the player: each number would cover the
    // last where it rises.
    for (size_t i = 0; i < pack.size(); ++i)
        pack[i]->SetPosition(player->mPosition + sf::Vector2f(0.2f * static_cast<float>(i), -2.0f), true);
    for (CEnemy* monster : pack)
        monster->TakeDamage(8.0f, dtPhysical, RefCntPtr<CEffectSource>());
    const CMessageSystem* messages = CMessageSystem::GetSingleton();
    ASSERT_EQ(messages->GetFloatingTexts().size(), 3u);
    ASSERT_TRUE(mHarness.RunFrames(2));
    for (const CMessageSystem::SRecord& record : messages->GetFloatingTexts())
        ASSERT_TRUE(Shown(record.widget.Get()));
    ExpectMessagesApart();
    ExpectMessagesInside();
    ExpectNoFault(diagnostics);
}

// The controls help lists more than its page shows in the canvas of the
// editor's default frame: Down and Page Down, pressed as a player presses
// them, bring its last line into view, and Up and Page Up take it back to
// its first.
TEST_F(ScreenLayoutTest, TheKeysScrollTheControlsHelpToItsLastLineAndBack)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    ASSERT_NO_FATAL_FAILURE(UseDefaultCanvasSize());
    Run(L"start-new-game");
    // Two slots filled: more rows than the page holds.
    Run(L"set-slot-ability 0 0 fire bolt");
    Run(L"set-slot-ability 0 1 special slash");
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_F1);
    ASSERT_TRUE(mHarness.RunFrames(3));
    CWindow* window = Screens().mControlsWindows[0].Get();
    ASSERT_TRUE(window && window->mVisible);
    const auto* right = static_cast<const CTextArea*>(window->FindObject("abilities-txt-right"));
    const auto* keys = static_cast<const CTextArea*>(window->FindObject("help"));
    const CGUIObject* panel = window->FindObject("controls-scroll");
    ASSERT_TRUE(right && keys && panel);
    // The column's last line, and the heading's first, drawn whole in the
    // panel.
    auto lastShown = [&] { return RowDrawn(*right, true); };
    auto firstShown = [&] { return RowDrawn(*keys, false); };
    ASSERT_TRUE(firstShown());
    ASSERT_FALSE(lastShown()) << "everything fits: nothing to scroll";

    struct SRun
    {
        unsigned key;
        std::function<bool()> reached;
        const char* what;
    };
    const SRun runs[] = {{GDK_KEY_Page_Down, lastShown, "Page Down to the last line"},
                         {GDK_KEY_Up, firstShown, "Up to the first line"},
                         {GDK_KEY_Down, lastShown, "Down to the last line"},
                         {GDK_KEY_Page_Up, firstShown, "Page Up to the first line"}};
    for (const SRun& run : runs)
    {
        SCOPED_TRACE(run.what);
        int presses = 0;
        while (!run.reached() && presses < 40)
        {
            mHarness.PressKey(run.key);
            ASSERT_TRUE(mHarness.RunFrames(2));
            ++presses;
        }
        EXPECT_TRUE(run.reached()) << "after " << presses << " presses";
        EXPECT_GT(presses, 0);
        ASSERT_TRUE(window->mVisible);
    }
    ExpectNoFault(diagnostics);
}

// A level brings a skill point. Its two messages read on lines of even
// length, none ending on a word alone, in the canvas of the editor's default
// frame and at 800 x 600; the call to spend the point goes once the point is
// spent in the ability window, opened by its key and clicked as a player
// does, while the level's message stays.
TEST_F(ScreenLayoutTest, ALevelsMessagesReadWholeAndTheCallToSpendGoesOnceSpent)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    ASSERT_NO_FATAL_FAILURE(UseDefaultCanvasSize());
    Run(L"start-new-game");
    ASSERT_TRUE(mHarness.RunFrames(2));
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->mSkillPoints, 0);
    CMessageSystem* messages = CMessageSystem::GetSingleton();
    messages->Clear();
    const float needed =
        static_cast<float>(CRPGCalc::GetSingleton()->GetLevelInfo(player->GetLevel() + 1).reqXp) -
        player->mXp;
    Run(L"add-xp " + std::to_wstring(static_cast<int>(needed) + 1) + L" player0");
    ASSERT_EQ(player->mSkillPoints, 1);
    const std::vector<std::wstring> texts = messages->GetMessages();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], CLocalizator::GetSingleton()->GetText("MSG_SKILLPOINT_GET"));

    // Each read as it comes up; the world stands still while the window
    // changes size, and the message with it.
    CGame* game = CGame::GetSingleton();
    for (const std::wstring& text : texts)
    {
        SCOPED_TRACE(WStringToUtf8(text));
        game->mFrozen = false;
        const CTextArea* area = nullptr;
        ASSERT_TRUE(mHarness.RunUntil(
            [&]
            {
                for (const CMessageSystem::SRecord& record : messages->GetVisible())
                    if (record.text == text && Shown(record.widget.Get()))
                        area = record.widget.Get();
                return area != nullptr;
            }));
        game->mFrozen = true;
        for (const bool configured : {false, true})
        {
            SCOPED_TRACE(configured ? "at 800 x 600" : "in the default frame");
            if (configured)
            {
                ASSERT_NO_FATAL_FAILURE(SetCanvasSize(800, 600));
            }
            ASSERT_TRUE(mHarness.RunFrames(2));
            const std::wstring wrapped = area->mLabel->mText.getString().toWideString();
            const size_t lastBreak = wrapped.rfind(L'\n');
            if (lastBreak == std::wstring::npos)
                continue;
            const std::wstring lastLine = wrapped.substr(lastBreak + 1);
            EXPECT_NE(lastLine.find(L' '), std::wstring::npos)
                << "\"" << WStringToUtf8(lastLine) << "\" stands alone below \""
                << WStringToUtf8(wrapped.substr(0, lastBreak)) << "\"";
        }
        ASSERT_NO_FATAL_FAILURE(UseDefaultCanvasSize());
    }

    // Spent on the fire tree's first node the player can buy.
    mHarness.FocusCanvas();
    mHarness.PressKey(GDK_KEY_Tab);
    ASSERT_TRUE(mHarness.RunFrames(3));
    ASSERT_EQ(Logic()->mOpenPanel, L"abilities0");
    CGUIObject* page = Screens().mAbilityWindows[0]->FindObject("abilities-fire");
    ASSERT_TRUE(page && page->mVisible);
    auto* tree = dynamic_cast<CAbilityTreeDisplayer*>(page->FindObject("abilities"));
    ASSERT_NE(tree, nullptr);
    const CButton* node = nullptr;
    for (const auto& record : tree->GetNodes())
        if (!node && record->canBuy)
            node = record->button.Get();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(messages->GetMessages(), texts);
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget(node));
    EXPECT_EQ(player->mSkillPoints, 0);
    EXPECT_EQ(messages->GetMessages(), std::vector<std::wstring>{texts[0]});
    mHarness.PressKey(GDK_KEY_Tab);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(Logic()->mOpenPanel, L"");
    ExpectNoFault(diagnostics);
}

// Both players gain a level: every line of the four messages, as they come
// up, rise and go, lies clear of the HUDs, which are drawn in front of them,
// in the canvas of the editor's default frame, at 800 x 600 and at
// 1200 x 900, and after the window is resized from one to the next while the
// world stands still. In the default frame player 0's ring hid the first
// letters of the call to spend the skill point.
TEST_F(ScreenLayoutTest, MessageLinesLieClearOfTheHuds)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    struct SCanvas
    {
        const char* name;
        // None: the default frame's.
        std::optional<sf::Vector2i> size;
    };
    const SCanvas canvases[] = {{"in the default frame", std::nullopt},
                                {"at 800 x 600", sf::Vector2i(800, 600)},
                                {"at 1200 x 900", sf::Vector2i(1200, 900)}};
    auto use = [this](const SCanvas& canvas)
    {
        if (canvas.size)
            SetCanvasSize(canvas.size->x, canvas.size->y);
        else
            UseDefaultCanvasSize();
    };
    CMessageSystem* messages = CMessageSystem::GetSingleton();
    int lines = 0;
    // Whether no message is left, after a look at the lines of those shown.
    auto look = [&]
    {
        for (const CMessageSystem::SRecord& record : messages->GetVisible())
        {
            if (!Shown(record.widget.Get()))
                continue;
            for (const sf::FloatRect& line : record.widget->mLabel->GetDrawnLineBounds())
            {
                ++lines;
                const Box drawn{line.left, line.top, line.left + line.width, line.top + line.height};
                ForEachHudPiece(
                    [&](const CGUIObject& piece)
                    {
                        // One report of a fault, not one a frame.
                        if (!HasFailure() && Overlap(drawn, RectOf(piece)))
                            ADD_FAILURE()
                                << "a line of \"" << WStringToUtf8(record.text) << "\" at " << Describe(drawn)
                                << " lies under " << PathOf(piece) << " at " << Describe(RectOf(piece));
                    });
            }
        }
        return messages->GetMessages().empty();
    };
    CGame* game = CGame::GetSingleton();
    for (size_t i = 0; i < std::size(canvases); ++i)
    {
        const SCanvas& next = canvases[(i + 1) % std::size(canvases)];
        SCOPED_TRACE(std::string(canvases[i].name) + ", then " + next.name);
        ASSERT_NO_FATAL_FAILURE(use(canvases[i]));
        Run(L"start-new-game new-game-hs");
        Run(L"god-mode on");
        Run(L"kill-all lair");
        Run(L"kill-all monster");
        messages->Clear();
        for (int number : {0, 1})
        {
            const CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(number);
            ASSERT_NE(player, nullptr);
            const float needed =
                static_cast<float>(CRPGCalc::GetSingleton()->GetLevelInfo(player->GetLevel() + 1).reqXp) -
                player->mXp;
            Run(L"add-xp " + std::to_wstring(static_cast<int>(needed) + 1) + L" player" +
                std::to_wstring(number));
        }
        ASSERT_EQ(messages->GetMessages().size(), 4u);
        game->mFrozen = false;
        ASSERT_TRUE(mHarness.RunUntil(
            [&]
            {
                look();
                return messages->GetVisible().size() >= 2;
            },
            CEditorHarness::FramesIn(20.0f)));
        game->mFrozen = true;
        ASSERT_NO_FATAL_FAILURE(use(next));
        ASSERT_TRUE(mHarness.RunFrames(2));
        look();
        game->mFrozen = false;
        ASSERT_TRUE(mHarness.RunUntil(look, CEditorHarness::FramesIn(60.0f)));
    }
    EXPECT_GT(lines, 0);
    ExpectNoFault(diagnostics);
}

// The tooltip of each node of the ability window hides whatever of the
// tree and the ability bar it covers: the neighbouring nodes, their level
// labels, the lines between them, the bar's slots with their icons; nothing
// shows through it, from the first frame it is drawn in, the first time it
// is shown as every time, in the canvas of the editor's default frame
// (where the lowest node's tooltip lies over the bar) and at 800 x 600.
TEST_F(ScreenLayoutTest, AbilityTooltipsHideWhatTheyCoverFromTheFirstTime)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    int covered = 0;
    int labels = 0;
    int slots = 0;
    for (const bool configured : {false, true})
    {
        SCOPED_TRACE(CanvasName(configured));
        ASSERT_NO_FATAL_FAILURE(UseCanvas(configured));
        Run(L"start-new-game");
        // The node below the first learnt too: its level shows beside it,
        // under the first node's tooltip.
        Run(L"force-buy-ability player0 fire homing");
        for (const wchar_t* slot : {L"0", L"1", L"2"})
            Run(std::wstring(L"set-slot-ability 0 ") + slot + L" fire bolt");
        ASSERT_TRUE(mHarness.RunFrames(2));
        mHarness.FocusCanvas();
        // Away from every node, so that no tooltip shows before one is
        // pointed at.
        mHarness.SendCanvasMouse(wxEVT_MOTION, 1, 1);
        mHarness.PressKey(GDK_KEY_Tab);
        CGUIObject* page = Screens().mAbilityWindows[0]->FindObject("abilities-fire");
        ASSERT_NE(page, nullptr);
        auto* tree = dynamic_cast<CAbilityTreeDisplayer*>(page->FindObject("abilities"));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(mHarness.RunUntil([&] { return page->mVisible && !tree->GetNodes().empty(); }));
        ASSERT_TRUE(mHarness.RunFrames(1));
        const AbilityBar& bar = Screens().mBars[0];
        for (const auto& record : tree->GetNodes())
        {
            const CButton* button = record->button.Get();
            const CWindow* tooltip = record->tooltip.Get();
            ASSERT_TRUE(button && tooltip);
            SCOPED_TRACE(PathOf(*button));
            mHarness.SendCanvasMouse(wxEVT_MOTION, static_cast<int>(button->mPos.x + button->mSize.x / 2.0f),
                                     static_cast<int>(button->mPos.y + button->mSize.y / 2.0f));
            // Every frame from the first that draws it.
            int drawn = 0;
            for (int frame = 0; frame < 4; ++frame)
            {
                ASSERT_TRUE(mHarness.RunFrames(1));
                if (!TooltipDrawn(*tooltip))
                    continue;
                ++drawn;
                EXPECT_EQ(PixelsThrough(CaptureCanvas(mHarness), *tooltip), 0)
                    << "pixels of what it covers show at " << Describe(RectOf(*tooltip)) << " in the frame "
                    << frame << " after it was pointed at";
            }
            EXPECT_GE(drawn, 2);
            ASSERT_TRUE(tooltip->mVisible);
            // Its background lies at its own depth, its letters in front of
            // it; a piece of the tree draws its second sprite or its letters
            // a layer in front of its own.
            std::function<void(const CGUIObject&)> walk = [&](const CGUIObject& widget)
            {
                for (const auto& child : widget.GetChildren())
                {
                    if (!child->mVisible)
                        continue;
                    if (Overlap(RectOf(*child), RectOf(*tooltip)))
                    {
                        ++covered;
                        if (child->mKind == WIDGET_TEXT_AREA)
                            ++labels;
                        EXPECT_LT(tooltip->mZ, child->mZ - 1)
                            << PathOf(*child) << " (z " << child->mZ << ") is drawn over the tooltip (z "
                            << tooltip->mZ << ")";
                    }
                    walk(*child);
                }
            };
            walk(*tree);
            for (const WidgetRef<CWindow>& slot : bar.mSlotWindows)
                slots += slot && Overlap(RectOf(*slot), RectOf(*tooltip)) ? 1 : 0;
        }
        mHarness.PressKey(GDK_KEY_Tab);
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_EQ(Logic()->mOpenPanel, L"");
    }
    EXPECT_GT(covered, 0);
    EXPECT_GT(labels, 0);
    EXPECT_GT(slots, 0) << "no tooltip lay over the ability bar";
    ExpectNoFault(diagnostics);
}

// The menus' tooltips and the bestiary's page, which share the tooltips'
// picture, hide what they cover too: the buttons of the controls' choice
// and of the key bindings, the achievements and the bestiary's portraits.
TEST_F(ScreenLayoutTest, MenuTooltipsAndTheBestiaryPageHideWhatTheyCover)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    Run(L"start-new-game");
    Run(L"bestiary-add data/physicals/monsters/walker.xml");
    Run(L"bestiary-add data/physicals/monsters/shambler.xml");
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.FocusCanvas();
    for (const wchar_t* menu : {L"choose-controls-menu", L"binding-options0", L"achievements", L"bestiary"})
    {
        SCOPED_TRACE(WStringToUtf8(menu));
        mHarness.SendCanvasMouse(wxEVT_MOTION, 1, 1);
        Run(std::wstring(L"gui-show-menu ") + menu);
        ASSERT_TRUE(mHarness.RunFrames(3));
        // The first widget of the menu with a tooltip.
        const CGUIObject* owner = nullptr;
        std::function<void(const CGUIObject&)> find = [&](const CGUIObject& widget)
        {
            for (const auto& child : widget.GetChildren())
                if (!owner && child->mVisible)
                {
                    if (child->mTooltip)
                        owner = child.get();
                    find(*child);
                }
        };
        find(*CRoot::GetSingleton());
        ASSERT_NE(owner, nullptr);
        const CGUIObject* tooltip = owner->mTooltip.Get();
        mHarness.SendCanvasMouse(wxEVT_MOTION, static_cast<int>(owner->mPos.x + owner->mSize.x / 2.0f),
                                 static_cast<int>(owner->mPos.y + owner->mSize.y / 2.0f));
        ASSERT_TRUE(mHarness.RunUntil([&] { return TooltipDrawn(*tooltip); }));
        ASSERT_TRUE(mHarness.RunFrames(1));
        // It lies over the menu's picture, which is nowhere black.
        EXPECT_EQ(PixelsThrough(CaptureCanvas(mHarness), *tooltip), 0)
            << tooltip->mName << " at " << Describe(RectOf(*tooltip));
        // Every word on it is the game's, none a missing text's "???".
        std::function<void(const CGUIObject&)> read = [&](const CGUIObject& widget)
        {
            if (const auto* text = dynamic_cast<const CTextArea*>(&widget))
            {
                EXPECT_EQ(text->mText.find(L"???"), std::wstring::npos) << WStringToUtf8(text->mText);
            }
            for (const auto& child : widget.GetChildren())
                read(*child);
        };
        read(*tooltip);
        Menus().mHistory.clear();
        Menus().Back();
        ASSERT_TRUE(mHarness.RunFrames(2));
    }
    ExpectNoFault(diagnostics);
}

// The ability window opened for the first time is whole from the first step
// that shows its tree: its picture on the window's rectangle, and not one
// tooltip drawn before a node is pointed at. The tree builds its nodes'
// tooltips while it updates, and they were drawn once at the screen's
// corner, on top of one another, with the window's picture unplaced.
TEST_F(ScreenLayoutTest, TheAbilityWindowOpensWholeTheFirstTime)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    Run(L"start-new-game");
    ASSERT_TRUE(mHarness.RunFrames(2));
    mHarness.FocusCanvas();
    // Away from every node, so that no tooltip is asked for.
    mHarness.SendCanvasMouse(wxEVT_MOTION, 600, 600);
    ASSERT_TRUE(mHarness.RunFrames(2));
    CWindow* window = Screens().mAbilityWindows[0].Get();
    ASSERT_NE(window, nullptr);
    mHarness.PressKey(GDK_KEY_Tab);
    int withTree = 0;
    for (int frame = 0; frame < 6; ++frame)
    {
        SCOPED_TRACE("step " + std::to_string(frame));
        ASSERT_TRUE(mHarness.RunFrames(1));
        CGUIObject* page = window->FindObject("abilities-fire");
        auto* tree = page ? dynamic_cast<CAbilityTreeDisplayer*>(page->FindObject("abilities")) : nullptr;
        if (!window->mVisible || !tree || tree->GetNodes().empty())
            continue;
        ++withTree;
        ASSERT_TRUE(window->mBackground && window->mBackground->GetVisible()) << "the window's picture";
        const sf::FloatRect bounds = window->mBackground->mSprite.getGlobalBounds();
        const Box picture{bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
        EXPECT_TRUE(Inside(picture, RectOf(*window), kTextTolerance) &&
                    Inside(RectOf(*window), picture, kTextTolerance))
            << "the window's picture lies at " << Describe(picture);
        for (const auto& record : tree->GetNodes())
        {
            const CWindow* tooltip = record->tooltip.Get();
            ASSERT_NE(tooltip, nullptr);
            EXPECT_FALSE(tooltip->mBackground && tooltip->mBackground->GetVisible()) << tooltip->mName;
            for (const auto& child : tooltip->GetChildren())
            {
                if (const auto* text = dynamic_cast<const CTextArea*>(child.get()))
                {
                    EXPECT_FALSE(text->mLabel && text->mLabel->GetVisible()) << tooltip->mName;
                }
            }
        }
    }
    EXPECT_GT(withTree, 0);
    ExpectNoFault(diagnostics);
}

namespace
{
// The face of the compass's dial.
bool IsDialFace(const sf::Color& c)
{
    return std::abs(c.r - 230) <= 6 && std::abs(c.g - 220) <= 6 && std::abs(c.b - 190) <= 6;
}

// Where the physical is drawn in the window, as far as its shape reaches.
Box OnScreen(const CPhysical& physical)
{
    const CGameOptions* options = CGameOptions::GetSingleton();
    const sf::View view = CCamera::GetSingleton()->GetView();
    const sf::Vector2f scale(static_cast<float>(options->GetWidth()) / view.getSize().x,
                             static_cast<float>(options->GetHeight()) / view.getSize().y);
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
    const sf::Vector2f centre((physical.mPosition.x * 64.0f - topLeft.x) * scale.x,
                              (physical.mPosition.y * 64.0f - topLeft.y) * scale.y);
    const sf::Vector2f reach = physical.mRadius * 64.0f * scale;
    return Box{centre.x - reach.x, centre.y - reach.y, centre.x + reach.x, centre.y + reach.y};
}

// The world point, in tiles, drawn at that pixel of the window.
sf::Vector2f WorldAt(const sf::Vector2f& pixel)
{
    const CGameOptions* options = CGameOptions::GetSingleton();
    const sf::View view = CCamera::GetSingleton()->GetView();
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
    return sf::Vector2f(topLeft.x + pixel.x * view.getSize().x / static_cast<float>(options->GetWidth()),
                        topLeft.y + pixel.y * view.getSize().y / static_cast<float>(options->GetHeight())) /
           64.0f;
}
} // namespace

// The answers of a conversation take the bottom of the screen: the compass
// makes way for the conversation, neither showing through the panel nor
// standing out below it, in the canvas of the editor's default frame and at
// 800 x 600, and comes back when the conversation ends.
TEST_F(ScreenLayoutTest, TheCompassMakesWayForAConversation)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    const CDialogDisplayer* dialogs = CDialogDisplayer::GetSingleton();
    const CCompass& compass = Screens().mCompass;
    for (const bool configured : {false, true})
    {
        SCOPED_TRACE(CanvasName(configured));
        ASSERT_NO_FATAL_FAILURE(UseCanvas(configured));
        Run(L"start-new-game");
        ASSERT_TRUE(mHarness.RunFrames(2));
        mHarness.FocusCanvas();
        ASSERT_TRUE(compass.mWindow && compass.mWindow->mVisible);
        const sf::IntRect rest(static_cast<int>(compass.mWindow->mPos.x),
                               static_cast<int>(compass.mWindow->mPos.y), static_cast<int>(CCompass::kSize),
                               static_cast<int>(CCompass::kSize));
        ASSERT_GT(CountWhere(PixelsIn(CaptureCanvas(mHarness), rest), IsDialFace), 100);

        Run(L"start-dialog villager");
        ASSERT_TRUE(mHarness.RunUntil([&] { return dialogs->GetState() == CDialogDisplayer::Statement; }));
        mHarness.PressKey(GDK_KEY_space);
        ASSERT_TRUE(mHarness.RunUntil([&] { return dialogs->GetState() == CDialogDisplayer::Answers; }));
        ASSERT_TRUE(mHarness.RunFrames(2));
        const CGUIObject* boxes[] = {dialogs->GetStatementText(), dialogs->GetOptionsPanel()};
        ExpectCompassClearOf(boxes);
        EXPECT_EQ(CountWhere(PixelsIn(CaptureCanvas(mHarness), rest), IsDialFace), 0);

        // Taken to its end, as a player takes it.
        for (int presses = 0; dialogs->IsRunning() && presses < 20; ++presses)
        {
            mHarness.PressKey(GDK_KEY_space);
            ASSERT_TRUE(mHarness.RunFrames(2));
        }
        ASSERT_FALSE(dialogs->IsRunning());
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_TRUE(compass.mWindow->mVisible);
        EXPECT_GT(CountWhere(PixelsIn(CaptureCanvas(mHarness), rest), IsDialFace), 100);
    }
    ExpectNoFault(diagnostics);
}

// A monster that stands where the compass is drawn stays in sight: the
// compass slides away below the screen from it as from the player, in the
// canvas of the editor's default frame and at 800 x 600.
TEST_F(ScreenLayoutTest, TheCompassSlidesAwayFromAMonsterUnderIt)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    const CCompass& compass = Screens().mCompass;
    for (const bool configured : {false, true})
    {
        SCOPED_TRACE(CanvasName(configured));
        ASSERT_NO_FATAL_FAILURE(UseCanvas(configured));
        // The world stands still until a key: the monster stays where it is
        // put.
        Run(L"start-new-game");
        Run(L"god-mode on");
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_TRUE(compass.mWindow && compass.mWindow->mVisible);
        const CGUIObject& dial = *compass.mWindow;
        CEnemy* shambler = nullptr;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* monster = dynamic_cast<CEnemy*>(physical); monster && monster->mGenre == L"shambler")
                shambler = monster;
        ASSERT_NE(shambler, nullptr);
        const CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
        ASSERT_NE(player, nullptr);
        ASSERT_FALSE(Overlap(OnScreen(*player), RectOf(dial)));

        // Under its middle, then under its edge.
        const sf::Vector2f middle = dial.mPos + dial.mSize / 2.0f;
        for (const sf::Vector2f& at : {middle, middle + sf::Vector2f(dial.mSize.x / 2.0f, 0.0f)})
        {
            shambler->SetPosition(WorldAt(at), true);
            ASSERT_TRUE(mHarness.RunFrames(2));
            ASSERT_TRUE(Inside(OnScreen(*shambler), RectOf(*CRoot::GetSingleton()), kWidgetTolerance));
            EXPECT_FALSE(dial.mVisible && Overlap(RectOf(dial), OnScreen(*shambler)))
                << "the compass at " << Describe(RectOf(dial)) << " covers the shambler at "
                << Describe(OnScreen(*shambler));
        }
        // Gone from under it, the monster leaves it in view again.
        shambler->SetPosition(WorldAt(middle - sf::Vector2f(0.0f, 3.0f * CCompass::kSize)), true);
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_TRUE(Inside(RectOf(dial), RectOf(*CRoot::GetSingleton()), kWidgetTolerance));
    }
    ExpectNoFault(diagnostics);
}

// Right after the Hex Queen's fall the screen tells it and the quest's end,
// the second on two lines. The notepad opened then by its key covers no
// line of theirs, in the canvas of the editor's default frame and at
// 800 x 600: they make way for it, and are read whole, each line drawn in
// the window, once it closes again.
TEST_F(ScreenLayoutTest, TheNotepadOpenedAfterTheQueensFallLeavesItsMessagesWhole)
{
    ASSERT_TRUE(mHarness.IsFrameOpen());
    RecordedDiagnostics diagnostics;
    const CMessageSystem* messages = CMessageSystem::GetSingleton();
    const CLocalizator* locale = CLocalizator::GetSingleton();
    const std::vector<std::wstring> told = {locale->GetText("MSG_QUEEN_FALLEN"),
                                            locale->GetText("MSG_QUEST_DONE")};
    for (const bool configured : {false, true})
    {
        SCOPED_TRACE(CanvasName(configured));
        ASSERT_NO_FATAL_FAILURE(UseCanvas(configured));
        Run(L"start-new-game");
        Run(L"add-notepad-page \"The walkers\" \"The queen has fallen.\"");
        // As the quest's last node tells it.
        Run(L"msg $MSG_QUEEN_FALLEN");
        Run(L"msg $MSG_QUEST_DONE");
        ASSERT_EQ(messages->GetMessages(), told);
        CGame::GetSingleton()->mFrozen = false;
        auto bothShown = [&]
        {
            return messages->GetVisible().size() == 2 &&
                   std::all_of(messages->GetVisible().begin(), messages->GetVisible().end(),
                               [](const CMessageSystem::SRecord& record)
                               { return Shown(record.widget.Get()); });
        };
        ASSERT_TRUE(mHarness.RunUntil(bothShown, CEditorHarness::FramesIn(20.0f)));
        const CTextArea* last = messages->GetVisible().back().widget.Get();
        ASSERT_EQ(last->mLabel->GetDrawnLineBounds().size(), 2u);

        mHarness.FocusCanvas();
        mHarness.PressKey(GDK_KEY_F3);
        ASSERT_TRUE(mHarness.RunFrames(3));
        const CWindow* notepad = CNotepad::GetSingleton()->GetWindow();
        ASSERT_TRUE(notepad && notepad->mVisible);
        ExpectNotepadNotes();
        for (const CMessageSystem::SRecord& record : messages->GetVisible())
        {
            const CTextArea* area = record.widget.Get();
            ASSERT_NE(area, nullptr);
            if (!area->mLabel->GetVisible())
                continue;
            for (const sf::FloatRect& line : area->mLabel->GetDrawnLineBounds())
                EXPECT_FALSE(Overlap(Box{line.left, line.top, line.left + line.width, line.top + line.height},
                                     RectOf(*notepad)))
                    << "a line of \"" << WStringToUtf8(record.text) << "\" lies under the notepad at "
                    << Describe(RectOf(*notepad));
        }
        // However long it stays open.
        ASSERT_TRUE(mHarness.RunFrames(60));

        mHarness.PressKey(GDK_KEY_F3);
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_FALSE(notepad->mVisible);
        EXPECT_EQ(messages->GetMessages(), told);
        ASSERT_TRUE(bothShown());
        const CGameOptions* options = CGameOptions::GetSingleton();
        const Box window{0.0f, 0.0f, static_cast<float>(options->GetWidth()),
                         static_cast<float>(options->GetHeight())};
        int lines = 0;
        for (const CMessageSystem::SRecord& record : messages->GetVisible())
            for (const sf::FloatRect& line : record.widget->mLabel->GetDrawnLineBounds())
            {
                ++lines;
                EXPECT_TRUE(Inside(Box{line.left, line.top, line.left + line.width, line.top + line.height},
                                   window, kTextTolerance))
                    << WStringToUtf8(record.text);
            }
        EXPECT_EQ(lines, 3);
        ExpectMessagesApart();
    }
    ExpectNoFault(diagnostics);
}
