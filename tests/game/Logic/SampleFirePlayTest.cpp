// The shipped fire abilities and key-sequence effects in play, on the
// engine's real frame step: a new game on a row of the shipped monsters (the
// player, a walker, the fire caster), keys as the input handler reads them.
#include "CGame.h"
#include "CGameOptions.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CPlayerTemplate.h"
#include "audio/CAudioManager.h"
#include "audio/CSoundPlayer.h"
#include "game/GUI/FrameSteps.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "resourcemanager/CResourceManager.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/ProblemLines.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Steps enough for any shipped cast and cooldown to be over.
constexpr int kCastSteps = 80;

class SampleFirePlayTest : public testing::Test
{
protected:
    SampleFirePlayTest()
    {
        FixtureData::InstallShippedGame();
        const std::string map = FixtureData::Install("maps/fire-line.xml");
        ConsoleTest::WriteFile("data/console/fire-line.console",
                               "exec pre-new-game\nnew-player 0\nload-map " + map +
                                   " entry\nexec post-new-game\n");
        CGameOptions::GetSingleton()->Load();
        ConsoleTest::StartConsole();
        CInputHandler::GetSingleton();
        steps = std::make_unique<FrameSteps>();
        CLogic::GetSingleton()->StartNewGame(L"fire-line", ECommandTrust::Full);
        player = CPlayerManager::GetSingleton()->GetPlayer(0);
        blocker = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"blocker"));
        caster = dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->FindPhysical(L"caster"));
        binds = System::Input::CBindManager::GetActualBindManager(0);
        // The walker only turns where it stands: nothing but a bolt can hurt
        // it, and it never reaches the player.
        ConsoleTest::Execute(L"set-ai-scheme blocker turning-only");
    }

    void SetUp() override
    {
        ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(blocker, nullptr);
        ASSERT_NE(caster, nullptr);
        ASSERT_NE(binds, nullptr);
    }

    // The first key of a new game lets the world run.
    void StartTheWorld() { steps->Press(binds->GetActionKey("AbiX-3")); }

    // Types a key sequence on player 0's sequence keys ("AbiX-0" for "a"...).
    void Type(const std::vector<int>& keys)
    {
        for (int key : keys)
        {
            const int code = binds->GetActionKey("AbiX-" + std::to_string(key));
            ASSERT_GE(code, 0);
            steps->Press(code);
            steps->Release(code);
            // The next key a few steps later, as a hand types "aa".
            steps->Run(4);
        }
    }

    std::unique_ptr<FrameSteps> steps;
    CPlayer* player = nullptr;
    CActor* blocker = nullptr;
    CActor* caster = nullptr;
    const System::Input::CBindManager* binds = nullptr;
};

// The key sequences of a trigger-effects table that do something, with
// their payloads.
void CollectSequences(const STriggerNode& node, std::vector<int>& keys,
                      std::vector<std::pair<std::vector<int>, const STriggerEffect*>>& found)
{
    const STriggerEffect& payload = node.payload;
    if (payload.sound || payload.effect || payload.holdingAnimation)
        found.emplace_back(keys, &payload);
    for (int key = 0; key < STriggerNode::kKeyCount; ++key)
        if (node.children[static_cast<size_t>(key)])
        {
            keys.push_back(key);
            CollectSequences(*node.children[static_cast<size_t>(key)], keys, found);
            keys.pop_back();
        }
}

bool IsPlaying(const System::Resource::CSound* sound)
{
    for (const Audio::CSoundPlayer::PlayingSound& playing :
         Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->GetPlaying())
        if (playing.resource.Get() == sound)
            return true;
    return false;
}
} // namespace

TEST_F(SampleFirePlayTest, EveryShippedKeySequenceFiresAndRunsOnlyKnownCommands)
{
    auto* heroes = dynamic_cast<CPlayerTemplate*>(
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/player/player0.xml"));
    ASSERT_NE(heroes, nullptr);
    ASSERT_NE(heroes->mTriggerEffects, nullptr);
    std::vector<int> keys;
    std::vector<std::pair<std::vector<int>, const STriggerEffect*>> sequences;
    CollectSequences(heroes->mTriggerEffects->mRoot, keys, sequences);
    ASSERT_FALSE(sequences.empty());
    ASSERT_TRUE(Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->IsDeviceAvailable());

    // Every ability of the trees known, so every sequence belongs to one.
    for (size_t tree = 0; tree < heroes->mAbilityTrees.size(); ++tree)
        for (const SAbilityTreeNode& node : heroes->mAbilityTrees[tree]->mNodes)
            ConsoleTest::Execute(L"force-buy-ability player0 " +
                                 StringToWString(heroes->mAbilityTreeCodes[tree]) + L" " +
                                 StringToWString(node.code));
    StartTheWorld();

    RecordedDiagnostics diagnostics;
    for (const auto& [sequence, payload] : sequences)
    {
        std::string letters;
        for (int key : sequence)
            letters += static_cast<char>('a' + key);
        SCOPED_TRACE(letters);
        const size_t mark = ConsoleTest::OutputMark();
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer()->StopAll();
        Type(sequence);
        // Each shipped sequence says it fired with its sound, as soon as the
        // player's controller has read the keys.
        ASSERT_NE(payload->sound, nullptr);
        const System::Resource::CSound* sound = payload->sound.Get();
        EXPECT_GE(steps->RunUntil([sound] { return IsPlaying(sound); }, 3), 0);
        if (letters == "ab")
        {
            EXPECT_NE(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)).find(L"casting at"),
                      std::wstring::npos);
        }
        steps->Run(kCastSteps);
    }
    for (const std::string& line : ProblemLines(diagnostics.Text()))
    {
        EXPECT_EQ(line.find("Unrecognized command"), std::string::npos) << line;
        EXPECT_EQ(line.find("not allowed here"), std::string::npos) << line;
    }
}

TEST_F(SampleFirePlayTest, TheFireCastersBoltHurtsThePlayerAndPassesTheOtherMonsters)
{
    const float playerHp = player->mStats.mHP;
    const float blockerHp = blocker->mStats.mHP;
    const float casterHp = caster->mStats.mHP;
    StartTheWorld();
    // The caster fires along the row, through the walker, at the player.
    EXPECT_GE(steps->RunUntil([&] { return player->mStats.mHP < playerHp; }, 400), 0);
    steps->Run(kCastSteps);
    EXPECT_EQ(blocker->mStats.mHP, blockerHp);
    EXPECT_EQ(caster->mStats.mHP, casterHp);
}

TEST_F(SampleFirePlayTest, BuyingSparkRaisesTheFireBoltsDamage)
{
    // Without the caster's bolts knocking the player aside, only the middle
    // bolt of the player's fan meets the walker straight ahead.
    ConsoleTest::Execute(L"kill-actor caster");
    StartTheWorld();
    // One firebolt at the walker ahead; what it took off.
    auto boltDamage = [&]
    {
        const float before = blocker->mStats.mHP;
        Type({0, 1});
        steps->RunUntil([&] { return blocker->mStats.mHP < before; }, kCastSteps);
        steps->Run(kCastSteps);
        return before - blocker->mStats.mHP;
    };
    const float withoutSpark = boltDamage();
    EXPECT_GT(withoutSpark, 0.0f);
    ConsoleTest::Execute(L"force-buy-ability player0 fire spark");
    const float withSpark = boltDamage();
    EXPECT_GT(withSpark, withoutSpark);
}
