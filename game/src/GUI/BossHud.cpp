/*
 * Shows the active boss's name and health by polling the boss manager. Build creates the widgets
 * once and must run first, as the other methods work on them. Update then compares the manager's
 * boss with the one it saw last, shows or hides the window when that changes, and refreshes the
 * name and the bar while a boss is there.
 */
#include "GUI/BossHud.h"

#include "CLocale.h"
#include "GUI/BarValue.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/ScreenTexts.h"
#include "Logic/CActor.h"
#include "Logic/boss/CBossManager.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Text.hpp>

namespace GUI
{
namespace
{
constexpr int kNameZ = 22;
constexpr float kNameSize = 14.0f;
constexpr float kMargin = 10.0f;
constexpr float kHeight = 25.0f;
} // namespace

void BossHud::Build()
{
    mWindow = CRoot::GetSingleton()->CreateWindow("Boss_hud");
    Place();
    CImageBox* background = mWindow->CreateImageBox("Boss_bg");
    background->mRelSize = sf::Vector2f(1.0f, 1.0f);
    background->mImages.push_back("data/GUI/boss-hud/bg.png");
    background->mChanged = true;

    mBar = background->CreateProgressBar("Boss_bar");
    mBar->mStartAngle = 270.0f;
    mBar->mEndAngle = 270.0f;
    mBar->mStartPoint = sf::Vector2f(0.0f, 0.0f);
    mBar->mEndPoint = sf::Vector2f(1.0f, 0.0f);
    mBar->mRelPos = sf::Vector2f(0.005f, 0.1f);
    mBar->mRelSize = sf::Vector2f(0.99f, 0.77f);

    mNameText = background->CreateTextArea("Boss_name", kNameZ);
    mNameText->mRelSize = sf::Vector2f(1.0f, 1.0f);
    mNameText->mCentred = true;
    mNameText->SetTextSize(1, LocaleFont(CLocale::FontDialog), kNameSize);
    if (mNameText->mLabel)
    {
        mNameText->mLabel->mText.setFillColor(sf::Color::White);
        mNameText->mLabel->mText.setStyle(sf::Text::Bold);
    }
}

void BossHud::SetPictures()
{
    if (mBar)
        mBar->SetImage("data/GUI/boss-hud/bar.png");
}

void BossHud::Place()
{
    if (!mWindow)
        return;
    mWindow->mRelPos = sf::Vector2f(0.0f, 1.0f);
    mWindow->mRelSize = sf::Vector2f(1.0f, 0.0f);
    mWindow->mAbsPos = sf::Vector2f(kMargin, -kMargin - kHeight);
    // The negative width is added to the full relative width: a screen 800 pixels wide gives a bar
    // of 780, starting at 10.
    mWindow->mAbsSize = sf::Vector2f(-2.0f * kMargin, kHeight);
}

float BossHud::Reach() const
{
    return mWindow && mWindow->mVisible ? kMargin + kHeight : 0.0f;
}

void BossHud::Update()
{
    CBossManager* bosses = CBossManager::GetSingletonIfExists();
    CPhysical* boss = bosses ? bosses->mActiveBoss.Get() : nullptr;
    // A boss that was freed makes both pointers null, so comparing them shows no change; mHadBoss
    // still tells that a fight was running and the window has to be hidden.
    if (boss != mLastBoss.Get() || (!boss && mHadBoss))
    {
        mLastBoss = boss;
        mHadBoss = boss != nullptr;
        if (!boss)
        {
            if (mWindow)
                mWindow->SetVisible(false, true);
            return;
        }
        Place();
        SetPictures();
        if (mWindow)
            mWindow->SetVisible(true, true);
    }
    if (!boss)
        return;
    if (mNameText)
    {
        // A boss named "wolf" is looked up under the key "PHYSICAL_WOLF".
        const std::wstring name = LocaleText("PHYSICAL_" + StringToUpper(WStringToUtf8(boss->mName)));
        // This runs on each update, so the label is marked dirty only when the name really
        // differs.
        if (mNameText->mText != name)
        {
            mNameText->mText = name;
            mNameText->mDirty = true;
        }
    }
    if (mBar)
    {
        // The health figures belong to CActor; a boss that is some other kind of physical shows an
        // empty bar.
        const CActor* actor = dynamic_cast<const CActor*>(boss);
        mBar->mValue = actor ? BarValue(actor->mStats.mHP, actor->mStats.mCurrent.Get(aMaxHP)) : 0.0f;
    }
}
} // namespace GUI
