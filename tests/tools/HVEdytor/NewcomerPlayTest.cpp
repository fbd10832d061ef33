// A newcomer's first game of the sample adventure in the editor's canvas,
// played by the keys of the keyboard scheme alone: started at the console as
// the readme says, then no console and no god mode, every key a quick tap as
// a person types it, or held while walking and turning. The player seeks the
// meadow's monsters out one group at a time and fights them with what a new
// game gives: the fire bolt ("ab", J then K) from afar, the quick attack
// (Space) up close. Three walkers down, it talks to the villager and takes
// its charm, takes the Walker King on in its arena, steps on the gate's
// switch and walks through the gate. The player dying fails, as does any
// warning or error printed on the way.
#include "CGame.h"
#include "GUI/CDialogDisplayer.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CDoor.h"
#include "Logic/CEnemy.h"
#include "Logic/CEquipment.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/StringUtils.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Where a fight is taken up: a monster this near is fought, one farther
// is let be.
constexpr float kFightReach = 6.0f;
// A monster fought that goes farther off than this is let go.
constexpr float kGiveUpReach = 8.0f;
// Nearer than this the fire bolt is cast; farther, the player closes in.
constexpr float kBoltReach = 4.5f;
// Nearer than this the quick attack strikes.
constexpr float kStrikeReach = 2.0f;

float Distance(const sf::Vector2f& a, const sf::Vector2f& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class NewcomerPlayTest : public testing::Test
{
protected:
    NewcomerPlayTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CPlayer* Player() { return CCanvasPlayer::Player(); }
    static bool Alive() { return Player() && !Player()->IsDead(); }

    // The living monster nearest to the point within the distance, of that
    // template when one is named; null when none.
    static CEnemy* MonsterNear(const sf::Vector2f& point, float within, const std::string& file = "")
    {
        CEnemy* nearest = nullptr;
        float best = within;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        {
            auto* monster = dynamic_cast<CEnemy*>(physical);
            if (!monster || monster->IsDead() || monster->mDead || monster->mCategory != PHYSICAL_MONSTER ||
                (!file.empty() && monster->mTemplate->mFileName != file))
                continue;
            const float distance = Distance(monster->mPosition, point);
            if (distance < best)
            {
                nearest = monster;
                best = distance;
            }
        }
        return nearest;
    }

    // One frame, the player alive after it.
    bool Frames(int frames) { return mHarness.RunFrames(frames) && Alive(); }

    // Whether the monster is still there and standing.
    static bool Standing(const CPhysical* monster)
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (physical == monster)
            {
                const auto* enemy = dynamic_cast<const CEnemy*>(physical);
                return enemy && !enemy->mDead && !enemy->IsDead();
            }
        return false;
    }

    // Fights whatever is within reach, the nearest first, each until it is
    // down or gone far off, until nothing is within reach.
    bool Fight()
    {
        const CEnemy* target = nullptr;
        for (int frame = 0; frame < 6000; ++frame)
        {
            if (!Alive())
                return false;
            if (!target || !Standing(target) ||
                Distance(target->mPosition, Player()->mPosition) > kGiveUpReach)
                target = MonsterNear(Player()->mPosition, kFightReach);
            if (!target)
            {
                mPlayer.Hold(nullptr);
                return true;
            }
            const sf::Vector2f at = target->mPosition;
            const float distance = Distance(at, Player()->mPosition);
            if (distance > kBoltReach)
            {
                if (!mPlayer.Steer(at, 10.0f, true) || !Alive())
                    return false;
                continue;
            }
            const bool close = distance < kStrikeReach;
            if (!mPlayer.Face(at, close ? 25.0f : 8.0f, 40))
            {
                if (!Alive())
                    return false;
                continue;
            }
            if (close)
            {
                mPlayer.Tap("QuickAttack");
                if (!Frames(3))
                    return false;
            }
            else if (Player()->mStats.mMana >= 10.0f)
            {
                mPlayer.Type("ab");
                if (!Alive())
                    return false;
            }
            else if (!Frames(2))
                return false;
        }
        ADD_FAILURE() << "a fight that never ends";
        return false;
    }

    // Walks to the point, fighting whatever comes within reach on the way.
    bool WalkTo(sf::Vector2f point, float within = 0.6f)
    {
        for (int frame = 0; frame < 4000; ++frame)
        {
            if (!Alive())
                return false;
            if (MonsterNear(Player()->mPosition, kFightReach - 1.0f))
            {
                if (!Fight())
                    return false;
                continue;
            }
            if (Distance(point, Player()->mPosition) <= within)
            {
                mPlayer.Hold(nullptr);
                return Frames(1);
            }
            if (!mPlayer.Steer(point, 10.0f, true))
                return false;
        }
        ADD_FAILURE() << "the player never reached " << point.x << " " << point.y;
        return false;
    }

    // Seeks the monster of that template standing about the map's place out
    // and fights it (and whatever joins it) until it is down.
    bool Hunt(const std::string& file, const sf::Vector2f& place)
    {
        const CEnemy* monster = MonsterNear(place, 6.0f, file);
        if (!monster)
            return true;
        const CPhysical* quarry = monster;
        for (int round = 0; round < 50; ++round)
        {
            if (!Alive())
                return false;
            if (!Standing(quarry))
                return true;
            // Where it stands now: it may fall on the way.
            const sf::Vector2f at = quarry->mPosition;
            if (!WalkTo(at, kFightReach - 1.5f))
                return false;
        }
        ADD_FAILURE() << "the hunt for " << file << " never ended";
        return false;
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(NewcomerPlayTest, ANewcomerFightsTheMeadowGroupByGroupTalksAndWalksThroughTheGate)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    ASSERT_NE(Player(), nullptr);
    // The first key lets the world run.
    mHarness.PressKey(GDK_KEY_x);
    ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));

    // Nobody comes for the player while it stands at the entry.
    const sf::Vector2f entry = Player()->mPosition;
    ASSERT_TRUE(Frames(100));
    EXPECT_EQ(Player()->mStats.mHP, Player()->mStats.mCurrent.Get(aMaxHP));
    EXPECT_EQ(MonsterNear(entry, 5.0f), nullptr);

    const std::string walker = "data/physicals/monsters/walker.xml";
    const std::string shambler = "data/physicals/monsters/shambler.xml";
    // The walkers of the north, past the crates; the shambler and the walker
    // of the south.
    ASSERT_TRUE(WalkTo(sf::Vector2f(9.0f, 15.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(10.0f, 10.0f)));
    ASSERT_TRUE(Hunt(walker, sf::Vector2f(14.5f, 6.5f)));
    ASSERT_TRUE(Hunt(walker, sf::Vector2f(21.5f, 10.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(12.0f, 16.0f)));
    ASSERT_TRUE(Hunt(shambler, sf::Vector2f(13.5f, 20.5f)));
    ASSERT_TRUE(Hunt(walker, sf::Vector2f(16.5f, 24.5f)));
    // The third walker's body goes once it has fallen.
    ASSERT_TRUE(mHarness.RunUntil(
        [] { return Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled") || !Alive(); }));
    ASSERT_TRUE(Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled"));

    // The villager, struck at with the quick attack, talks and gives its
    // charm for the walkers.
    CPhysical* villager = CPhysicalManager::GetSingleton()->FindPhysical(L"villager");
    ASSERT_NE(villager, nullptr);
    ASSERT_TRUE(WalkTo(sf::Vector2f(12.0f, 15.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(8.0f, 13.5f)));
    ASSERT_TRUE(WalkTo(villager->mPosition, 1.2f));
    ASSERT_TRUE(mPlayer.Face(villager->mPosition, 5.0f));
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    mPlayer.Tap("QuickAttack");
    ASSERT_TRUE(mHarness.RunUntil([dialog] { return dialog->IsRunning(); }));
    for (unsigned key : {GDK_KEY_space, GDK_KEY_Down, GDK_KEY_Return, GDK_KEY_space, GDK_KEY_space})
    {
        mHarness.PressKey(key);
        ASSERT_TRUE(Frames(2));
    }
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));
    // The world stood still while they talked: a key lets it run again.
    mHarness.PressKey(GDK_KEY_x);
    ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; }));

    // East, past the second shambler, through the gap in the wall to the
    // king's arena: its fight starts as the player comes in.
    ASSERT_TRUE(WalkTo(sf::Vector2f(20.0f, 12.0f)));
    ASSERT_TRUE(Hunt(shambler, sf::Vector2f(26.5f, 15.5f)));
    ASSERT_TRUE(WalkTo(sf::Vector2f(30.0f, 16.0f)));
    CPhysical* king = CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king");
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(CBossManager::GetSingleton()->mActiveBoss.Get(), nullptr) << "the king waits in its arena";
    EXPECT_LT(Distance(king->mPosition, sf::Vector2f(40.5f, 16.5f)), 4.5f);
    ASSERT_TRUE(WalkTo(sf::Vector2f(34.0f, 16.5f)));
    ASSERT_TRUE(Hunt(walker, king->mPosition));
    EXPECT_TRUE(
        mHarness.RunUntil([] { return !CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king"); }));

    // The switch opens the gate, and the player walks through it to the exit
    // behind, which leads to the chase.
    auto* gate = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"gate"));
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(WalkTo(sf::Vector2f(40.5f, 22.5f), 0.4f));
    ASSERT_TRUE(mHarness.RunUntil([gate] { return gate->mState == CDoor::Open; }));
    ASSERT_TRUE(WalkTo(sf::Vector2f(42.5f, 15.5f), 0.4f));
    const auto onTheChase = []
    {
        const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        return map && map->GetFileName() == "data/maps/chase.xml";
    };
    for (int frame = 0; frame < 400 && !onTheChase(); ++frame)
        ASSERT_TRUE(mPlayer.Steer(sf::Vector2f(45.5f, 15.5f), 10.0f, true));
    mPlayer.Hold(nullptr);
    ASSERT_TRUE(mHarness.RunUntil(onTheChase));
    EXPECT_TRUE(Alive());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
