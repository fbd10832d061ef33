#include "GUI/PlayerHud.h"

#include "CGame.h"
#include "GUI/BarValue.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CTextArea.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/Units.h"
#include "game/GUI/ScreensTestSupport.h"
#include "input/CPlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace GUI;

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class PlayerHudTest : public ScreensTest
{
protected:
    PlayerHudTest()
    {
        player = Player(0);
        // The player begins a game, which waits for its first key: these
        // tests play on from there.
        CGame::GetSingleton()->mFrozen = false;
        hud = &screens->mHuds[0];
        screens->Show(L"hud");
    }

    // Stands the player with its centre that many pixels right of the
    // centre of its HUD's ring, as the window shows it.
    void StandRightOfTheRing(float pixels)
    {
        const sf::View view = CCamera::GetSingleton()->GetView();
        const sf::Vector2f scale(1024.0f / view.getSize().x, 768.0f / view.getSize().y);
        const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
        const sf::Vector2f screen = RingCentre() + sf::Vector2f(pixels, 0.0f);
        player->SetPosition(
            sf::Vector2f(screen.x / scale.x + topLeft.x, screen.y / scale.y + topLeft.y) / kTileSize, true);
    }
    sf::Vector2f RingCentre() const { return hud->mWindow->mPos + hud->mWindow->mSize / 2.0f; }
    float RingRadius() const { return std::min(hud->mWindow->mSize.x, hud->mWindow->mSize.y) / 2.0f; }
    // The player's radius on the screen.
    float BodyRadius() const
    {
        const sf::View view = CCamera::GetSingleton()->GetView();
        return player->mRadius * kTileSize * std::max(1024.0f / view.getSize().x, 768.0f / view.getSize().y);
    }

    CPlayer* player = nullptr;
    PlayerHud* hud = nullptr;
};
} // namespace

TEST(BarValueTest, RatiosStayWithinTheBarAndNeverPassANaN)
{
    struct Case
    {
        const char* name;
        double value, maximum;
        float expected;
    };
    const Case cases[] = {
        {"half", 50, 100, 0.5f},        {"over the maximum", 150, 100, 1.0f}, {"below zero", -5, 100, 0.0f},
        {"maximum zero", 10, 0, 0.0f},  {"maximum negative", 10, -4, 0.0f},   {"zero over zero", 0, 0, 0.0f},
        {"value NaN", kNaN, 100, 0.0f}, {"maximum NaN", 10, kNaN, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarValue(c.value, c.maximum), c.expected) << c.name;

    struct XpCase
    {
        const char* name;
        double xp, current, next;
        float expected;
    };
    const XpCase xpCases[] = {
        {"at the current level", 100, 100, 250, 0.0f},  {"half way", 175, 100, 250, 0.5f},
        {"at the next level", 250, 100, 250, 1.0f},     {"beyond it", 900, 100, 250, 1.0f},
        {"next equal to current", 100, 100, 100, 1.0f}, {"next below current", 5, 100, 50, 1.0f},
        {"NaN experience", kNaN, 100, 250, 0.0f},
    };
    for (const XpCase& c : xpCases)
        EXPECT_EQ(XpBarValue(c.xp, c.current, c.next), c.expected) << c.name;
}

TEST_F(PlayerHudTest, ArcsAndAvatarFollowThePlayersStats)
{
    const float last = CImageBox::kMaxFraction;
    struct Case
    {
        const char* name;
        float hp, maxHp, mana, maxMana, xp;
        float health, avatar, manaValue, xpValue;
    };
    const Case cases[] = {
        {"full health", 100, 100, 100, 100, 0, 1.0f, 0.0f, 1.0f, 0.0f},
        {"no health", 0, 100, 25, 100, 50, 0.0f, last, 0.25f, 0.5f},
        {"maxima 0", 30, 0, 30, 0, 100, 0.0f, last, 0.0f, 1.0f},
    };
    ASSERT_EQ(player->GetCurrentLevelXp(), 0);
    ASSERT_EQ(player->GetNextLevelXp(), 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        player->mStats.mCurrent.Get(aMaxHP) = c.maxHp;
        player->mStats.mCurrent.Get(aMaxMana) = c.maxMana;
        player->mStats.mHP = c.hp;
        player->mStats.mMana = c.mana;
        player->mXp = c.xp;
        hud->Update(0.025f);
        EXPECT_EQ(hud->mHealthBar->mValue, c.health);
        EXPECT_FLOAT_EQ(hud->mAvatar->mFraction, c.avatar);
        EXPECT_EQ(hud->mManaBar->mValue, c.manaValue);
        EXPECT_EQ(hud->mXpBar->mValue, c.xpValue);
    }
}

TEST_F(PlayerHudTest, AnAbilityFailingForManaFlaresTheManaArcForAThirdOfASecond)
{
    CPlayerController* controller = player->GetController();
    controller->mSequence = {0, 1};
    hud->Update(0.0f);
    controller->mSequence.clear();
    controller->mLastResult = uarNotEnoughMana;
    hud->Update(0.0f);
    EXPECT_FLOAT_EQ(hud->mFlareTime, 0.3f);
    struct Case
    {
        float step;
        float mana;
    };
    // 0, 0.15 and 0.3 seconds into the flare.
    const Case cases[] = {{0.0f, 1.0f}, {0.15f, 0.0f}, {0.15f, 1.0f}, {0.1f, 1.0f}};
    for (const Case& c : cases)
    {
        hud->Update(c.step);
        EXPECT_NEAR(hud->mManaBar->mAlpha, c.mana, 1e-4f);
        EXPECT_NEAR(hud->mFlaredManaBar->mAlpha, 1.0f - c.mana, 1e-4f);
    }
    // Any other failure does not flare.
    controller->mSequence = {0};
    hud->Update(0.0f);
    controller->mSequence.clear();
    controller->mLastResult = uarCoolingDown;
    hud->Update(0.0f);
    EXPECT_LE(hud->mFlareTime, 0.0f);
}

TEST_F(PlayerHudTest, TheTypedKeysStandOnARingThatTurnsAndGoes)
{
    CPlayerController* controller = player->GetController();
    controller->mSequence = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    controller->mSequenceTime = 0.0f;
    hud->Update(0.0f);
    // The first ten of twelve keys on the circle of radius 50 (percent of the
    // HUD) round (45, 45), 15 degrees apart from -120 degrees on, 0 being
    // straight down and 90 to the right.
    const sf::Vector2f ring[] = {
        {1.69873f, 20.0f}, {-3.29629f, 32.05905f}, {-5.0f, 45.0f},     {-3.29629f, 57.94095f},
        {1.69873f, 70.0f}, {9.64466f, 80.35534f},  {20.0f, 88.30127f}, {32.05905f, 93.29629f},
        {45.0f, 95.0f},    {57.94095f, 93.29629f},
    };
    const float fractions[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, CImageBox::kMaxFraction};
    ASSERT_EQ(hud->mSequenceImages.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        CImageBox* icon = hud->mSequenceImages[i].Get();
        EXPECT_TRUE(icon->mVisible);
        EXPECT_FLOAT_EQ(icon->mFraction, fractions[i % 4]);
        EXPECT_NEAR(icon->mRelPos.x, ring[i].x / 100.0f, 1e-5f);
        EXPECT_NEAR(icon->mRelPos.y, ring[i].y / 100.0f, 1e-5f);
        EXPECT_FLOAT_EQ(icon->mRelSize.x, 0.1f);
    }

    struct Case
    {
        const char* name;
        std::vector<int> keys;
        float time;
        int visible;
        // Where the first icon stands, in percent of the HUD.
        sf::Vector2f first;
    };
    const Case cases[] = {
        // The ring turned 25 degrees a second: the first of three keys at
        // -10 degrees.
        {"three keys, a second later", {0, 1, 2}, 1.0f, 3, {36.31759f, 94.24039f}},
        // At 60 - 25 x 1.49 - 15 = 7.75 degrees.
        {"just before it goes", {3}, 1.49f, 1, {51.74255f, 94.54329f}},
        {"gone at 1.5 seconds", {0, 1, 2}, 1.5f, 0, {}},
        {"no keys", {}, 0.0f, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        controller->mSequence = c.keys;
        controller->mSequenceTime = c.time;
        hud->Update(0.0f);
        int visible = 0;
        for (const WidgetRef<CImageBox>& icon : hud->mSequenceImages)
            visible += icon->mVisible ? 1 : 0;
        EXPECT_EQ(visible, c.visible);
        if (c.visible == 0)
            continue;
        const sf::Vector2f at = PlayerHud::SequenceIconPosition(0, static_cast<int>(c.keys.size()), c.time);
        EXPECT_NEAR(at.x, c.first.x, 1e-3f);
        EXPECT_NEAR(at.y, c.first.y, 1e-3f);
        EXPECT_NEAR(hud->mSequenceImages[0]->mRelPos.x, c.first.x / 100.0f, 1e-5f);
        EXPECT_NEAR(hud->mSequenceImages[0]->mRelPos.y, c.first.y / 100.0f, 1e-5f);
    }
}

// The ring of a finished sequence goes when the world stops (J J's strike
// began a conversation), and stays away when the world runs again, the strike
// still under way, until a new key is typed.
TEST_F(PlayerHudTest, TheRingGoesWhenTheWorldStopsUntilTheNextKey)
{
    CPlayerController* controller = player->GetController();
    CAbilityPerformer& performer = player->mAbilityPerformer;
    CGame* game = CGame::GetSingleton();
    auto shown = [&]
    {
        int visible = 0;
        for (const WidgetRef<CImageBox>& icon : hud->mSequenceImages)
            visible += icon->mVisible ? 1 : 0;
        return visible;
    };
    controller->mSequence.clear();
    controller->mLastSequence = {0, 0};
    controller->mSequenceTime = 0.1f;
    performer.mState = CAbilityPerformer::stCasting;
    hud->Update(0.0f);
    EXPECT_EQ(shown(), 2);

    struct Step
    {
        const char* name;
        bool frozen;
        std::vector<int> typed;
        int shown;
    };
    const Step steps[] = {
        {"the world stops", true, {}, 0},
        {"it runs again", false, {}, 0},
        {"a new key", false, {1}, 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        game->mFrozen = step.frozen;
        controller->mSequence = step.typed;
        if (!step.typed.empty())
            performer.mState = CAbilityPerformer::stIdle;
        hud->Update(0.025f);
        EXPECT_EQ(shown(), step.shown);
    }
}

TEST_F(PlayerHudTest, UnspentSkillPointsLightTheForegroundAndNameTheAbilitiesKey)
{
    auto* binds = Keys(0);
    player->mSkillPoints = 0;
    hud->Update(0.0f);
    EXPECT_FALSE(hud->mKeyText->mVisible);
    EXPECT_EQ(hud->mKeyText->mText, L"");
    EXPECT_EQ(hud->mForeground->mFraction, 0.0f);

    player->mSkillPoints = 2;
    hud->Update(0.0f);
    EXPECT_TRUE(hud->mKeyText->mVisible);
    EXPECT_EQ(hud->mKeyText->mText, L"");
    EXPECT_EQ(hud->mForeground->mFraction, CImageBox::kMaxFraction);

    binds->SetBinding("Abilities", Key::K, System::Input::CBindManager::LEAVE_LOCK);
    hud->Update(0.0f);
    EXPECT_EQ(hud->mKeyText->mText, L"K");

    player->mSkillPoints = 0;
    hud->Update(0.0f);
    EXPECT_FALSE(hud->mKeyText->mVisible);
    EXPECT_EQ(hud->mKeyText->mText, L"");
}

TEST_F(PlayerHudTest, WithoutItsPlayerTheHudHides)
{
    EXPECT_TRUE(hud->mWindow->mVisible);
    players->UnregisterPlayer(0);
    hud->Update(0.025f);
    EXPECT_FALSE(hud->mWindow->mVisible);
}

// A player anywhere under the ring is seen through the HUD: the HUD is drawn
// faint while any part of the player's body lies under the ring, its centre
// outside or not, and whole again once the player is clear of it.
TEST_F(PlayerHudTest, APlayerWhoseBodyReachesUnderTheRingDrawsTheHudFaint)
{
    Layout();
    ASSERT_GT(RingRadius(), 0.0f);
    ASSERT_GT(BodyRadius(), 0.0f);
    struct Case
    {
        const char* name;
        float distance; // from the ring's centre to the player's, in pixels
        bool faint;
    };
    const Case cases[] = {
        {"its centre under the ring", 0.0f, true},
        {"only its body under the ring", RingRadius() + BodyRadius() / 2.0f, true},
        {"clear of the ring", RingRadius() + BodyRadius() * 1.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StandRightOfTheRing(c.distance);
        hud->Update(0.0f);
        EXPECT_EQ(hud->CoversAPlayer(), c.faint);
        const float opacity = c.faint ? PlayerHud::kFaintOpacity : 1.0f;
        EXPECT_FLOAT_EQ(hud->mHealthBar->mAlpha, opacity);
        EXPECT_FLOAT_EQ(hud->mXpBar->mAlpha, opacity);
        EXPECT_FLOAT_EQ(hud->mAvatar->mOpacity, opacity);
    }
}

// Faint means every part: a hurt player's avatar, whose next picture shows
// through as far as its health has gone, and the key named for a skill point
// to spend are as faint as the rest.
TEST_F(PlayerHudTest, UnderTheRingAHurtAvatarAndTheSkillPointKeyAreFaintToo)
{
    Keys(0)->SetBinding("Abilities", Key::K, System::Input::CBindManager::LEAVE_LOCK);
    player->mSkillPoints = 1;
    player->mStats.mCurrent.Get(aMaxHP) = 100;
    player->mStats.mHP = 60;
    Layout();
    const auto blendAlpha = [this] { return hud->mAvatar->mBlendSprite->mSprite.getColor().a; };
    const auto keyAlpha = [this] { return hud->mKeyText->mLabel->mText.getFillColor().a; };
    ASSERT_NE(hud->mKeyText->mLabel, nullptr);

    hud->Update(0.0f);
    Layout();
    ASSERT_FALSE(hud->CoversAPlayer());
    const int clearBlend = blendAlpha();
    ASSERT_GT(clearBlend, 100) << "the avatar of a hurt player blends two pictures";
    EXPECT_EQ(keyAlpha(), 255);
    EXPECT_EQ(hud->mKeyText->mText, L"K");

    StandRightOfTheRing(0.0f);
    hud->Update(0.0f);
    Layout();
    ASSERT_TRUE(hud->CoversAPlayer());
    EXPECT_NEAR(blendAlpha(), clearBlend * PlayerHud::kFaintOpacity, 1.5);
    EXPECT_EQ(keyAlpha(), static_cast<sf::Uint8>(PlayerHud::kFaintOpacity * 255.0f));
    EXPECT_TRUE(hud->mKeyText->mVisible);
}
