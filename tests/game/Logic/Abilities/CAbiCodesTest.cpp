/*
 * Checks how a player's exported abilities are found by a pair of codes, the tree's and the
 * node's, and answered as levels. Each tree node marked exported gets an entry with the ability's
 * index in the player's own list, refreshed after a new ability is learnt. An effect's context
 * carries the table, so that a formula can read an export's name as a number. The last test covers
 * a context that outlives the player who owns the table.
 */
#include "Logic/Abilities/CAbiCodes.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CPlayer.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CExprParser.h"
#include "Logic/Effects/SEffectValue.h"
#include "Logic/Stats/CRPGCalc.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
SAbilityTreeNode Exported(const std::string& code, CAbility* ability, const std::string& exportName)
{
    SAbilityTreeNode node;
    node.code = code;
    node.ability = ability;
    node.exported = true;
    node.exportName = exportName;
    return node;
}
} // namespace

TEST(CAbiCodesTest, CodesHashByPositionWithinEachCode)
{
    // Both values come out when each character is shifted left by its place in its own code and
    // all are XORed: 0x61 ^ (0x62 << 1) ^ 0x63 = 0xC6, and 0x61 ^ 0x62 ^ (0x63 << 1) = 0xC5. The
    // same letters split elsewhere thus hash differently.
    EXPECT_EQ(CAbiCodes::Hash("ab", "c"), 0xC6);
    EXPECT_EQ(CAbiCodes::Hash("a", "bc"), 0xC5);
    EXPECT_EQ(CAbiCodes::Hash("", ""), 0);
    // Weak: equal codes cancel out.
    EXPECT_EQ(CAbiCodes::Hash("x", "x"), 0);
    EXPECT_EQ(CAbiCodes::Hash("y", "y"), 0);
}

TEST(CAbiCodesTest, APlayersTableAnswersTheLevelsOfItsExportedAbilities)
{
    CAbility* x = AbilityTest::Write("x", "export", "");
    CAbility* y = AbilityTest::Write("y", "export", "");
    CAbility* later = AbilityTest::Write("later", "export", "");
    CAbility* hidden = AbilityTest::Write("hidden", "self", "");
    ASSERT_TRUE(x && y && later && hidden);

    CAbilityTree first;
    first.mNodes.push_back(Exported("x", x, "ex"));
    SAbilityTreeNode notExported = Exported("h", hidden, "");
    notExported.exported = false;
    first.mNodes.push_back(notExported);
    CAbilityTree second;
    second.mNodes.push_back(Exported("y", y, "why"));
    second.mNodes.push_back(Exported("l", later, "later"));

    CPlayer player(L"player0");
    player.mAbilityPerformer.SetAbilityLists(&player.mAbilities, &player.mAbilityAnimationSlots);
    // Learnt in the order hidden, y, x, so that an ability's index in the player's list differs
    // from its entry's place in the table.
    SAbilityRecord record;
    record.ability = hidden;
    player.mAbilityPerformer.AddAbility(record, 2);
    record.ability = y;
    record.level = 3;
    player.mAbilityPerformer.AddAbility(record, 2);
    record.ability = x;
    record.level = 2;
    player.mAbilityPerformer.AddAbility(record, 2);

    player.SetAbilityTrees({"x", "y"}, {&first, &second});
    CAbiCodes& codes = *player.GetAbilityCodes();
    EXPECT_TRUE(codes.mBuilt);
    ASSERT_EQ(codes.mEntries.size(), 3u);
    // A rebuild replaces the table.
    codes.Build();
    ASSERT_EQ(codes.mEntries.size(), 3u);
    // Entries follow the trees, not the order of learning: x is at index 2 of the player's list, y
    // at 1, and the unlearnt one has -1. The node that is not exported has no entry.
    EXPECT_EQ(codes.mEntries[0].exportName, "ex");
    EXPECT_EQ(codes.mEntries[0].index, 2);
    EXPECT_EQ(codes.mEntries[1].index, 1);
    EXPECT_EQ(codes.mEntries[2].index, -1);
    // (x, x) and (y, y) hash alike and still answer their own levels.
    EXPECT_EQ(codes.GetLevel("x", "x"), 2);
    EXPECT_EQ(codes.GetLevel("y", "y"), 3);
    // Zero answers three cases alike: exported but not learnt, learnt but not exported, and a pair
    // that no tree has.
    EXPECT_EQ(codes.GetLevel("y", "l"), 0);
    EXPECT_EQ(codes.GetLevel("x", "h"), 0);
    EXPECT_EQ(codes.GetLevel("z", "q"), 0);
    EXPECT_EQ(codes.Find("q", "q"), nullptr);

    // Learnt, and the table refreshed: the level answers.
    const int version = codes.mVersion;
    record.ability = later;
    record.level = 4;
    player.mAbilityPerformer.AddAbility(record, 2);
    codes.ResolveIndices();
    EXPECT_EQ(codes.mVersion, version + 1);
    EXPECT_EQ(codes.GetLevel("y", "l"), 4);

    RefCntPtr<CExecutionContext> context = codes.MakeLevelContext("y", "y", &player);
    EXPECT_EQ(context->mAspects.Get(aLevel), 3.0f);
    EXPECT_EQ(context->GetAbilityCodes(), &codes);
    EXPECT_EQ(context->mCaster.Get(), &player);
    EXPECT_EQ(codes.MakeLevelContext("n", "o", &player)->mAspects.Get(aLevel), 0.0f);

    // The performer's contexts carry the table.
    EXPECT_EQ(player.mAbilityPerformer.GetContext(0)->GetAbilityCodes(), &codes);
}

TEST(CAbiCodesTest, ATableOfNoExportsAnswersZeroAndRefreshesOnlyOnceBuilt)
{
    CAbiCodes codes;
    // A refresh before the first build changes nothing, not even the version; the build then
    // counts as version 1.
    codes.ResolveIndices();
    EXPECT_EQ(codes.mVersion, 0);
    codes.Build();
    EXPECT_TRUE(codes.mBuilt);
    EXPECT_TRUE(codes.mEntries.empty());
    EXPECT_EQ(codes.mVersion, 1);
    EXPECT_EQ(codes.GetLevel("fire", "spark"), 0);
}

TEST(CAbiCodesTest, ACastOutlivingItsPlayerReadsNoExports)
{
    // A bolt still in flight when its caster dies lands with the cast's
    // context; the dead player's table must not be read.
    auto player = std::make_unique<CPlayer>(L"player0");
    // Filled by hand with the value 2 under the export name, so the formula gives 2 * 10 + 1 = 21
    // while the player lives.
    player->mAbilityCodes.mEntries.push_back(SAbiCode{0, nullptr, "fire", "bolt", 0, 2.0, "bolt"});
    const int level = 1;
    RefCntPtr<CExecutionContext> context =
        CExecutionContext::Create(player.get(), player.get(), &player->mAbilityCodes, &level);
    SEffectValue value;
    value.calc = std::make_unique<CExprParser>();
    value.calc->Compile("bolt*10+lvl");
    EXPECT_EQ(context->GetAbilityCodes(), &player->mAbilityCodes);
    EXPECT_FLOAT_EQ(value.Evaluate(context), 21.0f);

    player.reset();
    RecordedDiagnostics diagnostics;
    // The table was a member of the player and went with it. The export now counts as 0, which
    // leaves the level alone: 0 * 10 + 1 = 1.
    EXPECT_EQ(context->GetAbilityCodes(), nullptr);
    EXPECT_FLOAT_EQ(value.Evaluate(context), 1.0f);
    EXPECT_EQ(context->mCaster.Get(), nullptr);

    // A table of no player (a tool's or a test's own) is read as given.
    CAbiCodes loose;
    EXPECT_EQ(CExecutionContext::Create(nullptr, nullptr, &loose, &level)->GetAbilityCodes(), &loose);
}
