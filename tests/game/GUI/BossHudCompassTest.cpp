/*
 * Checks two pieces of the HUD: the bar that shows the active boss's name and health, and the
 * compass dial that points to the exit and slides off the screen when somebody stands under it.
 * The tests place characters in the world, call Update on the widget, and run a layout before they
 * read window positions. World positions are in tiles of 64 pixels, so the compass tests work out
 * the world point under the dial from the camera's centre and the 1024 x 768 window. Camera, map
 * and physicals are shared singletons.
 */
#include "GUI/BossHud.h"
#include "GUI/CCompass.h"

#include "CLocalizator.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CTextArea.h"
#include "Logic/CEnemy.h"
#include "Logic/CItem.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CHudSprite.h"
#include "Utils/MathsFunc.h"
#include "game/GUI/ScreensTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace GUI;

namespace
{
using BossHudTest = ScreensTest;
using CompassTest = ScreensTest;
} // namespace

TEST_F(BossHudTest, TheBarShowsTheActiveBossByNameAndHealth)
{
    // The bar looks its name up under "PHYSICAL_" plus the upper-cased name with its space kept,
    // so "Fire Imp" finds this entry.
    ConsoleTest::WriteFile("locale/boss.xml",
                           "<root type=\"locale\" name=\"English\" code=\"en\">"
                           "<entry key=\"PHYSICAL_FIRE IMP\" value=\"The Fire Imp\"/></root>");
    CLocalizator::GetSingleton()->LoadLocale("locale/boss.xml");
    CPlayer* boss = Player(1);
    boss->mName = L"Fire Imp";
    BossHud& bar = screens->mBossHud;
    bar.Update();
    EXPECT_FALSE(bar.mWindow->mVisible);

    // A player serves as the boss here: the bar needs only a name, health and a maximum.
    CBossManager::GetSingleton()->mActiveBoss = boss;
    struct Case
    {
        const char* name;
        float hp, maxHp, value;
    };
    // The value is health divided by maximum, held between 0 and 1: 50 / 100 gives 0.5, 150 / 100
    // is cut to 1 and -5 / 100 is raised to 0. A maximum of 0 must give 0 and not a division by
    // zero.
    const Case cases[] = {
        {"half", 50, 100, 0.5f},
        {"over the maximum", 150, 100, 1.0f},
        {"below zero", -5, 100, 0.0f},
        {"maximum 0", 10, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        boss->mStats.mCurrent.Get(aMaxHP) = c.maxHp;
        boss->mStats.mHP = c.hp;
        bar.Update();
        EXPECT_TRUE(bar.mWindow->mVisible);
        EXPECT_EQ(bar.mNameText->mText, L"The Fire Imp");
        EXPECT_EQ(bar.mBar->mValue, c.value);
    }
    CBossManager::GetSingleton()->mActiveBoss = nullptr;
    bar.Update();
    EXPECT_FALSE(bar.mWindow->mVisible);
}

TEST_F(BossHudTest, AFreedBossHidesTheBarAndTheNextOneShowsItAgain)
{
    CPlayer* boss = Player(1);
    BossHud& bar = screens->mBossHud;
    CBossManager::GetSingleton()->mActiveBoss = boss;
    bar.Update();
    ASSERT_TRUE(bar.mWindow->mVisible);
    // The fight's physical goes; whatever the next one's address, the bar
    // does not take it for the old boss.
    CPhysicalManager::GetSingleton()->KillAll(true);
    // The reference empties itself when the physical is freed. A plain address could match a new
    // boss created in the same memory, and the bar would then miss the change.
    EXPECT_EQ(bar.mLastBoss.Get(), nullptr);
    bar.Update();
    EXPECT_FALSE(bar.mWindow->mVisible);
    CPlayer* next = Player(1);
    CBossManager::GetSingleton()->mActiveBoss = next;
    // Moves the window out of place on purpose, so the check below shows that a new boss makes
    // Update position the bar again.
    bar.mWindow->mAbsPos = sf::Vector2f(0, 0);
    bar.Update();
    EXPECT_TRUE(bar.mWindow->mVisible);
    Layout();
    // A margin of 10 on each side leaves 1024 - 20 = 1004 pixels of width, and 733 + 25 = 758
    // leaves 10 below.
    EXPECT_EQ(bar.mWindow->mPos, sf::Vector2f(10, 733));
    EXPECT_EQ(bar.mWindow->mSize, sf::Vector2f(1004, 25));
}

TEST_F(CompassTest, TheDialSlidesAwayFromPlayerZeroAndTheArrowPointsToTheExit)
{
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
    CPlayer* player = Player(0);
    CCompass& compass = screens->mCompass;
    compass.Update();
    ASSERT_TRUE(compass.mHasTarget);
    // The exit's target is kept in pixels, here (704, 288), while characters' positions are in
    // tiles.
    EXPECT_EQ(compass.mTarget, sf::Vector2f(11.0f * 64.0f, 4.5f * 64.0f));

    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(320.0f, 256.0f));
    // The centre is read back from the camera and not taken to be the point just set, so the
    // reference follows the view really in use.
    const sf::Vector2f centre = CCamera::GetSingleton()->GetView().getCenter();
    // The point under the dial: 768 / 2 - 40 = 344 pixels below the view's centre, which is the
    // middle of an 80-pixel dial touching the bottom edge, turned into tiles.
    const sf::Vector2f reference(centre.x / 64.0f, (centre.y + 768.0f / 2.0f - 40.0f) / 64.0f);
    struct Case
    {
        const char* name;
        float squaredDistance;
        float y;
    };
    // Up to a squared distance of 0.5 the dial is fully hidden, from 1 on fully shown, and between
    // them it moves evenly: 0.75 is half way, so 45 of the 90 pixels. Those 90 are the dial's 80
    // and a gap of 10.
    const Case cases[] = {
        {"on the point: below the screen", 0.0f, 768.0f},
        {"at d2 0.5: still below", 0.5f, 768.0f},
        {"at d2 0.75: half way", 0.75f, 768.0f - 45.0f},
        {"a tile away: on screen", 1.0f, 768.0f - 90.0f},
        {"far away", 9.0f, 768.0f - 90.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The root turns the squared distance of the case into a sideways offset in tiles.
        player->mPosition = reference + sf::Vector2f(std::sqrt(c.squaredDistance), 0.0f);
        compass.Update();
        Layout();
        EXPECT_NEAR(compass.mWindow->mPos.y, c.y, 1e-2f);
        EXPECT_EQ(compass.mWindow->mPos.x, 1024.0f / 2.0f - 40.0f);
        EXPECT_EQ(compass.mWindow->mSize, sf::Vector2f(80.0f, 80.0f));
    }

    struct Turn
    {
        sf::Vector2f towards;
        float angle;
    };
    // The y axis points down, so (0, -1) is up. Angles grow counter-clockwise from there, and
    // straight up comes out as 360, not 0.
    const Turn turns[] = {{{0, -1}, 360.0f}, {{1, 0}, 270.0f}, {{0, 1}, 180.0f}, {{-1, 0}, 90.0f}};
    Layout();
    for (const Turn& t : turns)
    {
        SCOPED_TRACE(t.angle);
        // Puts the player three tiles from the exit on the opposite side, so the exit lies in the
        // wanted direction. The target is divided by 64 to get tiles.
        player->mPosition = compass.mTarget / 64.0f - t.towards * 3.0f;
        compass.Update();
        EXPECT_EQ(compass.mAngle, t.angle);
        ASSERT_NE(compass.mArrow->mFrontSprite, nullptr);
        // SFML reports rotations from 0 up to 360, so the expected angle is shifted by two full
        // turns and reduced to the same range before comparing.
        EXPECT_FLOAT_EQ(compass.mArrow->mFrontSprite->mSprite.getRotation(),
                        std::fmod(ToSfmlRotation(t.angle) + 720.0f, 360.0f));
    }
}

// Above another piece of the HUD at the bottom (the boss bar, 35 pixels
// high with its margin), the dial rests a gap above it and still slides away
// below the screen from a player under it; the point under it rises with it.
TEST_F(CompassTest, AboveTheBossBarTheDialRestsClearOfIt)
{
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
    CPlayer* player = Player(0);
    CCompass& compass = screens->mCompass;
    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(320.0f, 256.0f));
    const sf::Vector2f centre = CCamera::GetSingleton()->GetView().getCenter();
    // 30 pixels higher than over the bare bottom edge.
    const sf::Vector2f reference(centre.x / 64.0f, (centre.y + 768.0f / 2.0f - 40.0f - 30.0f) / 64.0f);
    struct Case
    {
        const char* name;
        float squaredDistance;
        float y;
    };
    // At rest the dial's top is at 768 - 35 - 5 - 80 = 648, so it now travels 120 pixels, and half
    // way is 60.
    const Case cases[] = {
        {"on the point: below the screen", 0.0f, 768.0f},
        {"at d2 0.75: half way", 0.75f, 768.0f - 60.0f},
        {"far away: 5 pixels above the bar", 9.0f, 768.0f - 35.0f - 5.0f - 80.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        player->mPosition = reference + sf::Vector2f(std::sqrt(c.squaredDistance), 0.0f);
        // The argument is the height already taken at the bottom of the screen; calls without it
        // rest the dial over the bare edge.
        compass.Update(35.0f);
        Layout();
        EXPECT_NEAR(compass.mWindow->mPos.y, c.y, 1e-2f);
        EXPECT_EQ(compass.mWindow->mSize, sf::Vector2f(80.0f, 80.0f));
    }
}

// Whatever lives under the dial, not player 0 alone, makes it slide away: a
// monster, one bigger than a player a little further off, an NPC, player 1.
// What is dead or no actor (an item) leaves it on screen.
TEST_F(CompassTest, TheDialSlidesAwayFromAnythingAliveUnderIt)
{
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
    CPlayer* player = Player(0);
    CCompass& compass = screens->mCompass;
    CCamera::GetSingleton()->SetViewCenter(sf::Vector2f(320.0f, 256.0f));
    const sf::Vector2f centre = CCamera::GetSingleton()->GetView().getCenter();
    const sf::Vector2f reference(centre.x / 64.0f, (centre.y + 768.0f / 2.0f - 40.0f) / 64.0f);
    // Player 0 stands five tiles above the point, so whatever moves the dial is the physical of
    // the case.
    player->mPosition = reference - sf::Vector2f(0.0f, 5.0f);
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    struct Case
    {
        const char* name;
        std::function<CPhysical*()> make;
        sf::Vector2f offset;
        float y;
    };
    // Returns a function that creates the monster later, inside the loop. Manager and radius are
    // captured by value, because the returned function outlives this call.
    auto monster = [physicals](float radius)
    {
        return [physicals, radius]
        {
            CEnemy* enemy = physicals->Create<CEnemy>(L"");
            enemy->mCategory = PHYSICAL_MONSTER;
            enemy->mRadius = radius;
            return enemy;
        };
    };
    // Size widens the reach: a radius of 0.5 leaves the dial on screen at one tile, while a radius
    // of 1 still hides it at 1.2 tiles and lets it back at two.
    const Case cases[] = {
        {"a monster on the point: below the screen", monster(0.5f), {0.0f, 0.0f}, 768.0f},
        {"a monster a tile away: on screen", monster(0.5f), {1.0f, 0.0f}, 768.0f - 90.0f},
        {"a monster twice a player's size a tile and a fifth away: below",
         monster(1.0f),
         {1.2f, 0.0f},
         768.0f},
        {"a monster twice a player's size two tiles away: on screen",
         monster(1.0f),
         {0.0f, 2.0f},
         768.0f - 90.0f},
        {"an NPC on the point",
         [physicals]
         {
             CNPC* npc = physicals->Create<CNPC>(L"");
             npc->mCategory = PHYSICAL_NPC;
             return npc;
         },
         {0.0f, 0.0f},
         768.0f},
        {"player 1 on the point", [this] { return Player(1); }, {0.0f, 0.0f}, 768.0f},
        {"a dying monster: on screen",
         [&]
         {
             // The monster stays in the world while it dies, so the dial has to look at its motion
             // state and not just at its presence.
             CPhysical* enemy = monster(0.5f)();
             static_cast<CEnemy*>(enemy)->mMotionState = CActor::msDying;
             return enemy;
         },
         {0.0f, 0.0f},
         768.0f - 90.0f},
        {"an item: on screen",
         [physicals] { return physicals->Create<CItem>(L""); },
         {0.0f, 0.0f},
         768.0f - 90.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPhysical* physical = c.make();
        ASSERT_NE(physical, nullptr);
        physical->mPosition = reference + c.offset;
        compass.Update();
        Layout();
        EXPECT_NEAR(compass.mWindow->mPos.y, c.y, 1e-2f);
        // The physical is not removed, so it is moved 20 tiles up; left under the dial, it would
        // decide the next case as well.
        physical->mPosition = reference + sf::Vector2f(0.0f, -20.0f);
    }
}

// A zoomed view shows less of the world under the screen's bottom edge: the
// point under the dial is nearer the view's centre by as much.
TEST_F(CompassTest, UnderAZoomedViewTheDialSlidesFromWhatItCovers)
{
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
    CPlayer* player = Player(0);
    CCompass& compass = screens->mCompass;
    CCamera* camera = CCamera::GetSingleton();
    camera->SetZoom(2.0f);
    camera->SetViewCenter(sf::Vector2f(320.0f, 256.0f));
    // Half the pixels of the window lie under the dial.
    const sf::Vector2f under(320.0f / 64.0f, (256.0f + (768.0f / 2.0f - 40.0f) / 2.0f) / 64.0f);
    player->mPosition = under;
    compass.Update();
    Layout();
    EXPECT_NEAR(compass.mWindow->mPos.y, 768.0f, 1e-2f);
    // Where the view at its own size would put the point, out of the zoomed
    // view: nothing is covered.
    player->mPosition = sf::Vector2f(320.0f / 64.0f, (256.0f + 768.0f / 2.0f - 40.0f) / 64.0f);
    compass.Update();
    Layout();
    EXPECT_NEAR(compass.mWindow->mPos.y, 768.0f - 90.0f, 1e-2f);
    // The camera is shared, so the zoom is put back for whatever uses it next.
    camera->SetZoom(1.0f);
}

TEST_F(CompassTest, ItIsSeenWithTheHudOnlyWhenThereIsAnExit)
{
    CCompass& compass = screens->mCompass;
    // No map: nothing to point at, and no player 0 to follow.
    compass.Update();
    // Showing the HUD must not bring up a compass that has no target.
    screens->Show(L"hud");
    EXPECT_FALSE(compass.mWindow->mVisible);
    EXPECT_FALSE(compass.mHasTarget);

    // An exit exactly at (0, 0) is still an exit.
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
    // Moves the map's first region, its exit, to the origin. The compass has to rely on its flag,
    // since a target of (0, 0) would otherwise look like none.
    Map::CMapManager::GetSingleton()->GetCurrentMap()->GetRegions()[0]->mX = 0.0f;
    Map::CMapManager::GetSingleton()->GetCurrentMap()->GetRegions()[0]->mY = 0.0f;
    screens->Show(L"hud");
    compass.Update();
    // No player has been created in this test, so the target and the visibility depend on the exit
    // alone.
    EXPECT_TRUE(compass.mHasTarget);
    EXPECT_EQ(compass.mTarget, sf::Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(compass.mWindow->mVisible);
    // A panel that takes the bottom of the screen hides it until it goes.
    compass.SetCovered(true);
    EXPECT_FALSE(compass.mWindow->mVisible);
    compass.SetCovered(false);
    EXPECT_TRUE(compass.mWindow->mVisible);
    // The compass goes away together with the HUD even though its target is still there.
    screens->Hide(L"hud");
    EXPECT_FALSE(compass.mWindow->mVisible);
}
