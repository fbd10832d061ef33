// The readme, achievements and bestiary screens: a scrolling panel with a
// return button.
#include "CLocale.h"
#include "CLocalizator.h"
#include "GUI/CAnimatedImage.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/LoadingScreen.h"
#include "GUI/MenuWidgets.h"
#include "GUI/ScreenTexts.h"
#include "GUI/WidgetSprites.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CBestiary.h"
#include "Logic/CEnemyTemplate.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CHudStaticText.h"
#include "Rendering/animations/AnimSet.h"
#include "Utils/StringUtils.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>

namespace GUI
{
namespace
{
// A cell is the step from one picture to the next and the size is the picture's side, so 10 units
// stay free between neighbours in both grids.
constexpr float kAchievementCell = 138.0f;
constexpr float kAchievementSize = 128.0f;
constexpr float kBeastCell = 90.0f;
constexpr float kBeastSize = 80.0f;
constexpr const char* kDefaultAchievement = "data/GUI/achievements/default.png";
constexpr const char* kBeastBackground = "data/GUI/bestiary/background.png";
// FillBestiary creates the shared page under this name and ShowBestiaryPage looks it up by the
// same one.
constexpr const char* kPageName = "bestiary-page_tooltip";

// How many cells of that width fit across the panel's share of the window;
// at least one, so a narrow window still shows a single column.
int GridColumns(const CGUIObject& panel, float cell)
{
    const CRoot* root = CRoot::GetSingleton();
    const float width = root->mPos.x + root->mSize.x * panel.mRelSize.x;
    // The cast drops a cell that fits only in part. With the root at 0 and 800 wide, a panel share
    // of 0.80 gives 640, which is 4 achievement cells or 7 beast cells.
    return std::max(1, static_cast<int>(width / cell));
}

CEnemyTemplate* EnemyTemplate(const std::string& name)
{
    // Gives null when the template is not an enemy's, so callers have to test the result.
    return dynamic_cast<CEnemyTemplate*>(
        System::Resource::CResourceManager::GetSingleton()->GetTemplate(name));
}

// The template's first animation and colour on the animated image.
void AnimatePortrait(CAnimatedImage* image, CEnemyTemplate& monster)
{
    if (!image || !image->mDisplayable)
        return;
    if (monster.mDefaultAnimSet)
        if (const SAnimation* animation = GetAnimSetAnimation(monster.mDefaultAnimSet, 0))
            image->mDisplayable->SetAnimation(animation);
    const sf::Color colour = ToSfColor(monster);
    // The bytes from 0 to 255 become fractions from 0 to 1; 128 gives about 0.5.
    image->mDisplayable->SetColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
}

// Places a text area by absolute position and size, which suits the bestiary page because the page
// itself has a fixed size of 600 by 450.
CTextArea* PageText(CWindow* page, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                    float textSize)
{
    CTextArea* area = page->CreateTextArea(name);
    area->mAbsPos = pos;
    area->mAbsSize = size;
    area->SetTextSize(1, LocaleFont(CLocale::FontDialog), textSize);
    return area;
}

void SetPageText(CGUIObject* widget, const std::wstring& text)
{
    // Accepts a null widget, so the result of FindObject can be passed straight in; a widget of
    // another kind is left alone.
    if (widget && widget->mKind == WIDGET_TEXT_AREA)
    {
        static_cast<CTextArea*>(widget)->mText = text;
        // The text is written directly into the field, so the change has to be flagged by hand.
        static_cast<CTextArea*>(widget)->mDirty = true;
    }
}
} // namespace

// Builds what the three screens share: the window, a vertical scroll bar, the panel it moves and
// the return button. The widget names come from the prefix, and the callers find their panel as
// prefix plus "-panel", so the two must agree.
void CMenuScreens::BuildGridFrame(const std::string& prefix, WidgetRef<CWindow>& slot)
{
    // Also the name the pictures wait under: DressVisible asks for them by the window's own name.
    const std::string screen = prefix + "-screen";
    CWindow* window = Menu::MenuWindow(screen, Menu::kOptionsBackground, mPictures);
    CScrollBar* bar = window->CreateScrollBar(prefix + "-scroll");
    bar->mRelPos = sf::Vector2f(0.90f, 0.10f);
    bar->mRelSize = sf::Vector2f(0.02f, 0.60f);
    bar->mVertical = 1;
    bar->mHandleSize = 0.05f;
    // The bar's pictures are set only when the screen is dressed. The function holds a WidgetRef
    // instead of a plain pointer, so that it can tell if the bar has gone by then.
    mPictures.Later(screen,
                    [bar = WidgetRef<CScrollBar>(bar)]
                    {
                        if (!bar)
                            return;
                        SetSpriteImage(bar->mTrack, bar->mZ, "data/GUI/scrollbar-v.png");
                        bar->SetImage(Menu::kScrollHandleImage);
                    });
    CScrollPanel* panel = window->CreateScrollPanel(prefix + "-panel");
    panel->mRelPos = sf::Vector2f(0.10f, 0.10f);
    panel->mRelSize = sf::Vector2f(0.80f, 0.60f);
    panel->mVScrollBar = bar;
    CButton* back = Menu::MenuButton(window, prefix + "-return-button", sf::Vector2f(0.30f, 0.80f),
                                     sf::Vector2f(0.40f, 0.10f), mPictures, screen);
    Menu::EntryLabel(back, "MENU_RETURN", LocaleFont(CLocale::FontMenu));
    back->mOnClick = [this] { Back(); };
    // The filled slot is what the builders test, so each frame is built once.
    slot = window;
}

void CMenuScreens::BuildReadme()
{
    if (mReadme)
        return;
    BuildGridFrame("readme", mReadme);
    CGUIObject* panel = mReadme->FindObject("readme-panel");
    const CLocalizator* locale = CLocalizator::GetSingleton();
    CTextArea* logo = panel->CreateTextArea("readme-ascii-logo");
    logo->mRelSize = sf::Vector2f(1.0f, 0.0f);
    logo->mAutoHeight = true;
    logo->SetTextSize(1, LocaleFont(CLocale::FontConsole), locale->GetSize("README_ASCII_LOGO"));
    if (logo->mLabel)
        logo->mLabel->mText.setStyle(sf::Text::Bold);
    logo->mText = LocaleText("README_ASCII_LOGO");
    CTextArea* text = panel->CreateTextArea("readme-panel-text");
    // The text starts halfway down the panel, which leaves the upper half to the logo.
    text->mRelPos = sf::Vector2f(0.0f, 0.5f);
    text->mRelSize = sf::Vector2f(1.0f, 0.0f);
    text->mAutoHeight = true;
    text->SetTextSize(1, LocaleFont(CLocale::FontDialog), locale->GetSize("README_TEXT"));
    text->mText = LocaleText("README_TEXT");
}

void CMenuScreens::BuildAchievements()
{
    if (!mAchievements)
        BuildGridFrame("achievements", mAchievements);
}

void CMenuScreens::BuildBestiary()
{
    if (!mBestiary)
        BuildGridFrame("bestiary", mBestiary);
}

// Builds the grid again at each showing, so achievements completed since the last visit get their
// own picture and description.
void CMenuScreens::FillAchievements()
{
    BuildAchievements();
    CGUIObject* panel = mAchievements->FindObject("achievements-panel");
    if (!panel)
        return;
    // The old boxes are found by number up to the first one missing, so their names must run from
    // 0 without gaps.
    for (int i = 0;; ++i)
    {
        CGUIObject* old = panel->FindObject("achievement-" + std::to_string(i));
        if (!old)
            break;
        // Each box has a tooltip of its own, which is reached through the box and therefore has to
        // go before it.
        if (old->mTooltip)
            old->mTooltip->Destroy();
        old->Destroy();
    }
    const int columns = GridColumns(*panel, kAchievementCell);
    const CLocalizator* locale = CLocalizator::GetSingleton();
    const std::vector<SAchievement>& achievements = CAchievementManager::GetSingleton()->GetAchievements();
    for (size_t i = 0; i < achievements.size(); ++i)
    {
        const SAchievement& achievement = achievements[i];
        const int n = static_cast<int>(i);
        const std::string name = "achievement-" + std::to_string(i);
        CImageBox* box = panel->CreateImageBox(name);
        // The remainder gives the column and the quotient the row: with 4 columns box 6 lies in
        // column 2 of row 1, at 276, 138.
        box->mAbsPos = sf::Vector2f(kAchievementCell * static_cast<float>(n % columns),
                                    kAchievementCell * static_cast<float>(n / columns));
        box->mAbsSize = sf::Vector2f(kAchievementSize, kAchievementSize);
        // Until it is completed, an achievement shows the default picture, and its tooltip holds
        // the name alone.
        box->mImages.push_back(achievement.completed ? achievement.image : kDefaultAchievement);
        box->mChanged = true;
        std::wstring text = locale->Translate(achievement.name);
        if (achievement.completed)
        {
            text += L"\n\n";
            text += locale->Translate(achievement.desc);
        }
        Menu::Tooltip(box, name, text, kAchievementSize, mPictures, "achievements-screen");
    }
}

// Builds one numbered frame for each known monster. All portraits share a single tooltip page,
// which is kept from one filling to the next while the frames are replaced.
void CMenuScreens::FillBestiary()
{
    BuildBestiary();
    CGUIObject* panel = mBestiary->FindObject("bestiary-panel");
    if (!panel)
        return;
    // The page is picked up from the first portrait before the frames are destroyed. If the first
    // frame has no portrait, the search by name further down is the second chance.
    CGUIObject* page = nullptr;
    if (CGUIObject* first = panel->FindObject("beast0"))
        if (CGUIObject* avatar = first->FindObject("avatar"))
            page = avatar->mTooltip.Get();
    for (int k = 0;; ++k)
    {
        CGUIObject* old = panel->FindObject("beast" + std::to_string(k));
        if (!old)
            break;
        // The page is shared and lives on: the portraits only point to it.
        if (CGUIObject* avatar = old->FindObject("avatar"))
            avatar->mTooltip = nullptr;
        old->Destroy();
    }
    const int columns = GridColumns(*panel, kBeastCell);
    // A set, so each monster appears once and the grid is sorted by name.
    const std::set<std::string>& monsters = CBestiary::GetSingleton()->GetMonsters();
    CRoot* root = CRoot::GetSingleton();
    if (!monsters.empty() && !page)
        page = root->FindObject(kPageName);
    // The page is made when there is first a monster to describe; with none there is no portrait
    // to need it.
    if (!monsters.empty() && !page)
    {
        CWindow* window = root->CreateWindow(kPageName, static_cast<int>(Menu::kTooltipZ));
        window->mAbsSize = sf::Vector2f(600.0f, 450.0f);
        window->SetImage(Menu::kTooltipImage);
        window->mScrollOffset = sf::Vector2f(80.0f, 20.0f);
        CAnimatedImage* image = window->CreateAnimatedImage("img");
        image->mAbsPos = sf::Vector2f(20.0f, 20.0f);
        image->mAbsSize = sf::Vector2f(80.0f, 80.0f);
        CTextArea* name =
            PageText(window, "name", sf::Vector2f(120.0f, 20.0f), sf::Vector2f(460.0f, 80.0f), 24.0f);
        name->mCentred = true;
        PageText(window, "stats", sf::Vector2f(20.0f, 120.0f), sf::Vector2f(150.0f, 310.0f), 12.0f);
        PageText(window, "description", sf::Vector2f(190.0f, 120.0f), sf::Vector2f(390.0f, 310.0f), 12.0f);
        // The page starts hidden with its texts still empty; ShowBestiaryPage fills them.
        window->SetVisible(false, true);
        root->UnregisterObject(window);
        root->UnregisterObject(image);
        page = window;
    }
    int k = 0;
    for (const std::string& monster : monsters)
    {
        CImageBox* frame = panel->CreateImageBox("beast" + std::to_string(k));
        // With 7 columns, frame 9 lies in column 2 of row 1, at 180, 90.
        frame->mAbsPos = sf::Vector2f(kBeastCell * static_cast<float>(k % columns),
                                      kBeastCell * static_cast<float>(k / columns));
        frame->mAbsSize = sf::Vector2f(kBeastSize, kBeastSize);
        frame->mImages.push_back(kBeastBackground);
        frame->mChanged = true;
        // Counted before a monster can be skipped below, so that frame names stay unique and
        // without gaps, as the clearing loop needs.
        ++k;
        // A name whose template is no monster's keeps its frame without a
        // portrait: there is nothing to animate.
        CEnemyTemplate* enemy = EnemyTemplate(monster);
        if (!enemy)
            continue;
        CAnimatedImage* avatar = frame->CreateAnimatedImage("avatar");
        avatar->mRelPos = sf::Vector2f(0.10f, 0.10f);
        avatar->mRelSize = sf::Vector2f(0.80f, 0.80f);
        AnimatePortrait(avatar, *enemy);
        // A copy for the callback, which outlives this loop; ShowBestiaryPage turns it back into
        // UTF-8 to find the template.
        const std::wstring name = StringToWString(monster);
        // Since the page is shared, entering a portrait rewrites it for that monster.
        avatar->mCallbacks[EVENT_MOUSE_ENTERED] = [this, name] { ShowBestiaryPage(name); };
        avatar->mTooltip = page;
    }
}

// Writes one monster's portrait, name, description and resistances over whatever the shared page
// held before.
void CMenuScreens::ShowBestiaryPage(const std::wstring& name)
{
    CGUIObject* page = CRoot::GetSingleton()->FindObject(kPageName);
    CEnemyTemplate* monster = EnemyTemplate(WStringToUtf8(name));
    // Without the page or an enemy template of that name nothing is changed.
    if (!page || !monster)
        return;
    CGUIObject* image = page->FindObject("img");
    if (image && image->mKind == WIDGET_ANIMATED_IMAGE)
        AnimatePortrait(static_cast<CAnimatedImage*>(image), *monster);
    const CLocalizator* locale = CLocalizator::GetSingleton();
    // The name and description in the template are locale keys and are translated here, while the
    // resistances arrive as finished text.
    SetPageText(page->FindObject("name"), locale->Translate(monster->mBestiaryName));
    SetPageText(page->FindObject("description"), locale->Translate(monster->mBestiaryDesc));
    SetPageText(page->FindObject("stats"), monster->FormatAspectResists());
}
} // namespace GUI
