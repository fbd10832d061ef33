// A death in the shipped sample game and the load after it, through the
// engine's real frame step: the game saved at the death loads into a fair
// start (the player at the map's entry, every monster back at its place and
// none in sight of the player, what was killed still dead), and a death's
// save of the former form, with the killers around the entry, still loads.
#include "CGame.h"
#include "CGameOptions.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Stats/EAspect.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/SceneNode.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "game/GUI/FrameSteps.h"
#include "input/CInputHandler.h"
#include "input/Keys.h"
#include "resourcemanager/VFSReader.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/ProblemLines.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
float Distance(const sf::Vector2f& a, const sf::Vector2f& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

class SampleDeathLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FixtureData::InstallShippedGame();
        ASSERT_TRUE(CGameOptions::GetSingleton()->Load());
        ConsoleTest::StartConsole();
        CInputHandler::GetSingleton();
        // The archive reader's word that no archive ships is no fault.
        System::IO::VFSReader::GetSingleton();
        mDiagnostics = std::make_unique<RecordedDiagnostics>();
        CCommands::GetSingleton()->Execute(L"exec startup", ECommandTrust::Full);
        mSteps = std::make_unique<FrameSteps>();
        mLogic = CLogic::GetSingleton();
    }

    void TearDown() override
    {
        if (mDiagnostics)
        {
            EXPECT_EQ(ProblemLines(mDiagnostics->Text()), std::vector<std::string>());
        }
    }

    static CPlayer* Player() { return CPlayerManager::GetSingleton()->GetPlayer(0); }

    static std::vector<CEnemy*> Monsters()
    {
        std::vector<CEnemy*> monsters;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* enemy = dynamic_cast<CEnemy*>(physical);
                enemy && !enemy->IsDead() && !enemy->mDead && enemy->mCategory == PHYSICAL_MONSTER)
                monsters.push_back(enemy);
        return monsters;
    }

    static sf::Vector2f Entry()
    {
        const CPhysical* entry = CPhysicalManager::GetSingleton()->FindPhysical(L"entry");
        return entry ? entry->mPosition : sf::Vector2f(-100.0f, -100.0f);
    }

    // Where the map put the monster; its own place for one the map did not.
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

    std::unique_ptr<RecordedDiagnostics> mDiagnostics;
    std::unique_ptr<FrameSteps> mSteps;
    CLogic* mLogic = nullptr;
};
} // namespace

TEST_F(SampleDeathLoadTest, ALoadAfterADeathStartsAtTheEntryWithTheMonstersAtTheirPlaces)
{
    mLogic->StartNewGame(L"new-game", ECommandTrust::Full);
    ASSERT_NE(Player(), nullptr);
    mSteps->Press(Key::Space);
    ASSERT_FALSE(CGame::GetSingleton()->mFrozen);

    // One walker struck down before the death stays dead after it.
    std::vector<CEnemy*> monsters = Monsters();
    ASSERT_GT(monsters.size(), 4u);
    const size_t before = monsters.size();
    monsters[0]->Kill();
    ASSERT_GE(mSteps->RunUntil([&] { return Monsters().size() == before - 1; }, 200), 0);

    // The rest gather around the entry and strike the player down there.
    CPlayer* player = Player();
    int gathered = 0;
    for (CEnemy* monster : Monsters())
        if (monster->mName != L"walker-king" && gathered < 4)
        {
            const float angle = static_cast<float>(gathered++) * 1.5f;
            monster->SetPosition(player->mPosition + sf::Vector2f(std::cos(angle), std::sin(angle)) * 1.2f,
                                 false);
        }
    player->mStats.SetHP(5.0f);
    ASSERT_GE(mSteps->RunUntil([&] { return mLogic->GetState() == L"death"; }, 800), 0) << "the strikes";
    ASSERT_GE(mSteps->RunUntil([&] { return mLogic->GetState() == L"death-ready-to-restart"; }, 200), 0);

    // What the game-over's "Load game" loads: the game saved at the death.
    ASSERT_TRUE(mLogic->LoadGame(CGameOptions::GetSingleton()->GetUserFolder() + "/game.save"));
    ASSERT_EQ(mLogic->GetState(), L"playing");
    player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_LT(Distance(player->mPosition, Entry()), 1.0f);
    EXPECT_EQ(Monsters().size(), before - 1);
    for (CEnemy* monster : Monsters())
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

TEST_F(SampleDeathLoadTest, ADeathsSaveOfTheFormerFormStillLoads)
{
    // Written when a death's save kept the killers where they stood, around
    // the entry.
    ConsoleTest::WriteFile("saves/death-before.save",
                           ConsoleTest::ReadFile(FixtureData::Path("saves/death-before.save").string()));
    ASSERT_TRUE(mLogic->LoadGame("saves/death-before.save"));
    EXPECT_EQ(mLogic->GetState(), L"playing");
    CPlayer* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_LT(Distance(player->mPosition, Entry()), 1.0f);
    EXPECT_EQ(player->mStats.mHP, player->mStats.mCurrent.Get(aMaxHP));
    // Its monsters stand where it wrote them.
    int nearTheEntry = 0;
    for (CEnemy* monster : Monsters())
        if (Distance(monster->mPosition, Entry()) < 3.0f)
            ++nearTheEntry;
    EXPECT_GE(nearTheEntry, 3);
    EXPECT_NE(CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king"), nullptr);
}
