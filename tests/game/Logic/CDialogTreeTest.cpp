/*
 * Checks how CDialogTree merges dialogue files into one table of nodes indexed by id. Restart
 * rebuilds the table from mFiles in order, shifting the ids of a file, and the links between its
 * nodes, by the table's size before that file; the start node gathers the entry points of all of
 * them. LoadFromXml reads a single file, and SetNode and Clear edit the table directly. The tests
 * look at the table through GetNode, which tells an unused id (an empty node) from one outside the
 * table (null).
 */
#include "Logic/CDialogTree.h"

#include "CLocalizator.h"
#include "Utils/StringUtils.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
std::string Fixture(const std::string& name)
{
    return FixtureData::Install("dialogs/" + name);
}

struct SOffsetCase
{
    // Becomes the test's name, so it must be unique and made of letters and digits only.
    const char* name;
    std::vector<std::string> files;
    size_t nodes;
    // Children of the merged start node, in file order, with the shift already applied.
    std::vector<int32_t> startChildren;
    // Id of a node and its children, after the shift.
    int32_t probe;
    std::vector<int32_t> probeChildren;
    std::wstring probeString;
};

const SOffsetCase kOffsetCases[] = {
    {"TheSecondFileLandsPastTheFirst", {"three.xml", "three.xml"}, 6, {0, 3}, 3, {4, 5}, L"Hello"},
    {"IdsNoNodeNamedStayEmpty", {"sparse.xml", "three.xml"}, 8, {4, 5}, 4, {0}, L"Four"},
    {"TheNextFileStartsPastTheHighestId", {"sparse.xml", "three.xml"}, 8, {4, 5}, 6, {7}, L"Why"},
    {"AFileOfAnotherTypeKeepsTheOffset",
     {"three.xml", "not-dialog.xml", "three.xml"},
     6,
     {0, 3},
     4,
     {5},
     L"Why"},
};

class CDialogTreeOffsetTest : public testing::TestWithParam<SOffsetCase>
{
};
} // namespace

TEST_P(CDialogTreeOffsetTest, EachFileIsShiftedPastTheNodesBeforeIt)
{
    const SOffsetCase& offsets = GetParam();
    CDialogTree tree;
    for (const std::string& file : offsets.files)
        tree.mFiles.push_back(Fixture(file));
    // The result counts the listed files, even the one of another type, which adds no nodes: three
    // files there, but 6 nodes.
    EXPECT_EQ(tree.Restart(), offsets.files.size());
    EXPECT_EQ(tree.GetNodes().size(), offsets.nodes);
    EXPECT_EQ(tree.GetStartNode().type, "start");
    EXPECT_EQ(tree.GetStartNode().children, offsets.startChildren);
    const SDialogNode* probe = tree.GetNode(offsets.probe);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->children, offsets.probeChildren);
    EXPECT_EQ(probe->string, offsets.probeString);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, CDialogTreeOffsetTest, testing::ValuesIn(kOffsetCases),
                         [](const testing::TestParamInfo<SOffsetCase>& info) { return info.param.name; });

TEST(CDialogTree, SparseIdsLeaveEmptyNodesBetween)
{
    CDialogTree tree;
    ASSERT_TRUE(tree.LoadFromXml(Fixture("sparse.xml")));
    ASSERT_EQ(tree.GetNodes().size(), 5u);
    // Ids 1 to 3 lie below the highest id, 4, so they exist as blank nodes and GetNode returns
    // them, not null.
    for (int32_t id = 1; id <= 3; ++id)
    {
        EXPECT_EQ(tree.GetNode(id)->type, "") << id;
        EXPECT_TRUE(tree.GetNode(id)->children.empty()) << id;
    }
    EXPECT_EQ(tree.GetNode(5), nullptr);
    EXPECT_EQ(tree.GetNode(-1), nullptr);
}

TEST(CDialogTree, RestartDropsTheNodesOfARemovedFile)
{
    CDialogTree tree;
    tree.mFiles = {Fixture("sparse.xml"), Fixture("three.xml")};
    tree.Restart();
    ASSERT_EQ(tree.GetNodes().size(), 8u);
    tree.mFiles.erase(tree.mFiles.begin());
    // The table is built anew, not added to: three.xml is now first, so its shift drops from 5 to
    // 0 and "Hello" is node 0 again.
    EXPECT_EQ(tree.Restart(), 1u);
    EXPECT_EQ(tree.GetNodes().size(), 3u);
    EXPECT_EQ(tree.GetStartNode().children, (std::vector<int32_t>{0}));
    EXPECT_EQ(tree.GetNode(0)->string, L"Hello");
}

TEST(CDialogTree, EveryFieldIsRead)
{
    CLocalizator::GetSingleton()->LoadLocale(Fixture("locale.xml"));
    CDialogTree tree;
    ASSERT_TRUE(tree.LoadFromXml(Fixture("fields.xml")));
    const SDialogNode* node = tree.GetNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->type, "npc");
    EXPECT_EQ(node->uniqueId, L"hello-1");
    EXPECT_EQ(node->requiredFlag, L"met");
    EXPECT_EQ(node->forbiddenFlag, L"angry");
    EXPECT_EQ(node->itemId, L"key");
    EXPECT_EQ(node->itemName, L"Old key");
    EXPECT_EQ(node->string, L"Well met.");
    // Every field is optional.
    const SDialogNode* bare = tree.GetNode(1);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->type, "");
    EXPECT_EQ(bare->uniqueId, L"");
    EXPECT_EQ(bare->string, L"");
}

// What the player reads is UTF-8; the ids and flags beside it keep the
// file's bytes, as the quests that raise and test them do.
TEST(CDialogTree, AShownLineIsReadAsUtf8AndItsIdsKeepTheirBytes)
{
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded. A hex escape swallows all hex digits after it, so the character
    // following one in these literals must not be 0-9 or a-f.
    std::ofstream("utf8.xml") << "<root type=\"dialog\"><startNode>0</startNode><node><id>0</id>"
                                 "<type>npc</type><uniqueId>gr\xC3\xBC\xC3\x9F</uniqueId>"
                                 "<itemName>Schl\xC3\xBCssel</itemName>"
                                 "<string>Gr\xC3\xBC\xC3\x9F Gott!</string></node></root>";
    CDialogTree tree;
    ASSERT_TRUE(tree.LoadFromXml("utf8.xml"));
    const SDialogNode* node = tree.GetNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->string, L"Gr\u00FC\u00DF Gott!");
    EXPECT_EQ(node->itemName, L"Schl\u00FCssel");
    EXPECT_EQ(node->uniqueId, StringToWString("gr\xC3\xBC\xC3\x9F"));
}

// A node without an id used to replace node 0, and ids naming no node of
// the file pointed into another file's nodes or past the table: they are
// left out with a warning naming the file.
TEST(CDialogTree, BadIdsAreLeftOutWithAWarning)
{
    CDialogTree tree;
    // three.xml comes first so that the faulty file has a shift of 3: a bad id that slipped
    // through would land on or beside nodes that are not its own.
    tree.mFiles = {Fixture("three.xml"), Fixture("bad-ids.xml")};
    RecordedDiagnostics diagnostics;
    tree.Restart();
    const std::string text = diagnostics.Text();
    for (const char* expected :
         {"<startNode> \"9\" names no node", "<startNode> \"-1\" names no node",
          "<child> \"7\" names no node", "the id \"\"", "the id \"-4\"", "the id \"100001\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Counting the lines shows that there are no warnings beyond the six expected: two for start
    // nodes, one for a child and three for ids. A find at position 0 that returns 0 is a prefix
    // test.
    size_t warnings = 0;
    for (const std::string& line : diagnostics.Lines())
        if (line.rfind("warning", 0) == 0)
        {
            ++warnings;
            EXPECT_EQ(line.rfind("warning: dialogue tests/data/dialogs/bad-ids.xml: ", 0), 0u) << line;
        }
    EXPECT_EQ(warnings, 6u) << text;
    // Three nodes from the first file and two good ones from the second, at 3 and 4. The bad links
    // are dropped one by one; the node and its valid child remain.
    EXPECT_EQ(tree.GetNodes().size(), 5u);
    EXPECT_EQ(tree.GetStartNode().children, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(tree.GetNode(3)->string, L"Zero");
    EXPECT_EQ(tree.GetNode(3)->children, (std::vector<int32_t>{4}));
    EXPECT_EQ(tree.GetNode(0)->string, L"Hello");
}

TEST(CDialogTree, SetNodeGrowsTheTable)
{
    CDialogTree tree;
    SDialogNode node;
    node.type = "player";
    // Index 3 in an empty table needs 4 places. Setting it again replaces the node.
    tree.SetNode(3, node);
    EXPECT_EQ(tree.GetNodes().size(), 4u);
    EXPECT_EQ(tree.GetNode(3)->type, "player");
    node.type = "npc";
    tree.SetNode(3, node);
    EXPECT_EQ(tree.GetNode(3)->type, "npc");
    tree.Clear();
    EXPECT_TRUE(tree.GetNodes().empty());
}
