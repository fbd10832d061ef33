/*
 * Draws one player's round HUD and refreshes it from the game state once per Update. Build creates
 * the window and its widgets from the player's pictures, Place anchors it to a corner, and Show
 * makes it visible again. Update then reads stats, skill points and the controller's key sequence
 * and pushes them into the widgets. The widgets are held by references that may be null, because
 * the root can be torn down or the player can be absent at build time, so they are checked before
 * use. Opacity and the mana flare are worked out first and shared by the steps after them.
 */
#include "GUI/PlayerHud.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "CLocale.h"
#include "GUI/BarValue.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/ScreenTexts.h"
#include "GUI/SetWidgetRect.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"
#include "input/CBindManager.h"
#include "input/CPlayerController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

using System::Input::CBindManager;

namespace GUI
{
namespace
{
// Indexes of the player's HUD pictures.
enum EHudImage
{
    // These are positions in CPlayer::mHudImages, so their order must match the order in which
    // that array is filled. Indexes 2 to 6 are the five avatar faces and 15 to 18 the four key
    // icons.
    hiCircle1 = 0,
    hiBackground = 1,
    hiAvatarFirst = 2,
    hiAvatarLast = 6,
    hiCircle2 = 7,
    hiCircle3 = 8,
    hiHealth = 9,
    hiMana = 10,
    hiManaFlared = 11,
    hiXp = 12,
    hiForeground = 13,
    hiForegroundFlared = 14,
    hiSequenceFirst = 15,
    hiSequenceLast = 18
};

constexpr float kKeyTextSize = 20.0f;
constexpr float kIconSize = 10.0f;

// Every picture under the widget drawn that opaque.
void SetPicturesOpacity(CGUIObject& widget, float opacity)
{
    // Only image boxes carry this opacity; progress bars and the key text get theirs separately in
    // Update. The recursion goes on through widgets of other kinds, because the foreground picture
    // sits under the health bar.
    if (widget.mKind == WIDGET_IMAGE_BOX)
        static_cast<CImageBox&>(widget).mOpacity = opacity;
    for (const std::unique_ptr<CGUIObject>& child : widget.GetChildren())
        SetPicturesOpacity(*child, opacity);
}

void AddImage(CImageBox* box, const std::string& path)
{
    if (!path.empty())
        box->mImages.push_back(path);
    box->mChanged = true;
}

CImageBox* WholeImageBox(CGUIObject* parent, const std::string& name)
{
    CImageBox* box = parent->CreateImageBox(name);
    box->mRelSize = sf::Vector2f(1.0f, 1.0f);
    return box;
}

// Start and end point are the same pivot, so the bar sweeps around one centre between the two
// angles. The side arcs run from 60 to 240 degrees, the experience arc backwards from 225 to 85.
CProgressBar* Arc(CGUIObject* parent, const std::string& name, const std::string& image, float start,
                  float end, sf::Vector2f pivot)
{
    CProgressBar* bar = parent->CreateProgressBar(name);
    bar->mRelSize = sf::Vector2f(1.0f, 1.0f);
    if (!image.empty())
        bar->SetImage(image);
    bar->mStartAngle = start;
    bar->mEndAngle = end;
    bar->mStartPoint = pivot;
    bar->mEndPoint = pivot;
    return bar;
}
} // namespace

void PlayerHud::Build(int player)
{
    // A rebuild replaces the window: the old one would otherwise linger
    // hidden in the root for the rest of the run.
    if (mWindow)
        mWindow->Destroy();
    // All references and the flare state start afresh here, because without a player the function
    // returns early and Update must then find null widgets rather than those of the previous
    // build.
    mWindow = nullptr;
    mHealthBar = nullptr;
    mManaBar = nullptr;
    mFlaredManaBar = nullptr;
    mXpBar = nullptr;
    mAvatar = nullptr;
    mForeground = nullptr;
    mKeyText = nullptr;
    mSequenceImages.clear();
    mShownSequence.clear();
    mSequenceStopped = false;
    mFlareTime = 0.0f;

    mPlayer = player;
    std::string prefix = "pl";
    prefix += std::to_string(player);
    prefix += "-";
    mWindow = CRoot::GetSingleton()->CreateWindow(prefix + "hud");
    // The window gets its rectangle before the player is looked up, so it is placed even when no
    // pictures follow.
    Place();

    const CPlayer* owner = CPlayerManager::GetSingleton()->GetPlayer(player);
    if (!owner)
        return;
    const std::array<std::string, CPlayer::kHudImageCount> images = owner->mHudImages;

    CImageBox* circle1 = WholeImageBox(mWindow.Get(), prefix + "hud-circle1");
    AddImage(circle1, images[hiCircle1]);
    circle1->mRotationSpeed = 200.0f;

    CImageBox* background = WholeImageBox(mWindow.Get(), prefix + "hud-bg");
    AddImage(background, images[hiBackground]);

    mAvatar = WholeImageBox(background, "avatar");
    // The faces go in from unhurt to worst hurt, the order on which SetFraction(1 - health) in
    // Update relies.
    for (int hurt = 0; hurt < kAvatars; ++hurt)
        AddImage(mAvatar.Get(), Avatar(*owner, hurt));

    CImageBox* circle2 = WholeImageBox(mWindow.Get(), prefix + "hud-circle2");
    AddImage(circle2, images[hiCircle2]);
    circle2->mRotationSpeed = -100.0f;
    CImageBox* circle3 = WholeImageBox(mWindow.Get(), prefix + "hud-circle3");
    AddImage(circle3, images[hiCircle3]);
    circle3->mRotationSpeed = 100.0f;

    const sf::Vector2f sidePivot(0.55f, 0.45f);
    mHealthBar = Arc(background, prefix + "hp", images[hiHealth], 60.0f, 240.0f, sidePivot);
    mManaBar = Arc(background, prefix + "mana", images[hiMana], 60.0f, 240.0f, sidePivot);
    // The flared bar has the same angles and pivot as the plain one and lies exactly over it, so
    // fading one out while the other fades in looks like a single arc changing colour.
    mFlaredManaBar = Arc(background, prefix + "mana-flared", images[hiManaFlared], 60.0f, 240.0f, sidePivot);
    mXpBar = Arc(background, prefix + "xp", images[hiXp], 225.0f, 85.0f, sf::Vector2f(0.5f, 0.5f));

    mForeground = WholeImageBox(mHealthBar.Get(), prefix + "hud-fg");
    // Plain picture first, flared second: Update picks between them with fraction 0 or 1,
    // depending on unspent skill points.
    AddImage(mForeground.Get(), images[hiForeground]);
    AddImage(mForeground.Get(), images[hiForegroundFlared]);

    mKeyText = mHealthBar->CreateTextArea(prefix + "hud-fg-text");
    mKeyText->mRelSize = sf::Vector2f(1.0f, 0.3f);
    mKeyText->mCentred = true;
    mKeyText->SetTextSize(1, LocaleFont(CLocale::FontMessage), kKeyTextSize);
    if (mKeyText->mLabel)
        mKeyText->mLabel->mText.setFillColor(sf::Color::Green);
    mKeyText->SetVisible(false, true);

    for (int i = 0; i < kSequenceIcons; ++i)
    {
        CImageBox* icon = WholeImageBox(mWindow.Get(), prefix + "seq-" + std::to_string(i));
        // The four pictures become images 0 to 3 of each icon, so a key number from the sequence
        // can serve directly as the image index.
        for (int k = hiSequenceFirst; k <= hiSequenceLast; ++k)
            AddImage(icon, images[static_cast<size_t>(k)]);
        icon->SetVisible(false, true);
        mSequenceImages.emplace_back(icon);
    }
}

void PlayerHud::Place()
{
    if (!mWindow)
        return;
    // The whole HUD stays on screen, player 1's too.
    mWindow->mRelPos = sf::Vector2f(mPlayer == 0 ? 0.0f : 1.0f, 0.0f);
    mWindow->mRelSize = sf::Vector2f(0.0f, 0.0f);
    // Player 1 starts at the right edge and goes back by the HUD's own width: on a root 1280
    // pixels wide the window begins at 1100.
    mWindow->mAbsPos = sf::Vector2f(mPlayer == 0 ? 0.0f : -kSize, 0.0f);
    mWindow->mAbsSize = sf::Vector2f(kSize, kSize);
}

void PlayerHud::Show()
{
    Place();
    if (mWindow)
        mWindow->SetVisible(true, true);
    // With nothing remembered, hadKeys is false in the next Update, so a lack of mana from before
    // the HUD was shown starts no flare then.
    mShownSequence.clear();
}

bool PlayerHud::CoversAPlayer() const
{
    const CPlayerManager* players = CPlayerManager::GetSingletonIfExists();
    const CCamera* camera = CCamera::GetSingletonIfExists();
    if (!mWindow || !players || !camera)
        return false;
    const CGameOptions* options = CGameOptions::GetSingleton();
    const sf::View view = camera->GetView();
    // The view's size is a divisor below; the negated tests turn away zero, negative and NaN sizes
    // alike.
    if (!(view.getSize().x > 0.0f) || !(view.getSize().y > 0.0f))
        return false;
    // Screen pixels per world unit. With a scale of 2, a player 100 units right of the view's left
    // edge is drawn at pixel 200.
    const sf::Vector2f scale(static_cast<float>(options->GetWidth()) / view.getSize().x,
                             static_cast<float>(options->GetHeight()) / view.getSize().y);
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
    const sf::Vector2f ring = mWindow->mPos + mWindow->mSize / 2.0f;
    const float ringRadius = std::min(mWindow->mSize.x, mWindow->mSize.y) / 2.0f;
    for (const CPlayer* player : players->GetPlayers())
    {
        const sf::Vector2f drawn((player->mPosition.x * kTileSize - topLeft.x) * scale.x,
                                 (player->mPosition.y * kTileSize - topLeft.y) * scale.y);
        // The larger of the two scales is used, so an unevenly stretched view does not make the
        // player's circle too small.
        const float reach = player->mRadius * kTileSize * std::max(scale.x, scale.y);
        // Two circles overlap when their centres are closer than the sum of their radii: a ring of
        // radius 90 and a reach of 20 touch below 110 pixels.
        if (std::hypot(drawn.x - ring.x, drawn.y - ring.y) < ringRadius + reach)
            return true;
    }
    return false;
}

std::string PlayerHud::Avatar(const CPlayer& player, int hurt)
{
    // Ties the picture range to the number of faces, so changing one without the other fails to
    // compile.
    static_assert(hiAvatarLast - hiAvatarFirst + 1 == kAvatars);
    if (hurt < 0 || hurt >= kAvatars)
        return std::string();
    return player.mHudImages[static_cast<size_t>(hiAvatarFirst + hurt)];
}

// The opacity falls and rises again over the flare: 1 with 0.3 seconds left, 0.5 at 0.225, 0 at
// 0.15, and back to 1 at the end. The upper limit of 1 covers times longer than kFlareTime.
float PlayerHud::FlareOpacity(float flareTimeLeft)
{
    if (!(flareTimeLeft > 0.0f))
        return 1.0f;
    const float half = kFlareTime / 2.0f;
    return std::min(1.0f, std::fabs(flareTimeLeft - half) / half);
}

sf::Vector2f PlayerHud::SequenceIconPosition(int i, int n, float t)
{
    // The newest key (i = n - 1) starts at 45 degrees and each older one sits 15 degrees further
    // back, so with three keys the first is at 15. The whole ring turns back by 25 degrees per
    // second of t. Because icons are 10 percent wide and placed by their corner, a centre of 45
    // puts the ring around the middle of the HUD; 45 degrees gives about (80.4, 80.4).
    const double degrees = 60.0 - 25.0 * t - 15.0 * (n - i);
    const double a = degrees * std::numbers::pi / 180.0;
    return sf::Vector2f(static_cast<float>(45.0 + 50.0 * std::sin(a)),
                        static_cast<float>(45.0 + 50.0 * std::cos(a)));
}

void PlayerHud::Update(float secondsElapsed)
{
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(mPlayer);
    if (!player)
    {
        if (mWindow)
            mWindow->SetVisible(false, true);
        return;
    }
    if (!mWindow)
        return;

    // The time may drop below zero in the last step, which FlareOpacity treats as no flare.
    if (mFlareTime > 0.0f)
        mFlareTime -= secondsElapsed;
    const float flare = FlareOpacity(mFlareTime);
    const float opacity = CoversAPlayer() ? kFaintOpacity : 1.0f;
    SetPicturesOpacity(*mWindow, opacity);

    const CStats& stats = player->mStats;
    if (mManaBar)
    {
        mManaBar->mValue = BarValue(stats.mMana, stats.mCurrent.Get(aMaxMana));
        // The two mana bars' alphas add up to the HUD's opacity, so a flare on a faint HUD stays
        // faint: halfway through the fade with opacity 0.3, each gets 0.15.
        mManaBar->mAlpha = flare * opacity;
    }
    if (mFlaredManaBar)
    {
        mFlaredManaBar->mValue =
            mManaBar ? mManaBar->mValue : BarValue(stats.mMana, stats.mCurrent.Get(aMaxMana));
        mFlaredManaBar->mAlpha = (1.0f - flare) * opacity;
    }
    const float health = BarValue(stats.mHP, stats.mCurrent.Get(aMaxHP));
    // The fraction counts damage, not health: at a quarter of full health it is 0.75, near the
    // worst hurt face.
    if (mAvatar)
        mAvatar->SetFraction(1.0f - health);
    if (mHealthBar)
    {
        mHealthBar->mValue = health;
        mHealthBar->mAlpha = opacity;
    }
    if (mXpBar)
    {
        mXpBar->mValue = XpBarValue(player->mXp, player->GetCurrentLevelXp(), player->GetNextLevelXp());
        mXpBar->mAlpha = opacity;
    }
    if (mKeyText && mKeyText->mLabel)
    {
        sf::Color colour = sf::Color::Green;
        // SFML wants the alpha in eight bits; the faint opacity of 0.3 becomes 76.
        colour.a = static_cast<sf::Uint8>(opacity * 255.0f);
        mKeyText->mLabel->mText.setFillColor(colour);
    }

    if (player->mSkillPoints > 0)
    {
        if (mForeground)
            mForeground->SetFraction(1.0f);
        if (mKeyText)
        {
            // The text is shown only along with a visible foreground; otherwise it would appear
            // alone while the HUD is hidden.
            if (mForeground && mForeground->mVisible)
                mKeyText->SetVisible(true, true);
            const std::wstring key = ActionKeyName(CBindManager::GetActualBindManager(mPlayer), "Abilities");
            // The text is marked as changed only when the key name differs, which spares a new
            // layout on each frame yet follows a rebinding at once.
            if (mKeyText->mText != key)
            {
                mKeyText->mText = key;
                mKeyText->mDirty = true;
            }
        }
    }
    else
    {
        if (mForeground)
            mForeground->SetFraction(0.0f);
        if (mKeyText)
        {
            mKeyText->SetVisible(false, true);
            if (!mKeyText->mText.empty())
            {
                mKeyText->mText.clear();
                mKeyText->mDirty = true;
            }
        }
    }

    const CPlayerController* controller = player->GetController();
    if (!controller)
        return;
    const int state = player->mAbilityPerformer.GetState();
    // Must be read before mShownSequence is overwritten below, since it tells whether keys were on
    // show in the previous Update.
    const bool hadKeys = !mShownSequence.empty();
    // While an ability is being performed the controller's sequence is already empty, so its last
    // one stays on show; otherwise the ring mirrors what is being typed.
    if (controller->mSequence.empty() && state != CAbilityPerformer::stIdle &&
        state != CAbilityPerformer::stHolding)
    {
        mShownSequence = controller->mLastSequence;
    }
    else
    {
        mShownSequence = controller->mSequence;
        // The flare starts on the one frame where shown keys vanish after a failure for lack of
        // mana. On the next frame hadKeys is false, so the same old result does not restart it.
        if (hadKeys && mShownSequence.empty() && controller->mLastResult == uarNotEnoughMana)
            mFlareTime = kFlareTime;
    }

    const CGame* game = CGame::GetSingletonIfExists();
    // The flag outlasts the frozen state: once the world moves again, it takes a newly typed key
    // to clear it.
    if (game && game->mFrozen)
        mSequenceStopped = true;
    else if (!controller->mSequence.empty())
        mSequenceStopped = false;

    const float t = controller->mSequenceTime;
    const int n = static_cast<int>(mShownSequence.size());
    // A sequence of a single key is drawn only while the performer is idle.
    const bool drawn = !(n == 1 && state != CAbilityPerformer::stIdle);
    for (int i = 0; i < static_cast<int>(mSequenceImages.size()); ++i)
    {
        CImageBox* icon = mSequenceImages[static_cast<size_t>(i)].Get();
        if (!icon)
            continue;
        if (mSequenceStopped || t >= kSequenceShowTime || i >= n || !drawn)
        {
            icon->SetVisible(false, true);
            continue;
        }
        // This test comes after the hiding above, so outdated icons still go away under a hidden
        // window, but none is switched on there.
        if (!mWindow->mVisible)
            continue;
        icon->SetVisible(true, true);
        icon->SetImageIndex(mShownSequence[static_cast<size_t>(i)]);
        const sf::Vector2f at = SequenceIconPosition(i, n, t);
        SetWidgetRect(icon, 0, at.x, at.y, kIconSize, kIconSize, false);
    }
}
} // namespace GUI
