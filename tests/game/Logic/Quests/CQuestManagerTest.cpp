/*
 * Tests the quest manager's flags, its loading of a quest at construction, and the timing of death
 * events against the deletion of physicals. Killed physicals raise events that the manager holds
 * until the deletion is over, and then hands to the quests in the order raised. To observe this, a
 * quest runs a console command that notes the state of the registry and then clears it. That
 * command reaches the test's local variables through two file-level pointers, which must be set
 * before the sweep starts.
 */
#include "Logic/Quests/CQuestManager.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CreateQuestEvent.h"
#include "Utils/Memory/CSafePtrable.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/RecordingQuest.h"

#include <gtest/gtest.h>

#include <filesystem>

using Quests::CQuest;
using Quests::CQuestManager;

namespace
{
// What the test's "test-clear-world" command saw of the registry when a
// quest ran it.
struct SClearSeen
{
    int runs = 0;
    // Both flags start at true, the value the test does not expect, so they can only pass if the
    // command really ran and cleared them.
    bool secondFound = true;
    bool secondPointerSet = true;
    size_t physicalsBefore = 0;
};

// The command is a plain function and cannot capture anything, so the test passes its locals
// through these two pointers.
SClearSeen* gSeen = nullptr;
CSafePtrNode<CPhysical>* gSecond = nullptr;

// Everything is noted before the registry is cleared, since afterwards the lookups would fail in
// any case. Both pointers must be set, as they are followed without a check.
void CmdTestClearWorld(size_t, const std::vector<std::wstring>&)
{
    CPhysicalManager* registry = CPhysicalManager::GetSingleton();
    ++gSeen->runs;
    gSeen->secondFound = registry->FindPhysical(L"second") != nullptr;
    gSeen->secondPointerSet = gSecond->Get() != nullptr;
    gSeen->physicalsBefore = registry->GetPhysicals().size();
    registry->KillAll(true);
}

const CommandEntry kClearCommands[] = {
    {L"test-clear-world", "$MAN_TEST_CLEAR_WORLD", &CmdTestClearWorld},
    {nullptr, nullptr, nullptr},
};

class CQuestManagerTest : public testing::Test
{
protected:
    CQuestManagerTest() { ConsoleTest::StartConsole(); }
    // The test body's locals are already gone when the fixture is destroyed, so the pointers to
    // them are dropped here.
    ~CQuestManagerTest() override
    {
        gSeen = nullptr;
        gSecond = nullptr;
    }
};
} // namespace

TEST_F(CQuestManagerTest, TheConstructorLoadsTheTestQuest)
{
    // The file has to be in place before the first call for the manager, whose constructor reads
    // it. The copy throws if the target already exists.
    std::filesystem::create_directories("data/plot");
    std::filesystem::copy_file(FixtureData::Path("quests/count-three.xml"), "data/plot/test-quest.xml");
    CQuestManager* manager = CQuestManager::GetSingleton();
    ASSERT_EQ(manager->GetQuests().size(), 1u);
    EXPECT_EQ(manager->GetQuests()[0]->GetFile(), "data/plot/test-quest.xml");
    EXPECT_EQ(manager->GetQuests()[0]->GetStartNode().children, (std::vector<int32_t>{0}));
}

TEST_F(CQuestManagerTest, FlagsArePresentWhateverTheirMark)
{
    CQuestManager* manager = CQuestManager::GetSingleton();
    EXPECT_FALSE(manager->IsFlagDefined(L"b"));
    // Defining returns a reference to the flag's mark, false for a new flag. The flag counts as
    // defined all the same; the mark is a separate matter.
    EXPECT_FALSE(manager->DefineFlag(L"b"));
    EXPECT_TRUE(manager->IsFlagDefined(L"b"));
    manager->DefineFlag(L"a") = true;
    EXPECT_TRUE(manager->DefineFlag(L"a"));
    EXPECT_EQ(manager->GetFlags(), (std::map<std::wstring, bool>{{L"a", true}, {L"b", false}}));
    manager->UndefineFlag(L"a");
    // Undefining a name that was never defined is allowed and changes nothing.
    manager->UndefineFlag(L"never");
    EXPECT_FALSE(manager->IsFlagDefined(L"a"));
    EXPECT_EQ(manager->GetFlags().size(), 1u);
}

// The sweep deletes the dead one after the other; a death event's quest
// action that clears the world must find none of them half-deleted, and must
// not make the sweep delete anything twice (run under the sanitizers).
TEST_F(CQuestManagerTest, AQuestClearingTheWorldRunsOnceTheSweepIsDone)
{
    ConsoleTest::RegisterTestCommands(kClearCommands);
    SClearSeen seen;
    gSeen = &seen;
    CQuestManager::GetSingleton()->LoadQuest(FixtureData::Install("quests/sweep-clears-world.xml"));
    RecordingQuest::Events events;
    RecordingQuest::Install(events);

    CPhysicalManager* registry = CPhysicalManager::GetSingleton();
    CPhysical* first = registry->Create<CPhysical>(L"first");
    CPhysical* second = registry->Create<CPhysical>(L"second");
    // Only the second has a genre, so it alone raises an event of kind 1 besides its event of kind
    // 0. That makes three events in all for two deaths.
    second->mGenre = L"guard";
    registry->Create<CPhysical>(L"alive");
    CSafePtrNode<CPhysical> secondPointer;
    secondPointer = second;
    gSecond = &secondPointer;
    // Killing just marks the two; they stay in the registry until the sweep in the frame call
    // below.
    first->Kill();
    second->Kill();

    registry->FrameStarted(0.0f);
    EXPECT_EQ(seen.runs, 1);
    EXPECT_FALSE(seen.secondFound);
    EXPECT_FALSE(seen.secondPointerSet);
    // The one left is "alive": both dead physicals were gone before the command ran, and its own
    // clearing then empties the registry.
    EXPECT_EQ(seen.physicalsBefore, 1u);
    EXPECT_TRUE(registry->GetPhysicals().empty());
    EXPECT_EQ(CQuestManager::GetSingleton()->GetHeldEventCount(), 0u);
    // Every event arrives, in the order raised.
    EXPECT_EQ(events, (RecordingQuest::Events{{0, L"first"}, {0, L"second"}, {1, L"guard"}}));
}

TEST_F(CQuestManagerTest, DeletingOnePhysicalHoldsItsEventsUntilItIsGone)
{
    RecordingQuest::Events events;
    CPhysicalManager* registry = CPhysicalManager::GetSingleton();
    CPhysical* doomed = registry->Create<CPhysical>(L"doomed");
    // The callback runs as the quest receives an event, so its check is made at that moment and
    // not after the deletion has returned.
    RecordingQuest::Install(events,
                            [&]
                            {
                                // By the time the quest hears of it, the registry no longer has it.
                                EXPECT_EQ(registry->FindPhysical(L"doomed"), nullptr);
                            });
    doomed->Kill();
    registry->DeletePhysical(L"doomed");
    EXPECT_EQ(events, (RecordingQuest::Events{{0, L"doomed"}}));
}
