#include "GUI/CGameScreens.h"

#include "CGameOptions.h"
#include "CLocale.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CImageBox.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CNotepad.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/ScreenTexts.h"
#include "GUI/WidgetSprites.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/boss/CBossManager.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"
#include "input/CBindManager.h"
#include "input/Keys.h"
#include "resourcemanager/CResourceManager.h"

#include <string>
#include <vector>

using System::Input::CBindManager;

namespace GUI
{
namespace
{
constexpr int kPanelZ = static_cast<int>(CRoot::kCoverZ);
constexpr int kCloseButtonZ = 22;
constexpr int kControlsCloseZ = 14;
constexpr float kDialogTextSize = 14.0f;
constexpr float kHelpTextSize = 20.0f;
constexpr float kAbilityListTextSize = 24.0f;
// The level beside a tree node fits its box (3.75 % of the tree's height)
// on an 800 x 600 window.
constexpr float kLevelTextSize = 16.0f;
constexpr float kPortraitSize = 120.0f;
constexpr const char* kPortraitName = "avatar";
// Between the controls help's heading and its lists.
constexpr float kHeadingGap = 10.0f;
// The controls help's lists and their bar reach down to 95 % of the paper,
// which is bare below them.
constexpr float kControlsTop = 0.12f;
constexpr float kControlsHeight = 0.83f;
constexpr const char* kButtonUp = "data/GUI/bbtn-up.png";
constexpr const char* kButtonHover = "data/GUI/bbtn-hover.png";
constexpr const char* kButtonDown = "data/GUI/bbtn-down.png";
// Shown for a slot ability whose slot has no key.
constexpr const char* kMissingKey = "???";

void SetColour(CTextArea* area, const sf::Color& colour)
{
    if (area && area->mLabel)
        area->mLabel->mText.setFillColor(colour);
}

void SetText(CGUIObject* widget, const std::wstring& text)
{
    if (!widget || widget->mKind != WIDGET_TEXT_AREA)
        return;
    auto* area = static_cast<CTextArea*>(widget);
    if (area->mText != text)
    {
        area->mText = text;
        area->mDirty = true;
    }
}

// A picture of the player, 120 pixels square, its right edge at `right` of
// its parent; the picture comes with DressPortraits.
CImageBox* PortraitBox(CGUIObject* parent, float right, float top)
{
    CImageBox* avatar = parent->CreateImageBox(kPortraitName);
    avatar->mRelPos = sf::Vector2f(right, top);
    avatar->mAbsPos = sf::Vector2f(-kPortraitSize, 0.0f);
    avatar->mAbsSize = sf::Vector2f(kPortraitSize, kPortraitSize);
    // The face fills the middle of the HUD's picture.
    avatar->mCropSize = 0.5f;
    avatar->mCropAnchor = sf::Vector2f(0.5f, 0.5f);
    return avatar;
}

// Every portrait under the widget shows the player's face as its HUD does,
// in the player's own colours; the player of a new game may wear others.
void DressPortraits(CGUIObject* widget, int player)
{
    const CPlayer* owner = CPlayerManager::GetSingleton()->GetPlayer(player);
    if (!widget || !owner)
        return;
    std::vector<std::string> images;
    if (std::string face = PlayerHud::Avatar(*owner, 0); !face.empty())
        images.push_back(std::move(face));
    std::vector<CGUIObject*> pending{widget};
    while (!pending.empty())
    {
        CGUIObject* at = pending.back();
        pending.pop_back();
        if (at->mName == kPortraitName && at->mKind == WIDGET_IMAGE_BOX)
        {
            auto* portrait = static_cast<CImageBox*>(at);
            if (portrait->mImages != images)
            {
                portrait->mImages = images;
                portrait->mChanged = true;
            }
        }
        for (const std::unique_ptr<CGUIObject>& child : at->GetChildren())
            pending.push_back(child.get());
    }
}

CTextArea* Label(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                 const std::wstring& text)
{
    CTextArea* area = parent->CreateTextArea(name);
    area->mRelPos = pos;
    area->mRelSize = size;
    area->SetTextSize(1, LocaleFont(CLocale::FontDialog), kDialogTextSize);
    area->mText = text;
    return area;
}

// The controls help's close button, square on the window of this size.
void SquareCloseButton(CGUIObject* close)
{
    if (!close)
        return;
    const CGameOptions* options = CGameOptions::GetSingleton();
    const float width = static_cast<float>(options->GetWidth());
    const float height = static_cast<float>(options->GetHeight());
    close->mRelSize = sf::Vector2f(0.05f, height > 0.0f ? 0.05f * width / height : 0.05f);
}

bool IsMouseLook(int player)
{
    const CBindManager* binds = CBindManager::GetActualBindManager(player);
    return binds && binds->IsMouseLook();
}

void HideWidget(CGUIObject* widget)
{
    if (widget)
        widget->SetVisible(false, true);
}

void ShowWidget(CGUIObject* widget)
{
    if (widget)
        widget->SetVisible(true, true);
}
} // namespace

const char* const CGameScreens::kPageNames[kPages] = {"abilities-fire", "abilities-electricity",
                                                      "abilities-support", "abilities-special"};
const char* const CGameScreens::kTreeCodes[kPages] = {"fire", "electricity", "support", "special"};
const char* const CGameScreens::kTabCaptions[kPages] = {"ABITREE_FIRE", "ABITREE_ELECTRICITY",
                                                        "ABITREE_SUPPORT", "ABITREE_SPECIAL"};

CGameScreens::CGameScreens()
{
    mCurrentPages.fill(L"abilities-fire");
    for (int p = 0; p < kPlayers; ++p)
        mHuds[static_cast<size_t>(p)].Build(p);
    mCompass.Build();
    mBossHud.Build();
    for (int p = 0; p < kPlayers; ++p)
    {
        AbilityBar& bar = mBars[static_cast<size_t>(p)];
        bar.Build(p);
        mPictures.Later("abilities" + std::to_string(p), [&bar] { bar.SetPictures(); });
        mAbilityBars[static_cast<size_t>(p)] = &bar;
    }
    for (int p = 0; p < kPlayers; ++p)
        BuildAbilityWindow(p);
    for (int p = 0; p < kPlayers; ++p)
        BuildControlsHelp(p);
    BuildGameOver();
    // The messages make way for the notepad: under it they would be read
    // half through its picture, if at all.
    mNotepad.show = []
    {
        CNotepad::GetSingleton()->Open();
        CMessageSystem::GetSingleton()->SetCovered(true);
    };
    mNotepad.hide = []
    {
        if (CNotepad* notepad = CNotepad::GetSingletonIfExists())
            notepad->Hide();
        if (CMessageSystem* messages = CMessageSystem::GetSingletonIfExists())
            messages->SetCovered(false);
    };
    HideAll();
}

CGameScreens::~CGameScreens() = default;

void CGameScreens::HideCursor(bool always)
{
    if (!always && (IsMouseLook(0) || IsMouseLook(1)))
        return;
    CRoot* root = CRoot::GetSingletonIfExists();
    if (root && root->mCursor)
        root->mCursor->SetVisible(false, true);
}

void CGameScreens::Show(const std::wstring& name)
{
    mLastShown = name;
    if (name == L"hud")
    {
        for (PlayerHud& hud : mHuds)
            hud.Show();
        mBossHud.Place();
        const CBossManager* bosses = CBossManager::GetSingletonIfExists();
        if (bosses && bosses->mActiveBoss.Get())
        {
            mBossHud.SetPictures();
            ShowWidget(mBossHud.mWindow.Get());
        }
        else
            HideWidget(mBossHud.mWindow.Get());
        mCompass.SetShown(true);
        HideCursor(false);
    }
    else if (name == L"abilities0" || name == L"abilities1")
    {
        ShowAbilities(name == L"abilities0" ? 0 : 1);
    }
    else if (name == L"controls0" || name == L"controls1")
    {
        const int player = name == L"controls0" ? 0 : 1;
        mPictures.Dress("controls" + std::to_string(player));
        CWindow* window = mControlsWindows[static_cast<size_t>(player)].Get();
        if (window)
            SquareCloseButton(window->FindObject("close-button"));
        DressPortraits(window, player);
        ShowWidget(window);
        FillControlsHelp(player);
        HideCursor(true);
    }
    else if (name == L"load-game")
    {
        if (mLoadScreen.show)
            mLoadScreen.show();
        HideCursor(true);
    }
    else if (name == L"game-over")
    {
        mPictures.Dress("game-over");
        ShowWidget(mGameOverWindow.Get());
        HideCursor(true);
    }
    else if (name == L"notepad")
    {
        // The game shows through the notepad's picture: the HUDs make way,
        // as they do for an ability window.
        Hide(L"hud");
        if (mNotepad.show)
            mNotepad.show();
        HideCursor(true);
    }

    // The load screen and the game-over window close for any other screen.
    if (name != L"load-game" && mLoadScreen.hide)
        mLoadScreen.hide();
    if (mGameOverWindow && name != L"game-over")
        HideWidget(mGameOverWindow.Get());
}

void CGameScreens::Back()
{
    Show(L"game-over");
}

void CGameScreens::ShowAbilities(int player)
{
    const size_t p = static_cast<size_t>(player);
    mPictures.Dress("abilities" + std::to_string(player));
    AbilityBar& bar = mBars[p];
    bar.Place();
    bar.UpdateKeyLabels();
    ShowWidget(bar.mWindow.Get());
    ShowWidget(mAbilityWindows[p].Get());
    DressPortraits(mAbilityWindows[p].Get(), player);
    PrepareAbilityWindow(player);
    HideCursor(true);
    ShowTreePage(player, mCurrentPages[p]);
}

void CGameScreens::HideAbilities()
{
    for (AbilityBar& bar : mBars)
    {
        HideWidget(bar.mWindow.Get());
        bar.ApplySlotsToPlayer();
    }
    for (const WidgetRef<CWindow>& window : mAbilityWindows)
        HideWidget(window.Get());
}

void CGameScreens::Hide(const std::wstring& name)
{
    if (name == L"hud")
    {
        for (PlayerHud& hud : mHuds)
            HideWidget(hud.mWindow.Get());
        mCompass.SetShown(false);
        HideWidget(mBossHud.mWindow.Get());
        return;
    }
    if (name == L"abilities0" || name == L"abilities1")
    {
        HideAbilities();
        HideCursor(false);
        Show(L"hud");
        return;
    }
    if (name == L"controls0" || name == L"controls1")
    {
        for (const WidgetRef<CWindow>& window : mControlsWindows)
            HideWidget(window.Get());
    }
    else if (name == L"load-game")
    {
        if (mLoadScreen.hide)
            mLoadScreen.hide();
    }
    else if (name == L"game-over")
    {
        HideWidget(mGameOverWindow.Get());
    }
    else if (name == L"notepad")
    {
        if (mNotepad.hide)
            mNotepad.hide();
        HideCursor(false);
        Show(L"hud");
        return;
    }
    else if (name != L"editor")
    {
        return;
    }
    HideCursor(false);
}

void CGameScreens::HideAll()
{
    for (PlayerHud& hud : mHuds)
        HideWidget(hud.mWindow.Get());
    for (AbilityBar& bar : mBars)
    {
        HideWidget(bar.mWindow.Get());
        bar.ApplySlotsToPlayer();
    }
    mCompass.SetShown(false);
    HideWidget(mBossHud.mWindow.Get());
    for (const WidgetRef<CWindow>& window : mAbilityWindows)
        HideWidget(window.Get());
    for (const WidgetRef<CWindow>& window : mControlsWindows)
        HideWidget(window.Get());
    HideWidget(mGameOverWindow.Get());
    if (mLoadScreen.hide)
        mLoadScreen.hide();
    if (mNotepad.hide)
        mNotepad.hide();
    HideCursor(false);
}

void CGameScreens::SetSlotAbility(int player, int slot, CAbility* ability)
{
    if (player < 0 || player >= kPlayers)
        return;
    AbilityBar& bar = mBars[static_cast<size_t>(player)];
    if (slot >= 0 && slot < AbilityBar::kSlotCount)
        if (CAbilitySlot* widget = bar.mSlots[static_cast<size_t>(slot)].Get())
            widget->SetAbility(ability);
    bar.ApplySlotsToPlayer();
}

void CGameScreens::Update(float secondsElapsed)
{
    for (PlayerHud& hud : mHuds)
        hud.Update(secondsElapsed);
    mBossHud.Update();
    // A conversation's answers take the bottom of the screen, and its
    // statements and answers follow each other: the dial stays away the
    // whole conversation rather than come and go under them.
    const CDialogDisplayer* dialog = CDialogDisplayer::GetSingletonIfExists();
    mCompass.SetCovered(dialog && dialog->IsRunning());
    mCompass.Update(mBossHud.Reach());
    for (int p = 0; p < kPlayers; ++p)
    {
        const CWindow* window = mAbilityWindows[static_cast<size_t>(p)].Get();
        if (window && window->mVisible)
            UpdateAbilityLabels(p);
    }
}

void CGameScreens::OnCloseButton()
{
    System::Event::KeyEvent escape{};
    escape.Code = Key::Escape;
    CLogic::GetSingleton()->KeyPressed(escape);
}

void CGameScreens::BuildAbilityWindow(int player)
{
    const size_t p = static_cast<size_t>(player);
    if (mAbilityWindows[p])
        return;
    const std::string screen = "abilities" + std::to_string(player);
    CWindow* window = CRoot::GetSingleton()->CreateWindow(screen);
    window->mRelSize = sf::Vector2f(1.0f, 1.0f);
    const std::string dialogFont = LocaleFont(CLocale::FontDialog);

    std::array<CWindow*, kPages> pages{};
    for (int t = 0; t < kPages; ++t)
    {
        CWindow* page = window->CreateWindow(kPageNames[t]);
        page->mRelSize = sf::Vector2f(1.0f, 1.0f);
        pages[static_cast<size_t>(t)] = page;
        for (int i = 0; i < kPages; ++i)
        {
            CButton* tab = page->CreateButton("tree-switcher" + std::to_string(i));
            tab->mRelPos = sf::Vector2f(0.08f + 0.16f * static_cast<float>(i), 0.035f);
            tab->mRelSize = sf::Vector2f(0.15f, 0.05f);
            tab->SetText(LocaleText(kTabCaptions[i]));
            tab->mCentreText = true;
            tab->SetTextSize(1, dialogFont, kDialogTextSize);
            const char* up = i == t ? kButtonHover : kButtonUp;
            mPictures.Later(screen,
                            [tab = WidgetRef<CButton>(tab), up]
                            {
                                if (tab)
                                    tab->SetImages(up, kButtonHover, kButtonDown);
                            });
            // Each window's tabs turn that window's pages, even with both
            // windows open.
            const std::wstring target = StringToWString(kPageNames[i]);
            tab->mOnClick = [this, player, target] { ShowTreePage(player, target); };
        }
        CButton* close = page->CreateButton("close-button", kCloseButtonZ);
        close->mRelPos = sf::Vector2f(0.77f, 0.035f);
        close->mRelSize = sf::Vector2f(0.15f, 0.05f);
        mPictures.Later(screen,
                        [close = WidgetRef<CButton>(close)]
                        {
                            if (close)
                                close->SetImages(kButtonUp, kButtonHover, kButtonDown);
                        });
        close->SetText(LocaleText("ABITREE_CLOSE"));
        close->mCentreText = true;
        close->SetTextSize(1, dialogFont, kDialogTextSize);
        close->mOnClick = [this] { OnCloseButton(); };
    }

    for (int t = 0; t < kPages; ++t)
    {
        CAbilityTreeDisplayer* tree =
            pages[static_cast<size_t>(t)]->CreateAbilityTreeDisplayer("abilities", player, kTreeCodes[t]);
        tree->mRelPos = sf::Vector2f(0.05f, 0.08f);
        tree->mRelSize = sf::Vector2f(0.9f, 0.9f);
        tree->mEmptyFrameImage = "data/GUI/abilities_scroll_empty.png";
        tree->mBoughtFrameImage = "data/GUI/abilities_scroll_bought.png";
        tree->mPotentialFrameImage = "data/GUI/abilities_scroll_potential.png";
        tree->mNodePadding = 0.0f;
        mPictures.Later(screen,
                        [tree = WidgetRef<CAbilityTreeDisplayer>(tree)]
                        {
                            if (tree)
                                tree->mLineImage =
                                    System::Resource::CResourceManager::GetSingleton()->GetImage(
                                        "data/GUI/abilities-dependency-line.png");
                        });
        tree->mFont = LocaleFont(CLocale::FontMessage);
        tree->mTextSize = kLevelTextSize;
        Label(tree, "xptext", sf::Vector2f(0.05f, 0.87f), sf::Vector2f(0.25f, 0.15f), L"XP: ?");
        Label(tree, "skill-points", sf::Vector2f(0.05f, 0.9f), sf::Vector2f(0.25f, 0.1f), L"SP: ?");
        Label(tree, "player-level", sf::Vector2f(0.05f, 0.93f), sf::Vector2f(0.25f, 0.1f), L"LVL: ?");
        PortraitBox(tree, 0.95f, 0.05f);
    }
    mAbilityWindows[p] = window;
    ShowTreePage(player, L"abilities-fire");
}

void CGameScreens::PrepareAbilityWindow(int player)
{
    const CWindow* window = mAbilityWindows[static_cast<size_t>(player)].Get();
    if (!window || !CPlayerManager::GetSingleton()->GetPlayer(player))
        return;
    Hide(L"hud");
    for (const char* pageName : kPageNames)
        if (CGUIObject* page = window->FindObject(pageName))
            if (CGUIObject* tree = page->FindObject("abilities"); tree && tree->mKind == WIDGET_ABILITY_TREE)
                static_cast<CAbilityTreeDisplayer*>(tree)->mRebuild = true;
    UpdateAbilityLabels(player);
}

void CGameScreens::ShowTreePage(int player, const std::wstring& pageName)
{
    if (player < 0 || player >= kPlayers)
        return;
    CWindow* window = mAbilityWindows[static_cast<size_t>(player)].Get();
    if (!window || !window->mVisible)
        return;
    CGUIObject* page = window->FindObject(WStringToUtf8(pageName));
    if (!page || page->mParent != window)
        return;
    mCurrentPages[static_cast<size_t>(player)] = pageName;
    window->SetVisible(false, true);
    window->SetVisible(true, false);
    page->SetVisible(true, true);
    if (CGUIObject* tree = page->FindObject("abilities"); tree && tree->mKind == WIDGET_ABILITY_TREE)
        static_cast<CAbilityTreeDisplayer*>(tree)->mRebuild = true;
}

void CGameScreens::UpdateAbilityLabels(int player)
{
    const CWindow* window = mAbilityWindows[static_cast<size_t>(player)].Get();
    const CPlayer* owner = CPlayerManager::GetSingleton()->GetPlayer(player);
    if (!window || !owner)
        return;
    std::wstring xp = LocaleText("UI_XP");
    xp += std::to_wstring(static_cast<long long>(owner->mXp));
    xp += L"/";
    xp += std::to_wstring(owner->GetNextLevelXp());
    std::wstring points = LocaleText("UI_POINTS");
    points += std::to_wstring(owner->mSkillPoints);
    std::wstring level = LocaleText("UI_LEVEL");
    level += std::to_wstring(static_cast<long long>(owner->mStats.mBase.Get(aLevel)));
    for (const char* pageName : kPageNames)
    {
        CGUIObject* page = window->FindObject(pageName);
        CGUIObject* tree = page ? page->FindObject("abilities") : nullptr;
        if (!tree)
            continue;
        SetText(tree->FindObject("xptext"), xp);
        SetText(tree->FindObject("skill-points"), points);
        SetText(tree->FindObject("player-level"), level);
    }
}

void CGameScreens::BuildControlsHelp(int player)
{
    const size_t p = static_cast<size_t>(player);
    if (mControlsWindows[p])
        return;
    const std::string screen = "controls" + std::to_string(player);
    CWindow* window = CRoot::GetSingleton()->CreateWindow("controls", kPanelZ);
    window->mRelSize = sf::Vector2f(1.0f, 1.0f);

    CButton* close = window->CreateButton("close-button", kControlsCloseZ);
    close->mRelPos = sf::Vector2f(0.915f, 0.025f);
    SquareCloseButton(close);
    close->SetText(L"X");
    close->mCentreText = true;
    close->SetTextSize(1, LocaleFont(CLocale::FontDialog), kDialogTextSize);
    close->mOnClick = [this] { OnCloseButton(); };

    CScrollBar* bar = window->CreateScrollBar("sy");
    bar->mRelPos = sf::Vector2f(0.82f, kControlsTop);
    bar->mRelSize = sf::Vector2f(0.025f, kControlsHeight);
    bar->mVertical = 1;
    bar->mHandleSize = 0.04f;
    mPictures.Later(screen,
                    [window = WidgetRef<CWindow>(window), close = WidgetRef<CButton>(close),
                     bar = WidgetRef<CScrollBar>(bar)]
                    {
                        if (window)
                            window->SetImage("data/GUI/paper-bkg.jpg");
                        if (close)
                            close->SetImages(kButtonUp, kButtonHover, kButtonDown);
                        if (bar)
                        {
                            SetSpriteImage(bar->mTrack, bar->mZ, "data/GUI/scrollbar-v.png");
                            bar->SetImage("data/GUI/scrollbar-handle.png");
                        }
                    });

    CScrollPanel* panel = window->CreateScrollPanel("controls-scroll");
    panel->mRelPos = sf::Vector2f(0.14f, kControlsTop);
    panel->mRelSize = sf::Vector2f(0.68f, kControlsHeight);
    panel->mVScrollBar = bar;
    PortraitBox(panel, 1.0f, 0.0f);

    const std::string font = LocaleFont(CLocale::FontMessage);
    // The heading is as high as its text, so the lists follow right below it
    // rather than a whole page down; it wraps short of the portrait.
    CTextArea* help = panel->CreateTextArea("help");
    help->mRelSize = sf::Vector2f(1.0f, 0.0f);
    help->mAutoHeight = true;
    help->mAbsPadding.right = kPortraitSize;
    help->mAbsPadding.bottom = kHeadingGap;
    help->SetTextSize(1, font, kHelpTextSize);
    SetColour(help, sf::Color::Black);
    help->mText = LocaleText("HELP_SCREENS_CONTROLS");

    CTextArea* controls = help->CreateTextArea("controls-txt");
    controls->mRelPos = sf::Vector2f(0.0f, 1.0f);
    controls->mRelSize = sf::Vector2f(1.0f, 0.0f);
    controls->mAutoHeight = true;
    controls->SetTextSize(1, font, kHelpTextSize);
    SetColour(controls, sf::Color::Black);

    for (const bool left : {true, false})
    {
        CTextArea* column = controls->CreateTextArea(left ? "abilities-txt-left" : "abilities-txt-right");
        column->mRelPos = sf::Vector2f(left ? 0.0f : 0.4f, 1.0f);
        column->mRelSize = sf::Vector2f(left ? 0.4f : 0.6f, 0.0f);
        column->mAutoHeight = true;
        column->SetTextSize(1, font, kAbilityListTextSize);
        SetColour(column, sf::Color::Black);
    }
    mControlsWindows[p] = window;
}

void CGameScreens::FillControlsHelp(int player)
{
    const CPlayer* owner = CPlayerManager::GetSingleton()->GetPlayer(player);
    CWindow* window = mControlsWindows[static_cast<size_t>(player)].Get();
    if (!owner || !window)
        return;
    CBindManager* binds = CBindManager::GetActualBindManager(player);
    SetText(window->FindObject("controls-txt"), binds ? binds->GetBindingsDescription() : std::wstring());

    std::wstring left;
    std::wstring right;
    const AbilityBar& bar = mBars[static_cast<size_t>(player)];
    for (int i = 0; i < AbilityBar::kSlotCount; ++i)
    {
        const CAbilitySlot* slot = bar.mSlots[static_cast<size_t>(i)].Get();
        if (!slot || !slot->mAbility)
            continue;
        left += slot->mAbility->mDisplayName;
        left += L"\n";
        if (!binds)
            continue;
        // A slot without a key still gets its line, so the two columns stay
        // side by side.
        std::wstring key = ActionKeyName(binds, "Abi-" + std::to_string(i), "Slot-" + std::to_string(i));
        right += key.empty() ? StringToWString(kMissingKey) : key;
        right += L"\n";
    }
    left += L"\n";
    right += L"\n";

    std::array<std::wstring, 4> keys;
    for (int k = 0; k < 4; ++k)
        keys[static_cast<size_t>(k)] =
            ActionKeyName(binds, "Abi-" + std::to_string(k), "AbiX-" + std::to_string(k));
    for (const SAbilityRecord& record : owner->mAbilities)
    {
        const CAbility* ability = record.ability.Get();
        // The player's own key sequence, when a command gave it one.
        const std::string& trigger = record.GetTrigger();
        if (!ability || ability->mClass == acPassive || ability->mClass == acExport || trigger.size() <= 1)
            continue;
        left += ability->mDisplayName;
        left += L"\n";
        for (size_t c = 0; c < trigger.size(); ++c)
        {
            if (c > 0)
                right += L", ";
            const char letter = trigger[c];
            const size_t k = letter >= 'a' && letter <= 'c' ? static_cast<size_t>(letter - 'a') : 3;
            right += keys[k];
        }
        right += L"\n";
    }
    SetText(window->FindObject("abilities-txt-left"), left);
    SetText(window->FindObject("abilities-txt-right"), right);
    // Each showing reads from the top. Left at the end of a shorter text,
    // the bar could not move on, and the panel, which measures its content
    // only when its bar moves, kept the rows added since out of reach.
    if (CGUIObject* bar = window->FindObject("sy"); bar && bar->mKind == WIDGET_SCROLL_BAR)
        static_cast<CScrollBar*>(bar)->SetValue(0.0f);
}

void CGameScreens::ScrollControlsHelp(int player, int key)
{
    float views = 0.0f;
    switch (key)
    {
    case Key::Up:
        views = -CScrollPanel::kStep;
        break;
    case Key::Down:
        views = CScrollPanel::kStep;
        break;
    case Key::PageUp:
        views = -CScrollPanel::kPage;
        break;
    case Key::PageDown:
        views = CScrollPanel::kPage;
        break;
    default:
        return;
    }
    if (player < 0 || player >= kPlayers)
        return;
    CWindow* window = mControlsWindows[static_cast<size_t>(player)].Get();
    CGUIObject* panel = window ? window->FindObject("controls-scroll") : nullptr;
    if (panel && panel->mKind == WIDGET_SCROLL_PANEL)
        static_cast<CScrollPanel*>(panel)->ScrollBy(views);
}

void CGameScreens::BuildGameOver()
{
    if (mGameOverWindow)
        return;
    CWindow* window = CRoot::GetSingleton()->CreateWindow("game-over", kPanelZ);
    window->mRelSize = sf::Vector2f(1.0f, 1.0f);
    mPictures.Later("game-over",
                    [window = WidgetRef<CWindow>(window)]
                    {
                        if (window)
                            window->SetImage(WStringToUtf8(LocaleText("GUI_POSTMORTEM_BG")));
                    });
    const std::string font = LocaleFont(CLocale::FontMenu);
    const struct
    {
        const char* name;
        float x;
        const char* caption;
    } buttons[] = {{"load-game-button", 0.2f, "MENU_LOAD_GAME"}, {"exit-button", 0.6f, "MENU_EXIT"}};
    for (const auto& spec : buttons)
    {
        CButton* button = window->CreateButton(spec.name);
        button->mRelPos = sf::Vector2f(spec.x, 0.9f);
        button->mRelSize = sf::Vector2f(0.2f, 0.06f);
        mPictures.Later("game-over",
                        [button = WidgetRef<CButton>(button)]
                        {
                            if (button)
                                button->SetImages("data/GUI/btn-blank.png", "data/GUI/btn-blankd.png", "");
                        });
        button->SetText(LocaleText(spec.caption));
        button->mCentreText = true;
        button->SetTextSize(0, font, 50.0f);
    }
    if (auto* load = static_cast<CButton*>(window->FindObject("load-game-button")))
        load->mOnClick = [this] { Show(L"load-game"); };
    if (auto* exit = static_cast<CButton*>(window->FindObject("exit-button")))
        exit->mOnClick = [] { CLogic::GetSingleton()->ReturnToMainMenu(); };
    mGameOverWindow = window;
}
} // namespace GUI
