/*
 * Checks how CDropManager loads a drop list and turns deaths into items. LoadItems reads a list
 * once, skips entries that are no items and sorts the rest by level; ClearItems has to come before
 * another list can be loaded. DropItem then picks a template, draws a chance against its drop rate
 * plus a growing bonus, and returns the new item or null. The manager and the random generator are
 * singletons shared by all tests, so the fixture clears the list on both sides and tests that
 * depend on draws seed the generator first.
 */
#include "Logic/CDropManager.h"

#include "CRand.h"
#include "Logic/CItem.h"
#include "Logic/CItemTemplate.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/SItemDesc.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Utils/Random.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using testing::HasSubstr;

namespace
{
class CDropManagerTest : public FixtureGameTest
{
protected:
    // Members are initialised before this body runs, so drops is already set although it is
    // declared further down.
    CDropManagerTest() { drops->ClearItems(); }
    ~CDropManagerTest() override
    {
        drops->ClearItems();
        CPhysicalManager::GetSingleton()->KillAll(true);
    }

    // An item template file of that level and drop rate.
    std::string Item(const std::string& name, int level, float dropRate)
    {
        // The name serves as both file name and item name, so two items of one name in a test
        // would overwrite each other. Returns the path for use in a drop list.
        return folder.Write(name + ".xml",
                            "<root type=\"item\"><name value=\"" + name + "\"/><level value=\"" +
                                std::to_string(level) + "\"/><droprate value=\"" + std::to_string(dropRate) +
                                "\"/><image filename=\"data/items/potion.png\"/><effect/></root>");
    }

    // Unlike Item, this takes the file name with its extension. Entries are written in the given
    // order, which lets tests tell file order from sorted order.
    std::string DropList(const std::string& name, const std::vector<std::string>& items)
    {
        std::string text = "<root type=\"droplist\">";
        for (const std::string& item : items)
            text += "<item filename=\"" + item + "\"/>";
        return folder.Write(name, text + "</root>");
    }

    CDropManager* drops = CDropManager::GetSingleton();
    TempFolder folder;
};
} // namespace

TEST_F(CDropManagerTest, ADropListLoadsOnceUntilItIsCleared)
{
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(drops->LoadItems("data/items/drops.xml"), CDropManager::Loaded);
    const std::string printed = diagnostics.Take();
    EXPECT_THAT(printed, HasSubstr("CDropManage loading items data from data/items/drops.xml ..."));
    EXPECT_THAT(printed, HasSubstr("Loading items data finished, loaded 1 items (skipped 0 items)\n"));
    ASSERT_EQ(drops->GetDropList().size(), 1u);
    EXPECT_EQ(drops->GetDropList()[0]->mItem.mName, L"Healing potion");

    // Another list while one is loaded is not read, and says so.
    const std::string other = DropList("other.xml", {Item("sword", 3, 0.1f)});
    // Called to throw away what was printed so far, so that the next check sees only the second
    // load.
    diagnostics.Take();
    EXPECT_EQ(drops->LoadItems(other), CDropManager::AlreadyLoaded);
    EXPECT_THAT(diagnostics.Text(),
                HasSubstr("warning: CDropManager::LoadItems - a drop list is already loaded, " + other +
                          " not read"));
    ASSERT_EQ(drops->GetDropList().size(), 1u);

    drops->ClearItems();
    EXPECT_EQ(drops->LoadItems(other), CDropManager::Loaded);
    ASSERT_EQ(drops->GetDropList().size(), 1u);
    EXPECT_EQ(drops->GetDropList()[0]->mItem.mName, L"sword");
}

TEST_F(CDropManagerTest, EntriesThatAreNoItemsAreSkippedAndTheRestSortedByLevel)
{
    const std::string wall = folder.Write("wall.xml", "<root type=\"wall\"/>");
    // Listed with levels 9, 1 and 2, with two unusable entries between them: a file of the wrong
    // type and one that doesn't exist.
    const std::string list = DropList("mixed.xml", {Item("crown", 9, 0.1f), wall, Item("apple", 1, 0.1f),
                                                    folder / "missing.xml", Item("bread", 2, 0.1f)});
    RecordedDiagnostics diagnostics;
    EXPECT_EQ(drops->LoadItems(list), CDropManager::Loaded);
    const std::string printed = diagnostics.Take();
    EXPECT_THAT(printed, HasSubstr("CDropManager::LoadItems - can't locate item file (" + wall + ")\n"));
    EXPECT_THAT(printed, HasSubstr("loaded 3 items (skipped 2 items)\n"));
    std::vector<std::wstring> names;
    for (const auto& item : drops->GetDropList())
        names.push_back(item->mItem.mName);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"apple", L"bread", L"crown"}));

    // A file of another kind is no drop list.
    drops->ClearItems();
    diagnostics.Take();
    EXPECT_EQ(drops->LoadItems(wall), CDropManager::Failed);
    EXPECT_THAT(diagnostics.Text(),
                HasSubstr("warning: CDropManager::LoadItems - " + wall + " is no drop list"));
    EXPECT_TRUE(drops->GetDropList().empty());
    // With no templates loaded a drop yields null.
    EXPECT_EQ(drops->DropItem(sf::Vector2f(1.0f, 1.0f)), nullptr);
}

// One template of drop rate 0.05: the chance of a drop grows by 0.002 with
// every death without one, and a drop starts it afresh.
TEST_F(CDropManagerTest, EveryMissRaisesTheChanceOfTheNextDrop)
{
    ASSERT_EQ(drops->LoadItems(DropList("one.xml", {Item("coin", 1, 0.05f)})), CDropManager::Loaded);
    const uint32_t seed = 1234;
    // Seeded after loading, so nothing the load might draw can shift the sequence.
    CRand::GetSingleton()->Seed(seed);
    // The same draws, made beforehand: each drop picks the template (one
    // draw), then draws its chance.
    std::vector<float> chances;
    for (int i = 0; i < 400; ++i)
    {
        // Stands for the pick of the template, which uses up a draw even with only one to choose
        // from. Leaving it out would pair the chances with the wrong drops.
        EngineRand();
        // Scales a draw to 0 to 1.1. With the rate at 0.05 and no bonus, a draw of 1489 gives
        // 0.04999 and drops, while 1490 gives 0.05002 and misses.
        chances.push_back(static_cast<float>(EngineRand()) / 32767.0f * 1.1f);
    }
    // Rewinds to the start of the same sequence. From here DropItem must be the only one to draw,
    // and exactly twice per call, or prediction and result drift apart.
    CRand::GetSingleton()->Seed(seed);

    float bonus = 0.0f;
    int dropped = 0;
    int longestRun = 0;
    int run = 0;
    for (float r : chances)
    {
        // Uses the bonus as it stood before this death; a miss raises it only for the next one.
        const bool expected = r < 0.05f + bonus;
        CItem* item = drops->DropItem(sf::Vector2f(2.0f, 3.0f));
        ASSERT_EQ(item != nullptr, expected);
        if (item)
        {
            EXPECT_EQ(item->mName, L"");
            EXPECT_EQ(item->mPosition, sf::Vector2f(2.0f, 3.0f));
            EXPECT_EQ(drops->GetDropBonus(), 0.0f);
            bonus = 0.0f;
            ++dropped;
            run = 0;
        }
        else
        {
            // Added up step by step as misses occur, then compared with a small tolerance for
            // rounding.
            bonus += CDropManager::kBonusPerMiss;
            EXPECT_FLOAT_EQ(drops->GetDropBonus(), bonus);
            longestRun = std::max(longestRun, ++run);
        }
    }
    // Makes sure the sequence held both outcomes often enough; without drops the reset would go
    // untested, without a long run the growth.
    EXPECT_GT(dropped, 5);
    // After 25 misses the chance stands at 0.1.
    EXPECT_GT(longestRun, 25);
}

TEST_F(CDropManagerTest, EligibleTemplatesAreChosenAlikeAndHighLevelsNever)
{
    // A rate of 2 is above the highest possible chance of 1.1, so a drop is certain and only the
    // choice of template varies. Level 10 is the last one eligible; 11 is out.
    ASSERT_EQ(drops->LoadItems(DropList("three.xml", {Item("a", 1, 2.0f), Item("b", 5, 2.0f),
                                                      Item("c", 10, 2.0f), Item("relic", 11, 2.0f)})),
              CDropManager::Loaded);
    CRand::GetSingleton()->Seed(77);
    std::map<std::wstring, int> counts;
    const int drops3000 = 3000;
    for (int i = 0; i < drops3000; ++i)
    {
        CItem* item = drops->DropItem(sf::Vector2f(0.0f, 0.0f));
        ASSERT_NE(item, nullptr);
        // Counted by the template's name, since the dropped item's own name is empty.
        ++counts[item->mItemDesc->mName];
        item->mDead = true;
    }
    // Looked up with count because indexing the map would insert the missing name.
    EXPECT_EQ(counts.count(L"relic"), 0u);
    for (const wchar_t* name : {L"a", L"b", L"c"})
    {
        // An even choice gives about 1000 of 3000 each. The spread is about 26, so a margin of 100
        // is wide, and the fixed seed makes the result repeatable.
        EXPECT_GT(counts[name], 900) << name;
        EXPECT_LT(counts[name], 1100) << name;
    }
}

// With nothing below level 11 the first template is the one tried.
TEST_F(CDropManagerTest, WithoutEligibleTemplatesTheFirstIsTried)
{
    ASSERT_EQ(drops->LoadItems(DropList("relics.xml", {Item("relic", 12, 2.0f), Item("idol", 11, 2.0f)})),
              CDropManager::Loaded);
    CItem* item = drops->DropItem(sf::Vector2f(0.0f, 0.0f));
    ASSERT_NE(item, nullptr);
    // The first after sorting, not the first in the file: idol has level 11 and relic 12.
    EXPECT_EQ(item->mItemDesc->mName, L"idol");
}

// A dropped item shows the item circle, which ends when the item goes.
TEST_F(CDropManagerTest, ADroppedItemShowsTheItemCircleUntilItGoes)
{
    ASSERT_EQ(drops->LoadItems(DropList("sure.xml", {Item("gem", 1, 2.0f)})), CDropManager::Loaded);
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    // The effects list is shared, so the test compares with its size before the drop and finds the
    // new circle at the end.
    const size_t before = effects->GetEffects().size();
    CItem* item = drops->DropItem(sf::Vector2f(2.0f, 3.0f));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(effects->GetEffects().size(), before + 1);
    const CGraphicalEffect& circle = *effects->GetEffects().back();
    EXPECT_EQ(circle.GetDesc().image, "data/effects/item-circle.png");
    EXPECT_EQ(circle.GetDesc().behaviour, "item-circle");
    EXPECT_EQ(circle.GetFollowed(), item);
    // Map units become pixels at 64 to one: (2, 3) gives (128, 192).
    EXPECT_EQ(circle.GetSprite()->mSprite.getPosition(), sf::Vector2f(128.0f, 192.0f));
    // The circle lets go of the item and its time is set to 0, but it stays in the list for now,
    // so the reference can still be read.
    CPhysicalManager::GetSingleton()->UnregisterPhysical(item);
    EXPECT_EQ(circle.GetFollowed(), nullptr);
    EXPECT_EQ(circle.mTimeLeft, 0.0f);
    // Ends the life of the circle as well, so the reference must not be used after this. Without
    // it the effect would stay in the singleton for later tests.
    effects->ClearEffects();
}
