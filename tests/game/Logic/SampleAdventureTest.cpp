// The shipped sample adventure played on the engine's real frame step: a new
// game on the meadow (sample.xml), the chase (chase.xml) behind its exit and
// the queen's arena (boss.xml) behind the chase's, each visited for what a
// player meets there, with the effect on the world asserted; and a death,
// with the load after it. Any warning or error line printed on the way fails
// the test.
#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CCutscenePlayer.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CMessageSystem.h"
#include "GUI/CNotepad.h"
#include "GUI/CProgressBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CBullet.h"
#include "Logic/CDoor.h"
#include "Logic/CEnemy.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/SceneNode.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "commands/CCommands.h"
#include "game/GUI/FrameSteps.h"
#include "game/Logic/ShippedGameTest.h"
#include "input/CInputHandler.h"
#include "input/Keys.h"
#include "resourcemanager/CMusic.h"
#include "resourcemanager/VFSReader.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/PlayerAbilities.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <SFML/System/Vector2.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class SampleAdventureTest : public ShippedGameTest
{
protected:
    static std::vector<CEnemy*> Monsters(const wchar_t* genre)
    {
        std::vector<CEnemy*> found;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* enemy = dynamic_cast<CEnemy*>(physical);
                enemy && !enemy->mDead && enemy->mGenre == genre)
                found.push_back(enemy);
        return found;
    }
    // Keeps the player out of harm between the scenes of a map.
    static void Heal()
    {
        CPlayer* player = Player();
        player->mStats.mHP = player->mStats.mCurrent.Get(aMaxHP);
        player->mStats.mMana = player->mStats.mCurrent.Get(aMaxMana);
    }
    // Monsters elsewhere on the map held where they stand, so that a scene
    // shows one thing at a time.
    static void Hold(CEnemy* monster) { ++monster->mHoldCount; }

    // Walks onto the region's place and waits until the map behind it is in.
    void TakeExit(const wchar_t* region, const std::string& next)
    {
        CPhysical* exit = Find(region);
        ASSERT_NE(exit, nullptr);
        Place(Player(), exit->mPosition.x, exit->mPosition.y);
        ASSERT_GE(mSteps->RunUntil([&] { return MapFile() == next; }, 40), 0) << "exit " << next;
        ASSERT_NE(Player(), nullptr);
    }

    // A held actor would never get through its dying.
    void Kill(CPhysical* physical)
    {
        ASSERT_NE(physical, nullptr);
        if (auto* actor = dynamic_cast<CActor*>(physical))
            actor->mHoldCount = 0;
        physical->Kill();
    }

    static void Learn(const std::string& tree, const std::string& code)
    {
        Run(L"force-buy-ability player0 " + std::wstring(tree.begin(), tree.end()) + L" " +
            std::wstring(code.begin(), code.end()));
    }

    // Casts the player's ability of that tree node as soon as it is ready.
    bool Cast(const std::string& tree, const std::string& code)
    {
        CPlayer* player = Player();
        const int record = AbilityRecordOf(*player, tree, code);
        return record >= 0 &&
               mSteps->RunUntil([&]
                                { return player->mAbilityPerformer.UseAbility(record, 0.0f) == uarStarted; },
                                100) >= 0;
    }

    // Puts the monsters side by side a step and a half before the player.
    static void PlaceInFront(const std::vector<CEnemy*>& targets)
    {
        const CPlayer* player = Player();
        const float a = static_cast<float>(player->mRotation) * 3.1415927f / 180.0f;
        const sf::Vector2f ahead(-std::sin(a), -std::cos(a));
        const sf::Vector2f side(ahead.y, -ahead.x);
        for (size_t i = 0; i < targets.size(); ++i)
        {
            const sf::Vector2f at =
                player->mPosition + ahead * 1.5f + side * (static_cast<float>(i) * 0.8f - 0.4f);
            Place(targets[i], at.x, at.y);
            targets[i]->mStats.mHP = targets[i]->mStats.mCurrent.Get(aMaxHP);
        }
    }

    static float Distance(const sf::Vector2f& a, const sf::Vector2f& b)
    {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
    // Every monster standing, of whatever kind.
    static std::vector<CEnemy*> AllMonsters()
    {
        std::vector<CEnemy*> monsters;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* enemy = dynamic_cast<CEnemy*>(physical);
                enemy && !enemy->IsDead() && !enemy->mDead && enemy->mCategory == PHYSICAL_MONSTER)
                monsters.push_back(enemy);
        return monsters;
    }
    // Where the map put the monster: its object's place, or its lair's
    // spawn point; its own place for one nothing placed.
    static sf::Vector2f PlaceOf(const CEnemy& monster)
    {
        const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        if (map && monster.mSceneNode)
            if (const Map::CObjectDescriptor* object = map->FindObject(monster.mSceneNode->mObjectSerial))
                return sf::Vector2f(object->mX, object->mY);
        if (monster.mSpawner)
            return monster.mSpawner->GetSpawnPoint();
        return monster.mPosition;
    }
};
} // namespace

TEST_F(SampleAdventureTest, TheMeadowFightsTalksOpensItsGateAndLeadsToTheChase)
{
    CPlayer* player = Player();
    for (CEnemy* monster : Monsters(L"walker"))
        Hold(monster);
    for (CEnemy* monster : Monsters(L"pack-walker"))
        Hold(monster);

    // A shambler walks up to the player and its strike hurts.
    std::vector<CEnemy*> shamblers = Monsters(L"shambler");
    ASSERT_EQ(shamblers.size(), 2u);
    Place(player, shamblers[0]->mPosition.x - 3.0f, shamblers[0]->mPosition.y);
    float hp = player->mStats.mHP;
    const sf::Vector2f shamblerStart = shamblers[0]->mPosition;
    ASSERT_GE(mSteps->RunUntil([&] { return player->mStats.mHP < hp; }, 400), 0) << "the shambler's strike";
    EXPECT_GT(
        std::hypot(shamblers[0]->mPosition.x - shamblerStart.x, shamblers[0]->mPosition.y - shamblerStart.y),
        0.5f);
    for (CEnemy* shambler : shamblers)
        Kill(shambler);
    Heal();

    // The pack hunts under the boid scheme and its walkers' cuts hurt too.
    std::vector<CEnemy*> pack = Monsters(L"pack-walker");
    ASSERT_EQ(pack.size(), 3u);
    for (CEnemy* walker : pack)
    {
        EXPECT_EQ(walker->GetAI()->mScheme, CAISchemeManager::GetSingleton()->GetScheme(L"boid-chaser"));
        --walker->mHoldCount;
    }
    Place(player, pack[0]->mPosition.x, pack[0]->mPosition.y - 3.0f);
    hp = player->mStats.mHP;
    ASSERT_GE(mSteps->RunUntil([&] { return player->mStats.mHP < hp; }, 400), 0) << "the pack's strikes";
    for (CEnemy* walker : pack)
        Kill(walker);
    Heal();

    // The nest lets out its monsters in waves.
    auto* nest = dynamic_cast<CLair*>(Find(L"nest"));
    ASSERT_NE(nest, nullptr);
    Place(player, 4.0f, 28.0f);
    ASSERT_GE(mSteps->RunUntil([&] { return nest->mSpawned.size() >= 2; }, 800), 0) << "the nest's waves";

    // Three walkers struck down move the quest on, with its note.
    Quests::CQuest* quest = Quests::CQuestManager::GetSingleton()->GetQuests().front().get();
    for (CEnemy* walker : Monsters(L"walker"))
        if (walker->mName != L"walker-king")
            Kill(walker);
    EXPECT_GE(mSteps->RunUntil([&] { return quest->GetCurrentNode() == 0; }, 200), 0) << "three walkers";
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled"));
    for (CEnemy* monster : Monsters(L"walker"))
        if (monster->mName != L"walker-king")
            Hold(monster);
    Heal();

    // The villager talks and, with the walkers culled, gives the charm.
    CPhysical* villager = Find(L"villager");
    ASSERT_NE(villager, nullptr);
    Place(player, villager->mPosition.x + 1.0f, villager->mPosition.y);
    Run(L"start-dialog villager");
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    ASSERT_GE(mSteps->RunUntil([&] { return dialog->GetState() == GUI::CDialogDisplayer::Statement; }, 20),
              0);
    EXPECT_EQ(quest->GetCurrentNode(), 1) << "the villager's hello";
    mSteps->Press(Key::Space);
    ASSERT_GE(mSteps->RunUntil([&] { return dialog->GetState() == GUI::CDialogDisplayer::Answers; }, 20), 0);
    mSteps->Press(Key::Down);
    // The answer is the player's own line; then the villager speaks.
    mSteps->Press(Key::Return);
    mSteps->Press(Key::Space);
    ASSERT_GE(mSteps->RunUntil([] { return CEquipment::GetSingleton()->HasItem(L"villager-charm"); }, 20), 0);
    for (int press = 0; press < 5 && dialog->IsRunning(); ++press)
        mSteps->Press(Key::Space);
    EXPECT_FALSE(dialog->IsRunning());
    const GUI::CNotepad::SCaption* caption = GUI::CNotepad::GetSingleton()->FindCaption(L"Walkers");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->pages.size(), 2u);
    mSteps->Press(Key::Space);

    // The gate stays shut until its switch is stepped on.
    auto* gate = dynamic_cast<CDoor*>(Find(L"gate"));
    ASSERT_NE(gate, nullptr);
    CPhysical* king = Find(L"walker-king");
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(gate->mState, CDoor::Closed);

    // The king keeps to its post while the player stands within its sight,
    // outside its fight's radius; its fight starts with its music and its
    // bar as the player comes nearer.
    const sf::Vector2f post = king->mPosition;
    Place(player, post.x - 6.0f, post.y);
    mSteps->Run(200);
    EXPECT_EQ(CBossManager::GetSingleton()->mActiveBoss.Get(), nullptr);
    EXPECT_LT(Distance(king->mPosition, post), 0.01f);
    Place(player, king->mPosition.x - 4.0f, king->mPosition.y);
    GUI::BossHud& bar = CLogic::GetSingleton()->mGameScreens.mBossHud;
    ASSERT_GE(mSteps->RunUntil([&] { return CBossManager::GetSingleton()->mActiveBoss.Get() == king; }, 10),
              0);
    mSteps->Run(2);
    EXPECT_TRUE(bar.mWindow->mVisible);
    EXPECT_EQ(bar.mNameText->mText, L"The Walker King");
    const System::Resource::CMusic* music =
        Audio::CAudioManager::GetSingleton()->GetMusicPlayer()->GetCurrent();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetName(), "data/music/stroll.wav");
    Kill(king);
    ASSERT_GE(mSteps->RunUntil([&] { return !bar.mWindow->mVisible; }, 100), 0);

    CPhysical* gateSwitch = Find(L"gate-switch");
    ASSERT_NE(gateSwitch, nullptr);
    Place(player, gateSwitch->mPosition.x, gateSwitch->mPosition.y);
    ASSERT_GE(mSteps->RunUntil([&] { return gate->mState == CDoor::Open; }, 200), 0) << "the gate";
    EXPECT_EQ(CMessageSystem::GetSingleton()->GetMessages().back(), L"The gate creaks open.");

    TakeExit(L"exit", "data/maps/chase.xml");
}

// The king struck by a fire bolt from outside its fight's radius, within
// its sight and beyond it, starts its fight: its bar, its music, and it
// comes for the player.
TEST_F(SampleAdventureTest, TheKingStruckFromOutsideItsRadiusFightsAtOnce)
{
    for (const float distance : {5.15f, 7.5f})
    {
        SCOPED_TRACE(distance);
        // A fresh meadow, its king at its post: the map loaded again after
        // another, as the same map's load only moves the players.
        Run(L"load-map data/maps/boss.xml entry");
        Run(L"load-map data/maps/sample.xml entry");
        mSteps->Press(Key::Space);
        auto* king = dynamic_cast<CEnemy*>(Find(L"walker-king"));
        ASSERT_NE(king, nullptr);
        for (CEnemy* monster : AllMonsters())
            if (monster != king)
                Hold(monster);
        CPlayer* player = Player();
        Heal();
        Place(player, king->mPosition.x - distance, king->mPosition.y);
        player->SetRotation(270);
        player->mController->mAngle = 270.0f;
        // Another song plays until the fight's music takes over.
        Run(L"load-playlist data/music/main-menu.xml");
        Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
        ASSERT_NE(music->GetCurrent(), nullptr);
        EXPECT_EQ(music->GetCurrent()->GetName(), "data/music/tune.wav");
        const float health = king->mStats.mHP;
        ASSERT_TRUE(Cast("fire", "bolt"));
        ASSERT_GE(mSteps->RunUntil([&] { return king->mStats.mHP < health; }, 100), 0) << "the bolt's hit";
        EXPECT_GT(Distance(king->mPosition, player->mPosition), 5.0f);
        ASSERT_GE(
            mSteps->RunUntil([&] { return CBossManager::GetSingleton()->mActiveBoss.Get() == king; }, 2), 0);
        mSteps->Run(2);
        const GUI::BossHud& bar = CLogic::GetSingleton()->mGameScreens.mBossHud;
        EXPECT_TRUE(bar.mWindow->mVisible);
        EXPECT_EQ(bar.mNameText->mText, L"The Walker King");
        ASSERT_NE(music->GetCurrent(), nullptr);
        EXPECT_EQ(music->GetCurrent()->GetName(), "data/music/stroll.wav");
        // It makes for the player at once, whether it saw the player before
        // or not.
        EXPECT_GE(mSteps->RunUntil([&] { return king->GetAI()->mOrders.mTarget.Get() == player; }, 2), 0);
        EXPECT_GE(mSteps->RunUntil([&] { return Distance(king->mPosition, player->mPosition) < 2.0f; }, 200),
                  0)
            << "the king's chase";
    }
}

TEST_F(SampleAdventureTest, TheChaseHasItsSummonerItsWardensDoorAndAGatedExitThatOpensWhenCleared)
{
    Run(L"load-map data/maps/chase.xml entry");
    ASSERT_EQ(MapFile(), "data/maps/chase.xml");
    mSteps->Press(Key::Space);
    CPlayer* player = Player();
    for (const wchar_t* genre : {L"walker", L"pack-walker", L"fire-caster", L"shambler"})
        for (CEnemy* monster : Monsters(genre))
            Hold(monster);

    // The warden summons walkers that hunt the player, never their summoner,
    // and its own spinning hex speeds up, bursts and hurts the player.
    auto* warden = dynamic_cast<CEnemy*>(Find(L"warden"));
    ASSERT_NE(warden, nullptr);
    Place(player, warden->mPosition.x - 4.5f, warden->mPosition.y);
    const float wardenHp = warden->mStats.mHP;
    const size_t walkers = Monsters(L"walker").size();
    bool spun = false;
    bool sped = false;
    bool hexHurt = false;
    bool summonsHurt = false;
    std::map<CPhysical*, sf::Vector2f> hexes;
    // One step watched: how the hexes fly, and what hurt the player, who is
    // healed at once to stay in the fight. A hex that is gone next to a
    // player who lost health burst on that player.
    auto watch = [&]
    {
        const float full = player->mStats.mCurrent.Get(aMaxHP);
        const bool hurt = player->mStats.mHP < full;
        std::map<CPhysical*, sf::Vector2f> flying;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* bullet = dynamic_cast<CBullet*>(physical); bullet && !bullet->mDead)
            {
                flying[bullet] = bullet->mPosition;
                spun = spun || bullet->mRotation % 90 != 0;
                sped = sped || std::hypot(bullet->mVelocity.x, bullet->mVelocity.y) > 3.5f;
            }
        bool burst = false;
        for (const auto& [hex, at] : hexes)
            burst = burst || (!flying.count(hex) &&
                              std::hypot(at.x - player->mPosition.x, at.y - player->mPosition.y) < 1.5f);
        hexHurt = hexHurt || (hurt && burst);
        summonsHurt = summonsHurt || (hurt && !burst);
        hexes = flying;
        player->mStats.mHP = full;
    };
    ASSERT_GE(mSteps->RunUntil(
                  [&]
                  {
                      watch();
                      return Monsters(L"walker").size() >= walkers + 1 && spun && sped && hexHurt;
                  },
                  1200),
              0)
        << "the summons and the hex";
    // The summons close in on the player; the warden is never struck.
    mSteps->RunUntil(
        [&]
        {
            watch();
            return false;
        },
        200);
    EXPECT_TRUE(summonsHurt);
    EXPECT_EQ(warden->mStats.mHP, wardenHp);

    // The door opens once the warden is dead.
    auto* door = dynamic_cast<CDoor*>(Find(L"warden-door"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->mState, CDoor::Closed);
    Kill(warden);
    ASSERT_GE(mSteps->RunUntil([&] { return door->mState == CDoor::Open; }, 200), 0) << "the warden's door";
    Heal();

    // The exit's gate stays shut, and the exit lets no one through, while a
    // monster or lair is left.
    auto* gate = dynamic_cast<CDoor*>(Find(L"exit-gate"));
    ASSERT_NE(gate, nullptr);
    CPhysical* exit = Find(L"exit");
    ASSERT_NE(exit, nullptr);
    Place(player, exit->mPosition.x, exit->mPosition.y);
    mSteps->Run(10);
    EXPECT_EQ(MapFile(), "data/maps/chase.xml");
    EXPECT_EQ(gate->mState, CDoor::Closed);
    Place(player, 21.5f, 2.0f);
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (dynamic_cast<CEnemy*>(physical) || dynamic_cast<CLair*>(physical))
            physical->Kill();
    // The last one gone, the gate opens, which the screen tells.
    ASSERT_GE(mSteps->RunUntil([&] { return gate->mState == CDoor::Open; }, 200), 0) << "the exit's gate";
    EXPECT_EQ(CMessageSystem::GetSingleton()->GetMessages().back(),
              L"None is left standing: the east gate creaks open.");
    TakeExit(L"exit", "data/maps/boss.xml");
}

TEST_F(SampleAdventureTest, TheArenaPlaysItsVisionFightsTheQueenAndEndsTheQuest)
{
    // The quest has come this far on the meadow.
    Quests::CQuest* quest = Quests::CQuestManager::GetSingleton()->GetQuests().front().get();
    Run(L"set-quest-node data/plot/test-quest.xml 1");
    ASSERT_EQ(quest->GetCurrentNode(), 1);
    Run(L"load-map data/maps/boss.xml entry");
    ASSERT_EQ(MapFile(), "data/maps/boss.xml");
    mSteps->Press(Key::Space);
    CPlayer* player = Player();

    // The first step into the vision plays the cutscene, once.
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    EXPECT_FALSE(cutscene->IsPlaying());
    CPhysical* vision = Find(L"vision");
    ASSERT_NE(vision, nullptr);
    Place(player, vision->mPosition.x, vision->mPosition.y);
    ASSERT_GE(mSteps->RunUntil([&] { return cutscene->IsPlaying(); }, 10), 0) << "the vision";
    ASSERT_GE(mSteps->RunUntil([&] { return !cutscene->IsPlaying(); }, 400), 0);
    mSteps->Press(Key::Space);
    mSteps->Run(20);
    EXPECT_FALSE(cutscene->IsPlaying()) << "the vision plays once";

    // The queen's fight: her music and her name on the bar.
    auto* queen = dynamic_cast<CEnemy*>(Find(L"hex-queen"));
    ASSERT_NE(queen, nullptr);
    Place(player, queen->mPosition.x - 4.5f, queen->mPosition.y);
    ASSERT_GE(mSteps->RunUntil([&] { return CBossManager::GetSingleton()->mActiveBoss.Get() == queen; }, 10),
              0);
    mSteps->Run(2);
    GUI::BossHud& bar = CLogic::GetSingleton()->mGameScreens.mBossHud;
    EXPECT_TRUE(bar.mWindow->mVisible);
    EXPECT_EQ(bar.mNameText->mText, L"The Hex Queen");
    EXPECT_EQ(queen->GetAI()->mScheme, CAISchemeManager::GetSingleton()->GetScheme(L"ranged-caster"));

    // The way home, in a walled alcove behind its gate, stays shut until she
    // falls; her death ends the quest and opens the gate.
    auto* gate = dynamic_cast<CDoor*>(Find(L"home-gate"));
    ASSERT_NE(gate, nullptr);
    CPhysical* home = Find(L"home");
    ASSERT_NE(home, nullptr);
    Place(player, home->mPosition.x, home->mPosition.y);
    mSteps->Run(5);
    EXPECT_EQ(MapFile(), "data/maps/boss.xml");
    EXPECT_EQ(gate->mState, CDoor::Closed);
    Place(player, 11.5f, 6.5f);
    Heal();
    Kill(queen);
    // Her fall, then the quest's end, told on screen, and the gate's opening.
    ASSERT_GE(mSteps->RunUntil([&] { return quest->GetCurrentNode() == 2; }, 100), 0);
    ASSERT_GE(mSteps->RunUntil([&] { return gate->mState == CDoor::Open; }, 200), 0) << "the way home's gate";
    const std::vector<std::wstring> told = CMessageSystem::GetSingleton()->GetMessages();
    const auto at = [&](const wchar_t* text)
    { return std::find(told.begin(), told.end(), text) - told.begin(); };
    const auto end = static_cast<std::ptrdiff_t>(told.size());
    EXPECT_LT(at(L"The Hex Queen has fallen!"), at(L"Quest complete: the valley is safe."));
    EXPECT_LT(at(L"Quest complete: the valley is safe."), end);
    EXPECT_LT(at(L"The south-east gate creaks open: the way home."), end);
    Place(player, home->mPosition.x, home->mPosition.y);
    ASSERT_GE(mSteps->RunUntil([&] { return MapFile() == "data/maps/sample.xml"; }, 100), 0)
        << "the way home";
    EXPECT_EQ(quest->GetCurrentNode(), 2);
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"queen-fallen"));
    const GUI::CNotepad::SCaption* caption = GUI::CNotepad::GetSingleton()->FindCaption(L"Walkers");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->pages.back(), L"The Hex Queen is dead; her walkers will not rise again.");
}

TEST_F(SampleAdventureTest, EveryAbilityOfEveryTreeDoesWhatAPlayerSees)
{
    CPlayer* player = Player();
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* monster = dynamic_cast<CEnemy*>(physical))
            Hold(monster);
    // The inborn relic is had from the start.
    EXPECT_FLOAT_EQ(player->mStats.mCurrent.Get(aMaxHP), 120.0f);
    Place(player, 6.0f, 24.0f);
    std::vector<CEnemy*> targets = Monsters(L"walker");
    targets.erase(
        std::remove_if(targets.begin(), targets.end(), [](CEnemy* e) { return e->mName == L"walker-king"; }),
        targets.end());
    ASSERT_GE(targets.size(), 2u);

    enum Kind
    {
        Damage,
        Healing,
        Mana,
        MaxHp
    };
    struct Case
    {
        const char* tree;
        const char* code;
        Kind kind;
        bool lightning;
        bool particles;
        bool picture;
    };
    const Case cases[] = {
        {"fire", "bolt", Damage, false, false, false},
        {"fire", "homing", Damage, false, true, false},
        {"fire", "tough", MaxHp, false, false, false},
        {"electricity", "channel", Mana, false, false, false},
        {"electricity", "slash", Damage, false, false, false},
        {"electricity", "chain", Damage, true, true, false},
        {"support", "mend", Healing, false, false, true},
        {"special", "slash", Damage, false, false, false},
        {"special", "mend", Healing, false, false, true},
        {"special", "tough", MaxHp, false, false, false},
        {"support", "tough", MaxHp, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tree) + " " + c.code);
        Heal();
        PlaceInFront(targets);
        if (c.kind == Healing)
            player->mStats.mHP = 20.0f;
        if (c.kind == Mana)
            player->mStats.mMana = 10.0f;
        const float hp = player->mStats.mHP;
        const float mana = player->mStats.mMana;
        const float maxHp = player->mStats.mCurrent.Get(aMaxHP);
        const float targetHp = targets[0]->mStats.mHP + targets[1]->mStats.mHP;
        bool lightning = false;
        bool particles = false;
        bool picture = false;
        if (c.kind == MaxHp)
        {
            Learn(c.tree, c.code);
            mSteps->Run(1);
            EXPECT_GT(player->mStats.mCurrent.Get(aMaxHP), maxHp);
            continue;
        }
        Learn(c.tree, c.code);
        ASSERT_TRUE(Cast(c.tree, c.code));
        for (int step = 0; step < 60; ++step)
        {
            mSteps->Run(1);
            for (const auto& effect : CGraphicalEffects::GetSingleton()->GetEffects())
            {
                lightning = lightning || effect->GetStrip() != nullptr;
                picture = picture || effect->GetSprite() != nullptr;
            }
            particles = particles || !part::CParticleManager::GetSingleton()->GetSystems().empty();
        }
        switch (c.kind)
        {
        case Damage:
            EXPECT_LT(targets[0]->mStats.mHP + targets[1]->mStats.mHP, targetHp);
            break;
        case Healing:
            EXPECT_GT(player->mStats.mHP, hp);
            break;
        default:
            EXPECT_GT(player->mStats.mMana, mana);
            break;
        }
        if (c.lightning)
        {
            EXPECT_TRUE(lightning);
        }
        if (c.particles)
        {
            EXPECT_TRUE(particles);
        }
        if (c.picture)
        {
            EXPECT_TRUE(picture);
        }
    }
}

TEST_F(SampleAdventureTest, TheStrongerStrikerCutsDeeper)
{
    CPlayer* player = Player();
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* monster = dynamic_cast<CEnemy*>(physical))
            Hold(monster);
    Place(player, 6.0f, 24.0f);
    std::vector<CEnemy*> walkers = Monsters(L"walker");
    ASSERT_FALSE(walkers.empty());
    CEnemy* target = walkers.front();
    float cuts[2] = {0.0f, 0.0f};
    for (int strength : {10, 20})
    {
        PlaceInFront({target});
        Run(L"set-aspect player0 strength " + std::to_wstring(strength));
        const float before = target->mStats.mHP;
        ASSERT_TRUE(Cast("special", "slash"));
        mSteps->Run(30);
        cuts[strength == 10 ? 0 : 1] = before - target->mStats.mHP;
    }
    EXPECT_GT(cuts[0], 0.0f);
    EXPECT_NEAR(cuts[1], 2.0f * cuts[0], 0.01f);
}

TEST_F(SampleAdventureTest, ALoadAfterADeathStartsAtTheEntryWithTheMonstersAtTheirPlaces)
{
    CLogic* logic = CLogic::GetSingleton();
    const sf::Vector2f entry = Find(L"entry")->mPosition;
    // One walker struck down before the death stays dead after it.
    std::vector<CEnemy*> monsters = AllMonsters();
    ASSERT_GT(monsters.size(), 4u);
    const size_t before = monsters.size();
    Kill(monsters[0]);
    ASSERT_GE(mSteps->RunUntil([&] { return AllMonsters().size() == before - 1; }, 200), 0);

    // The rest gather around the entry and strike the player down there.
    CPlayer* player = Player();
    int gathered = 0;
    for (CEnemy* monster : AllMonsters())
        if (monster->mName != L"walker-king" && gathered < 4)
        {
            const float angle = static_cast<float>(gathered++) * 1.5f;
            const sf::Vector2f at = player->mPosition + sf::Vector2f(std::cos(angle), std::sin(angle)) * 1.2f;
            Place(monster, at.x, at.y);
        }
    player->mStats.SetHP(5.0f);
    ASSERT_GE(mSteps->RunUntil([&] { return logic->GetState() == L"death"; }, 800), 0) << "the strikes";
    ASSERT_GE(mSteps->RunUntil([&] { return logic->GetState() == L"death-ready-to-restart"; }, 200), 0);

    // What the game-over's "Load game" loads: the game saved at the death.
    ASSERT_TRUE(logic->LoadGame(CGameOptions::GetSingleton()->GetUserFolder() + "/game.save"));
    ASSERT_EQ(logic->GetState(), L"playing");
    player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_LT(Distance(player->mPosition, entry), 1.0f);
    EXPECT_EQ(AllMonsters().size(), before - 1);
    for (CEnemy* monster : AllMonsters())
    {
        SCOPED_TRACE(WStringToUtf8(monster->mName) + " " + monster->mTemplate->mFileName);
        EXPECT_LT(Distance(monster->mPosition, PlaceOf(*monster)), 0.01f);
        EXPECT_GT(Distance(monster->mPosition, player->mPosition), monster->GetAI()->mSightRadius);
    }

    // Nobody waits at the entry: the player stands there unharmed.
    const float health = player->mStats.mCurrent.Get(aMaxHP);
    EXPECT_EQ(player->mStats.mHP, health);
    mSteps->Press(Key::Space);
    ASSERT_FALSE(CGame::GetSingleton()->mFrozen);
    mSteps->Run(400);
    EXPECT_EQ(player->mStats.mHP, health);
}

TEST_F(SampleAdventureTest, ADeathsSaveOfTheFormerFormStillLoads)
{
    // Written when a death's save kept the killers where they stood, around
    // the entry.
    ConsoleTest::WriteFile("saves/death-before.save",
                           ConsoleTest::ReadFile(FixtureData::Path("saves/death-before.save").string()));
    CLogic* logic = CLogic::GetSingleton();
    ASSERT_TRUE(logic->LoadGame("saves/death-before.save"));
    EXPECT_EQ(logic->GetState(), L"playing");
    CPlayer* player = Player();
    ASSERT_NE(player, nullptr);
    const sf::Vector2f entry = Find(L"entry")->mPosition;
    EXPECT_LT(Distance(player->mPosition, entry), 1.0f);
    EXPECT_EQ(player->mStats.mHP, player->mStats.mCurrent.Get(aMaxHP));
    // Its monsters stand where it wrote them.
    int nearTheEntry = 0;
    for (CEnemy* monster : AllMonsters())
        if (Distance(monster->mPosition, entry) < 3.0f)
            ++nearTheEntry;
    EXPECT_GE(nearTheEntry, 3);
    EXPECT_NE(Find(L"walker-king"), nullptr);
}
