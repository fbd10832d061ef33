/*
 * Writes small ability and tree XML files, loads the trees with CAbilityTree::Load into an object
 * the test owns, and compares the fields afterwards. Load returns nothing to check here, so
 * success and failure both show through the tree's fields and the recorded diagnostics. Each
 * recorder is created before the load whose messages it has to catch.
 */
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Stats/CRPGCalc.h"
#include "game/Logic/Abilities/AbilityTestSupport.h"
#include "support/ConsoleTestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(CAbilityTreeTest, NodesRowsRequirementsAndSlotsAreReadInOrder)
{
    // The ability is written before the tree because node 0 is later compared with this very
    // pointer.
    CAbility* bolt = AbilityTest::Write("bolt", "self", "<trigger>ab</trigger>");
    ASSERT_NE(bolt, nullptr);
    ConsoleTest::WriteFile(
        "trees/fire.xml",
        "<root><name>Fire</name>"
        "<ability code=\"bolt\"><name>abilities/bolt.xml</name><req-level>2</req-level>"
        "<anim>7</anim><row>0</row><start-level>1</start-level><shared-trigger/></ability>"
        "<ability code=\"wall\"><name>abilities/missing.xml</name>"
        "<req ability=\"bolt\"/><req ability=\"nova\" level=\"3\"/><req ability=\"bolt\" level=\"4\"/>"
        "<anim>jump</anim><row>2</row><export><name>firewall</name></export></ability>"
        "<ability code=\"bolt\"><name>abilities/bolt.xml</name><row>-1</row></ability>"
        "<ability code=\"nova\"><req ability=\"bolt\"/></ability>"
        "</root>");
    RecordedDiagnostics diagnostics;
    CAbilityTree tree;
    CAbilityTree::Load("trees/fire.xml", &tree);
    // A requirement names only earlier nodes; the first of a duplicate code
    // answers.
    const std::string printed = diagnostics.Text();
    EXPECT_THAT(printed, testing::HasSubstr("WARNING: invalid req: \"nova\" at trees/fire.xml, abi "
                                            "abilities/missing.xml, omitting..\n"));
    // The first and last match being the same position means that exactly one requirement was
    // refused; the check above rules out no match at all.
    EXPECT_EQ(printed.find("invalid req"), printed.rfind("invalid req"));
    EXPECT_EQ(tree.mName, L"Fire");
    EXPECT_EQ(tree.mBackground, L"data/GUI/skills-bkg.jpg");
    // Rows count from 0 and the highest is 2, so there are 3; the row of -1 adds none.
    EXPECT_EQ(tree.mRowCount, 3);
    ASSERT_EQ(tree.mNodes.size(), 4u);

    const SAbilityTreeNode& first = tree.mNodes[0];
    EXPECT_EQ(first.code, "bolt");
    EXPECT_EQ(first.ability, bolt);
    EXPECT_EQ(first.requiredLevel, 2);
    // The file says 7 and the node holds 12, so the stored slot is not the raw number.
    EXPECT_EQ(first.animationSlot, 12);
    EXPECT_EQ(first.row, 0);
    EXPECT_EQ(first.startLevel, 1);
    EXPECT_TRUE(first.sharedTrigger);
    EXPECT_FALSE(first.exported);

    const SAbilityTreeNode& wall = tree.mNodes[1];
    EXPECT_EQ(wall.ability, nullptr);
    // Each pair is a node index and a level. An absent level becomes 1, and a repeated ability
    // keeps both entries, while the refused nova leaves no gap.
    EXPECT_EQ(wall.requirements, (std::vector<std::pair<int, int>>{{0, 1}, {0, 4}}));
    // The text "jump" is no number and ends as -1, the same value as having no anim element.
    EXPECT_EQ(wall.animationSlot, -1);
    EXPECT_TRUE(wall.exported);
    EXPECT_EQ(wall.exportName, "firewall");
    EXPECT_EQ(wall.startLevel, 0);
    EXPECT_FALSE(wall.sharedTrigger);

    EXPECT_EQ(tree.mNodes[2].animationSlot, -1);
    EXPECT_EQ(tree.mNodes[2].row, -1);
    // Nodes 0 and 2 share the code bolt, and the requirement resolves to 0.
    EXPECT_EQ(tree.mNodes[3].requirements, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(tree.mNodes[3].ability, nullptr);
}

TEST(CAbilityTreeTest, AnUnreadableOrEmptyTreeHasNoNodes)
{
    RecordedDiagnostics diagnostics;
    CAbilityTree missing;
    CAbilityTree::Load("trees/none.xml", &missing);
    // The tree is still usable after a failed load: no nodes, no rows and the default background.
    EXPECT_TRUE(missing.mNodes.empty());
    EXPECT_EQ(missing.mRowCount, 0);
    EXPECT_EQ(missing.mBackground, L"data/GUI/skills-bkg.jpg");

    ConsoleTest::WriteFile("trees/bare.xml", "<root><background>data/GUI/ice.jpg</background></root>");
    CAbilityTree bare;
    CAbilityTree::Load("trees/bare.xml", &bare);
    EXPECT_TRUE(bare.mNodes.empty());
    EXPECT_EQ(bare.mRowCount, 0);
    EXPECT_EQ(bare.mBackground, L"data/GUI/ice.jpg");
}
