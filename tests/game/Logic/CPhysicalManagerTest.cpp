/*
 * Checks the registry of physicals: its names, its indices, the sweep of the dead and what quests
 * hear of it. The fixture installs a quest that records its events in a list, then creates
 * physicals in the shared manager. Kill only marks a physical; the next FrameStarted removes it
 * and reports the death as 0 with its name, then 1 with its genre, leaving out whichever is empty.
 * Removal without a real death reports nothing.
 */
#include "Logic/CPhysicalManager.h"

#include "CGame.h"
#include "Logic/CPhysical.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "support/RecordingQuest.h"

#include <gtest/gtest.h>

namespace
{
using Events = RecordingQuest::Events;

class CPhysicalManagerTest : public testing::Test
{
protected:
    // Members are built before the constructor's body runs, so the quest receives a finished list.
    CPhysicalManagerTest() { RecordingQuest::Install(events); }

    CPhysical* Create(const std::wstring& name, const std::wstring& genre = L"")
    {
        CPhysical* physical = registry->Create<CPhysical>(name);
        physical->mGenre = genre;
        return physical;
    }

    CPhysicalManager* registry = CPhysicalManager::GetSingleton();
    Events events;
};
} // namespace

TEST_F(CPhysicalManagerTest, NamesAreMadeUniqueAndEveryNamedPhysicalIsFound)
{
    CPhysical* first = Create(L"guard");
    CPhysical* second = Create(L"guard");
    // Claims a name of the generated form before the counter gets there.
    CPhysical* third = Create(L"physical1");
    CPhysical* fourth = Create(L"guard");
    EXPECT_EQ(first->mName, L"guard");
    EXPECT_EQ(second->mName, L"physical0");
    EXPECT_EQ(third->mName, L"physical1");
    // physical1 is taken, so the counter moves on past it.
    EXPECT_EQ(fourth->mName, L"physical2");
    for (CPhysical* physical : {first, second, third, fourth})
        EXPECT_EQ(registry->FindPhysical(physical->mName), physical);

    // An empty name is kept as it is: the physical is listed but cannot be looked up, hence five
    // physicals and four named ones.
    CPhysical* unnamed = Create(L"");
    EXPECT_EQ(unnamed->mName, L"");
    EXPECT_EQ(registry->FindPhysical(L""), nullptr);
    EXPECT_EQ(registry->GetPhysicals().size(), 5u);
    EXPECT_EQ(registry->GetNamedPhysicals().size(), 4u);
    // Each physical knows its own slot in the list, which has to stay true through removals.
    for (size_t i = 0; i < registry->GetPhysicals().size(); ++i)
        EXPECT_EQ(registry->GetPhysicals()[i]->mIndex, static_cast<int32_t>(i));

    std::wstring name = L"free";
    registry->MakeUniqueName(name);
    EXPECT_EQ(name, L"free");
    // Unlike Create, MakeUniqueName fills in an empty name, and the counter goes on after
    // physical2.
    name.clear();
    registry->MakeUniqueName(name);
    EXPECT_EQ(name, L"physical3");
}

TEST_F(CPhysicalManagerTest, RemovalMovesTheLastPhysicalIntoTheHole)
{
    CPhysical* a = Create(L"a");
    CPhysical* b = Create(L"b");
    CPhysical* c = Create(L"c");
    Create(L"d");

    // The last one leaves no hole, so nobody moves.
    registry->DeletePhysical(L"d");
    EXPECT_EQ(registry->GetPhysicals(), (std::vector<CPhysical*>{a, b, c}));
    EXPECT_EQ(registry->FindPhysical(L"d"), nullptr);

    // c moves from slot 2 to slot 0 and its mIndex must follow; the list does not keep creation
    // order.
    registry->DeletePhysical(L"a");
    EXPECT_EQ(registry->GetPhysicals(), (std::vector<CPhysical*>{c, b}));
    EXPECT_EQ(c->mIndex, 0);
    EXPECT_EQ(b->mIndex, 1);
    EXPECT_EQ(registry->FindPhysical(L"a"), nullptr);

    registry->DeletePhysical(L"nobody");
    EXPECT_EQ(registry->GetPhysicals().size(), 2u);
    // Removal for any reason but a death tells the quests nothing.
    EXPECT_TRUE(events.empty());
}

TEST_F(CPhysicalManagerTest, AKilledPhysicalStaysUntilTheSweepAndItsDeathReachesTheQuests)
{
    CPhysical* guard = Create(L"guard", L"orc");
    CPhysical* unnamed = Create(L"");
    // Gives the guard a picture, so that its layer has something to lose in the sweep.
    guard->CheckDisplayable();
    ASSERT_NE(guard->mDisplayable, nullptr);
    guard->Kill();
    unnamed->Kill();
    EXPECT_TRUE(guard->IsDead());
    EXPECT_EQ(registry->FindPhysical(L"guard"), guard);
    EXPECT_FALSE(CDrawableManager::GetSingleton()->GetLayer(CPhysical::kDefaultLayer).empty());
    EXPECT_TRUE(events.empty());

    registry->FrameStarted(0.025f);
    EXPECT_EQ(registry->FindPhysical(L"guard"), nullptr);
    EXPECT_TRUE(registry->GetPhysicals().empty());
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(CPhysical::kDefaultLayer).empty());
    // Only the guard appears: the other physical has neither name nor genre to report.
    EXPECT_EQ(events, (Events{{0, L"guard"}, {1, L"orc"}}));
}

// Map unloads, clearing the world and the editor's erase remove physicals
// that never died: no quest may count them.
TEST_F(CPhysicalManagerTest, OnlyARealDeathRaisesQuestEvents)
{
    CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    tree->Reset(16, 16);

    Create(L"erased", L"orc");
    tree->Remove(registry->FindPhysical(L"erased")->mSceneNode.get(), true);
    registry->FrameStarted(0.0f);
    EXPECT_EQ(registry->FindPhysical(L"erased"), nullptr);

    Create(L"unloaded", L"orc");
    tree->Clear();
    registry->FrameStarted(0.0f);
    EXPECT_EQ(registry->FindPhysical(L"unloaded"), nullptr);

    Create(L"cleared", L"orc");
    // With false the physicals are marked dead but stay listed; with true they are removed at
    // once. Neither raises an event, so mDead alone does not prove a real death.
    registry->KillAll(false);
    EXPECT_EQ(registry->GetPhysicals().size(), 1u);
    EXPECT_TRUE(registry->GetPhysicals()[0]->mDead);
    registry->KillAll(true);
    EXPECT_TRUE(registry->GetPhysicals().empty());
    EXPECT_TRUE(registry->GetNamedPhysicals().empty());
    EXPECT_TRUE(events.empty());

    // A physical that died and is then swept away with everything else still
    // counts.
    Create(L"hero")->Kill();
    Create(L"bystander");
    registry->KillAll(true);
    EXPECT_EQ(events, (Events{{0, L"hero"}}));
}

TEST_F(CPhysicalManagerTest, TheDeadAreSweptInPlayAndInTheFrozenWorldOnly)
{
    CGame* game = CGame::GetSingleton();
    // A fixed frame time keeps Update independent of the real clock.
    game->SetFrameTimeSource([] { return 0.03f; });
    struct RunCase
    {
        bool paused;
        bool consoleOpen;
        bool frozen;
        bool swept;
    };
    const RunCase cases[] = {
        {true, false, false, false}, // 0 paused
        {false, true, false, false}, // 1 console open
        {false, false, true, true},  // 2 frozen (the editor)
        {false, false, false, true}, // normal play
    };
    for (const RunCase& c : cases)
    {
        game->mPaused = c.paused;
        game->mConsoleOpen = c.consoleOpen;
        game->mFrozen = c.frozen;
        Create(L"victim")->Kill();
        game->Update();
        EXPECT_EQ(registry->FindPhysical(L"victim") == nullptr, c.swept)
            << c.paused << c.consoleOpen << c.frozen;
        // Clears a victim that was not swept; otherwise the next one would be renamed and the
        // lookup would find the old one.
        registry->KillAll(true);
    }
}

TEST_F(CPhysicalManagerTest, TheCameraFindsPhysicalsByNameAndForgetsThemWhenTheyGo)
{
    CCamera* camera = CCamera::GetSingleton();
    CPhysical* guard = Create(L"guard");
    guard->SetPosition(sf::Vector2f(3.0f, 4.0f));
    ICameraTarget* target = camera->FindTarget(L"guard");
    ASSERT_EQ(target, guard);
    EXPECT_EQ(target->GetCameraTargetPosition(), sf::Vector2f(3.0f, 4.0f));
    EXPECT_EQ(camera->FindTarget(L"nobody"), nullptr);

    camera->mMode = CCamera::ModePhysical;
    // The camera's reference becomes null once the physical is deleted, and the Update below must
    // cope with having no target in this mode.
    camera->mTargetPhysical = target;
    guard->Kill();
    registry->FrameStarted(0.0f);
    EXPECT_EQ(camera->mTargetPhysical.Get(), nullptr);
    camera->Update(0.025f);
}

// A quest that clears the world when it hears of a death must not make the
// sweep that told it delete anything twice.
TEST_F(CPhysicalManagerTest, ADeathEventThatClearsTheWorldDuringTheSweepIsSafe)
{
    Events clearing;
    // The callback empties the registry while FrameStarted is still working through the dead. Both
    // deaths must still be told, once each, and the living physical goes without an event.
    RecordingQuest::Install(clearing, [this] { registry->KillAll(true); });
    Create(L"first")->Kill();
    Create(L"second")->Kill();
    Create(L"alive");
    registry->FrameStarted(0.0f);
    EXPECT_TRUE(registry->GetPhysicals().empty());
    EXPECT_EQ(clearing, (Events{{0, L"first"}, {0, L"second"}}));
}
