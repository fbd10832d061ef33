// What a player sees of the world in the sample game played in the editor's
// canvas: the designer's region outlines stay in the editor, bolts point
// where they fly, a monster struck down by a volley bleeds once, chain spark
// strikes the ground when no monster is near, and an exit to another map
// leaves the old map's blood and sparks behind, and the ground shows below
// the console that started the game and moved its player, and as it closes.
// Nothing printed during play may report an error or a warning.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CSFMLWnd.h"
#include "GUI/CMessageSystem.h"
#include "Logic/CActorController.h"
#include "Logic/CBullet.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Effects/CLightning.h"
#include "Rendering/Particles/CEmiter.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "Utils/MathsFunc.h"
#include "console/CConsole.h"
#include "resourcemanager/CResourceManager.h"
#include "support/BoltPicture.h"
#include "support/CapturedStderr.h"
#include "support/PlayerAbilities.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Shape.hpp>

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
class WorldInPlayTest : public testing::Test
{
protected:
    WorldInPlayTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CPlayer* Player() { return CCanvasPlayer::Player(); }

    // Region outlines drawn now (green; red while the editor selects one).
    static int RegionOutlines()
    {
        int outlines = 0;
        for (const CPrimitivesDrawer::Primitive& primitive :
             CPrimitivesDrawer::GetSingleton()->GetPrimitives())
            if (primitive.shape->getOutlineColor() == sf::Color::Green)
                ++outlines;
        return outlines;
    }

    // A new game of the sample adventure, running after its first key, its
    // player unhurt by what it meets and alone on the meadow.
    void StartAlone()
    {
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
        ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
        ASSERT_NE(Player(), nullptr);
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("kill-all monster,lair"));
        mHarness.PressKey(GDK_KEY_x);
        ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));
        // The dead have played their deaths and gone.
        ASSERT_TRUE(mHarness.RunUntil(
            []
            {
                for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
                    if (physical->mCategory & (PHYSICAL_MONSTER | PHYSICAL_LAIR))
                        return false;
                return true;
            }));
    }

    // Starts the player's ability of that tree node as soon as it is ready.
    bool Cast(const std::string& tree, const std::string& code)
    {
        CPlayer* player = Player();
        const int record = AbilityRecordOf(*player, tree, code);
        return record >= 0 &&
               mHarness.RunUntil(
                   [&] { return player->mAbilityPerformer.UseAbility(record, 0.0f) == uarStarted; });
    }

    // The canvas's pixel of a point of the map (tiles).
    sf::Vector2f CanvasPixel(const sf::Vector2f& tiles)
    {
        CSFMLWnd* canvas = mHarness.Frame().mCanvas;
        const sf::Vector2i pixel = canvas->mapCoordsToPixel(tiles * 64.0f, canvas->getView());
        return sf::Vector2f(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    }

    // Canvas pixels per tile.
    float PixelsPerTile()
    {
        const sf::Vector2f a = CanvasPixel(sf::Vector2f(0.0f, 0.0f));
        const sf::Vector2f b = CanvasPixel(sf::Vector2f(1.0f, 0.0f));
        return b.x - a.x;
    }

    // The canvas pixels below the console (all of them while it is closed)
    // that show no ground: the engine's clear colour, dark blue, where the
    // map has tiles everywhere.
    int BareGroundBelowTheConsole()
    {
        const sf::Image canvas = CaptureCanvas(mHarness);
        const CConsole* console = CConsole::GetSingleton();
        const float bottom = console->GetBackgroundY() + console->GetBackgroundHeight();
        const unsigned top = static_cast<unsigned>(std::max(0.0f, std::ceil(bottom)));
        int bare = 0;
        for (unsigned y = top; y < canvas.getSize().y; ++y)
            for (unsigned x = 0; x < canvas.getSize().x; ++x)
            {
                const sf::Color pixel = canvas.getPixel(x, y);
                bare += pixel.r == 0 && pixel.g == 0 && pixel.b >= 120 && pixel.b <= 135 ? 1 : 0;
            }
        return bare;
    }

    // Types the line at the open console and lets a few frames run, each of
    // them showing the ground below the console.
    void TypeAtOpenConsole(const std::string& line)
    {
        mHarness.TypeLine(line);
        for (int frame = 0; frame < 5; ++frame)
        {
            ASSERT_TRUE(mHarness.RunFrames(1));
            EXPECT_EQ(BareGroundBelowTheConsole(), 0) << line << ", frame " << frame;
        }
    }

    static std::vector<CGraphicalEffect*> BloodSplats()
    {
        std::vector<CGraphicalEffect*> splats;
        for (const auto& effect : CGraphicalEffects::GetSingleton()->GetEffects())
            if (effect->GetDesc().behaviour == "blood-splat")
                splats.push_back(effect.get());
        return splats;
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(WorldInPlayTest, RegionOutlinesShowInTheEditorAndInPlayOnlyOnRequest)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    // The designer sees the meadow's regions.
    ASSERT_NO_FATAL_FAILURE(mHarness.OpenMap("data/maps/sample.xml"));
    ASSERT_TRUE(mHarness.RunUntil([] { return RegionOutlines() >= 5; }));

    // A player does not.
    ASSERT_NO_FATAL_FAILURE(StartAlone());
    ASSERT_TRUE(mHarness.RunUntil([] { return RegionOutlines() == 0; }));
    ASSERT_TRUE(mHarness.RunFrames(10));
    EXPECT_EQ(RegionOutlines(), 0);

    // Unless asked: the entry, where the player stands, shows in the canvas.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("show-region entry"));
    ASSERT_TRUE(mHarness.RunUntil([] { return RegionOutlines() == 1; }));
    const sf::Image shown = CaptureCanvas(mHarness);
    int green = 0;
    for (unsigned y = 0; y < shown.getSize().y; ++y)
        for (unsigned x = 0; x < shown.getSize().x; ++x)
            green += shown.getPixel(x, y) == sf::Color::Green ? 1 : 0;
    EXPECT_GT(green, 20);
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("show-region entry off"));
    ASSERT_TRUE(mHarness.RunUntil([] { return RegionOutlines() == 0; }));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

TEST_F(WorldInPlayTest, BoltsPointWhereTheyFlyAndAMonsterStruckDownBleedsOnce)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(StartAlone());

    // Facing east (and then north), the fire bolt's fan flies off; the middle
    // bolt, three tiles out, is drawn pointing the way it flies.
    for (const sf::Vector2f& way : {sf::Vector2f(1.0f, 0.0f), sf::Vector2f(0.0f, -1.0f)})
    {
        SCOPED_TRACE(testing::Message() << "flying " << way.x << ", " << way.y);
        ASSERT_TRUE(mPlayer.Face(Player()->mPosition + way * 5.0f, 3.0f));
        const sf::Vector2f from = Player()->mPosition;
        ASSERT_TRUE(Cast("fire", "bolt"));
        // The middle bolt's place and flight, and the canvas, once it is two
        // tiles out (its neighbours a picture's width aside).
        sf::Vector2f at, flight;
        sf::Image drawn;
        ASSERT_TRUE(mHarness.RunUntil(
            [&]
            {
                const CBullet* middle = nullptr;
                for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
                    if (const auto* bullet = dynamic_cast<const CBullet*>(physical);
                        bullet && !bullet->mDead &&
                        (!middle || BoltPicture::AngleBetween(bullet->mVelocity, way) <
                                        BoltPicture::AngleBetween(middle->mVelocity, way)))
                        middle = bullet;
                if (!middle || VectorLength(middle->mPosition - from) < 2.0f)
                    return false;
                at = CanvasPixel(middle->mPosition);
                flight = middle->mVelocity;
                drawn = CaptureCanvas(mHarness);
                return true;
            },
            CEditorHarness::FramesIn(5.0f)));
        const int half = static_cast<int>(0.25f * PixelsPerTile());
        const sf::Vector2f heading =
            BoltPicture::Heading(drawn, sf::IntRect(static_cast<int>(at.x) - half,
                                                    static_cast<int>(at.y) - half, 2 * half, 2 * half));
        EXPECT_LT(BoltPicture::AngleBetween(heading, flight), 15.0f)
            << "drawn pointing " << heading.x << ", " << heading.y;
        ASSERT_TRUE(mHarness.RunUntil(
            []
            {
                for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
                    if (dynamic_cast<CBullet*>(physical))
                        return false;
                return true;
            },
            CEditorHarness::FramesIn(5.0f)));
    }

    // A shambler, which has no death to play, one blow from death right in
    // front: the whole fan strikes it in one step, and only the first bolt
    // draws blood and a number.
    CPhysicalTemplate* shamblers = System::Resource::CResourceManager::GetSingleton()->GetTemplate(
        "data/physicals/monsters/shambler.xml");
    ASSERT_NE(shamblers, nullptr);
    auto* shambler = dynamic_cast<CEnemy*>(shamblers->CreatePhysical(L"struck"));
    ASSERT_NE(shambler, nullptr);
    shambler->SetPosition(
        Player()->mPosition + AngleToDirection(static_cast<float>(Player()->mRotation)) * 0.95f, true);
    shambler->mStats.mHP = 1.0f;
    // Still, so that it strikes nobody before the fan strikes it.
    shambler->mController.reset();
    const size_t numbers = CMessageSystem::GetSingleton()->GetFloatingTexts().size();
    const size_t splats = BloodSplats().size();
    ASSERT_TRUE(Cast("fire", "bolt"));
    ASSERT_TRUE(mHarness.RunUntil(
        []
        {
            const CPhysical* struck = CPhysicalManager::GetSingleton()->FindPhysical(L"struck");
            return !struck || struck->IsDead();
        },
        CEditorHarness::FramesIn(5.0f)));
    EXPECT_EQ(CMessageSystem::GetSingleton()->GetFloatingTexts().size(), numbers + 1);
    EXPECT_EQ(BloodSplats().size(), splats + 1);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

TEST_F(WorldInPlayTest, ChainSparkStrikesTheGroundWithNoMonsterNear)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(StartAlone());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("force-buy-ability player0 electricity chain"));
    ASSERT_TRUE(Cast("electricity", "chain"));
    std::vector<const CLightning*> bolts;
    ASSERT_TRUE(mHarness.RunUntil(
        [&]
        {
            bolts.clear();
            for (const auto& effect : CGraphicalEffects::GetSingleton()->GetEffects())
                if (const auto* bolt = dynamic_cast<const CLightning*>(effect->GetStrip()))
                    bolts.push_back(bolt);
            return !bolts.empty();
        },
        CEditorHarness::FramesIn(5.0f)));
    EXPECT_EQ(bolts.size(), 3u);
    for (const CLightning* bolt : bolts)
    {
        const sf::Vector2f from(bolt->mFromX, bolt->mFromY);
        const sf::Vector2f to(bolt->mToX, bolt->mToY);
        EXPECT_LT(VectorLength(from - Player()->mPosition * 64.0f), 1.0f);
        EXPECT_LE(VectorLength(to - from), 5.0f * 64.0f + 0.01f);
    }
    ASSERT_TRUE(mHarness.RunFrames(5));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

TEST_F(WorldInPlayTest, AnExitLeavesTheOldMapsBloodAndSparksBehind)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(StartAlone());
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    const std::string meadow = maps->GetCurrentMap()->GetFileName();

    // Blood and frost on the meadow's ground, and a tint and flames on the
    // player.
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    const sf::Vector2f here = Player()->mPosition;
    const CGraphicalEffect* splat =
        effects->ShowEffect(CGraphicalEffect::Setup("blood-splat"), here, nullptr, nullptr);
    ASSERT_NE(splat, nullptr);
    const CGraphicalEffect::Handle splatHandle = splat->GetHandle();
    GraphicalEffectDesc frost = CGraphicalEffect::Setup("frost");
    frost.life = 60.0f;
    effects->ShowEffect(frost, here, nullptr, nullptr);
    const CGraphicalEffect::Handle tint =
        effects->ShowEffectOn(CGraphicalEffect::Setup("colorize-blue"), Player(), nullptr)->GetHandle();
    GraphicalEffectDesc flames = CGraphicalEffect::Setup("flames");
    flames.life = 60.0f;
    effects->ShowEffectOn(flames, Player(), nullptr);
    auto live = [effects](CGraphicalEffect::Handle handle)
    {
        for (const auto& effect : effects->GetEffects())
            if (effect->GetHandle() == handle)
                return true;
        return false;
    };
    auto sparks = [particles](const CPhysical* on, const sf::Vector2f& at)
    {
        int count = 0;
        for (const auto& system : particles->GetSystems())
        {
            const part::emiter::CEmiter* emiter = system->GetEmiter();
            count += (on ? emiter->GetPhysical() == on
                         : emiter->GetPlacement() == part::emiter::CEmiter::PlacementFixed &&
                               emiter->GetPosition() == at)
                         ? 1
                         : 0;
        }
        return count;
    };
    ASSERT_EQ(sparks(nullptr, here), 1);
    ASSERT_EQ(sparks(Player(), {}), 1);

    // Into the exit region of the meadow; the world is looked at in the
    // first step on the next map, before anything there has acted.
    CDynamicRegion* exit = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* region = dynamic_cast<CDynamicRegion*>(physical); region && !region->mNextMap.empty())
            exit = region;
    ASSERT_NE(exit, nullptr);
    Player()->SetPosition(exit->mPosition, true);
    ASSERT_TRUE(mHarness.RunUntil(
        [maps, &meadow] { return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFileName() != meadow; },
        CEditorHarness::FramesIn(5.0f)));

    // Only what follows the player came along.
    EXPECT_FALSE(live(splatHandle));
    EXPECT_TRUE(live(tint));
    EXPECT_EQ(sparks(nullptr, here), 0);
    EXPECT_EQ(sparks(Player(), {}), 1);
    for (const CGraphicalEffect* left : BloodSplats())
        EXPECT_NE(left->GetSprite()->mSprite.getPosition(), here * 64.0f);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A game started at the console and its player moved there: the ground shows
// below the open console from the first frame, and in every frame as the
// console slides away and the view follows the player.
TEST_F(WorldInPlayTest, TheGroundShowsBelowTheConsoleThatStartedTheGameAndAsItCloses)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    CGame* game = CGame::GetSingleton();
    mHarness.PressKey(GDK_KEY_F11);
    ASSERT_TRUE(mHarness.RunUntil([game] { return game->mConsoleOpen; }));
    ASSERT_NO_FATAL_FAILURE(TypeAtOpenConsole("start-new-game"));
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    ASSERT_NO_FATAL_FAILURE(TypeAtOpenConsole("set-physical-position player0 35.35 16.5"));

    // A slide takes a third of a second: about fourteen steps.
    mHarness.PressKey(GDK_KEY_F11);
    int closedFor = 0;
    for (int frame = 0; frame < 60 && closedFor < 3; ++frame)
    {
        ASSERT_TRUE(mHarness.RunFrames(1));
        EXPECT_EQ(BareGroundBelowTheConsole(), 0) << "frame " << frame << " after F11";
        closedFor += game->mConsoleOpen ? 0 : 1;
    }
    ASSERT_EQ(closedFor, 3) << "the console closed";
    // The view has come to the player.
    const sf::Vector2f player = CanvasPixel(Player()->mPosition);
    const sf::Vector2u size = mHarness.Frame().mCanvas->getSize();
    EXPECT_TRUE(player.x > 0.0f && player.y > 0.0f && player.x < static_cast<float>(size.x) &&
                player.y < static_cast<float>(size.y));
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
