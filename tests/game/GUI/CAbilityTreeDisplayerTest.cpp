/*
 * Checks the ability tree widget from the player's data to what is on screen: where its nodes
 * stand, what the hovered node says, what a click buys and how a trigger is written as keys. The
 * fixture tests write abilities, give player 0 a tree that names them, and then create the widget,
 * which is laid out once. After a change to the player, the mouse flags or the tree, another
 * Layout has to run before the displayed result is read. Nodes are addressed by their index in
 * GetNodes, which follows the order of the Node calls in the tree's body.
 */
#include "GUI/CAbilityTreeDisplayer.h"

#include "CLocalizator.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/SetWidgetRect.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "game/GUI/ScreensTestSupport.h"
#include "resourcemanager/CResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GUI;

namespace
{
class CAbilityTreeDisplayerTest : public ScreensTest
{
protected:
    CAbilityTreeDisplayerTest()
    {
        // The file has to exist before LoadLocale reads it. The tests below expect these short
        // values on screen; REQ_LEVEL ends in a space, so a required level of 3 reads "level 3".
        ConsoleTest::WriteFile("locale/screens.xml",
                               "<root type=\"locale\" name=\"English\" code=\"en\">"
                               "<entry key=\"CLICK_TO_BUY\" value=\"buy\"/>"
                               "<entry key=\"NOT_ENOUGH_SP\" value=\"no points\"/>"
                               "<entry key=\"REQ_LEVEL\" value=\"level \"/>"
                               "<entry key=\"MAX_LEVEL_REACHED\" value=\"max\"/>"
                               "<entry key=\"TOO_LOW_PREQ_LEVEL\" value=\"first:\"/>"
                               "<entry key=\"ABILITY_NOT_FOR_SALE\" value=\"not for sale\"/>"
                               "<entry key=\"KEY_SEQUENCE\" value=\"Keys:\"/>"
                               "<entry key=\"DRAG_TO_USE\" value=\"drag\"/>"
                               "<entry key=\"ABI_PASSIVE\" value=\"passive\"/>"
                               "</root>");
        CLocalizator::GetSingleton()->LoadLocale("locale/screens.xml");
        player = Player(0);
        // The tests count on this start: level 1 is below the required levels 3 and 5 used further
        // down.
        player->mStats.SetBaseAspect(aLevel, 1.0f);
    }

    // A melee ability with its icons, named after the file.
    CAbility* Ability(const std::string& name, const std::string& abilityClass = "melee",
                      const std::string& extra = "")
    {
        // The two icons differ in name and colour, so a test can tell from the image which one a
        // node shows.
        const std::string icon = Image(name, sf::Color(200, 0, 0));
        const std::string off = Image(name + "-off", sf::Color(60, 60, 60));
        return AbilityTest::Write(name, abilityClass,
                                  "<name>" + name + "</name><trigger>ab</trigger><icon>" + icon +
                                      "</icon><unavailable-icon>" + off + "</unavailable-icon>" + extra);
    }

    // A tree widget of player 0 on the root, 800 x 600 pixels.
    CAbilityTreeDisplayer* Displayer(const std::string& code)
    {
        CAbilityTreeDisplayer* tree = mRoot->CreateAbilityTreeDisplayer(code + "-widget", 0, code);
        SetWidgetRect(tree, 1, 0, 0, 800, 600, false);
        // Builds the nodes, so callers can read GetNodes at once. A rebuild needs a further
        // Layout.
        Layout();
        return tree;
    }

    // The middle of a node's frame in percent of the tree. FrameRect gives fractions: a frame
    // 0.075 wide at left 0.4625 has its middle at 0.5, returned as 50.
    static sf::Vector2f Centre(const CAbilityTreeDisplayer& tree, size_t record)
    {
        const sf::FloatRect frame = tree.FrameRect(*tree.GetNodes()[record]);
        return sf::Vector2f((frame.left + frame.width / 2.0f) * 100.0f,
                            (frame.top + frame.height / 2.0f) * 100.0f);
    }

    CPlayer* player = nullptr;
};
} // namespace

TEST_F(CAbilityTreeDisplayerTest, NodesStandInRowsByTheTreesRowCount)
{
    Ability("a");
    struct Case
    {
        const char* name;
        std::vector<int> rows;
        // Whether a second layout with mRebuild set comes before the check. The first build spaces
        // five rows even for a tree of three, while a rebuild goes by the tree's own rows.
        bool rebuild;
        std::vector<sf::Vector2f> centres;
    };
    const float ninth = 100.0f / 9.0f;
    // A row's centre lies 100 * (row + 1) / (rows + 1) percent down, and the nodes sharing a row
    // are spread across it by the same rule. A highest row of 7 makes eight rows, so row 0 is at
    // 100 / 9, and nodes 4, 5 and 7 share row 4 at 500 / 9, with x at 25, 50 and 75. Row -1 counts
    // as row 0; if no node has a row, all stand at half height.
    const Case cases[] = {
        {"first build: five rows", {0, 1, 2}, false, {{50, 100.0f / 6}, {50, 200.0f / 6}, {50, 50}}},
        {"rebuilt to three rows", {0, 1, 2}, true, {{50, 25}, {50, 50}, {50, 75}}},
        {"eight rows, 4 to 7 in row 4",
         {0, 4, 5, 7},
         true,
         {{50, ninth}, {25, 5 * ninth}, {50, 5 * ninth}, {75, 5 * ninth}}},
        {"rows -1 and 0 together, 9 in row 4",
         {-1, 0, 9},
         true,
         {{100.0f / 3, 100.0f / 11}, {200.0f / 3, 100.0f / 11}, {50, 500.0f / 11}}},
        {"no rows at all", {-1, -1, -1}, true, {{25, 50}, {50, 50}, {75, 50}}},
    };
    int serial = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string body;
        for (size_t i = 0; i < c.rows.size(); ++i)
            body += Node("n" + std::to_string(i), "abilities/a.xml", c.rows[i]);
        // A new code for each case, so that neither the tree nor the widget's name repeats one
        // from an earlier case.
        const std::string code = "tree" + std::to_string(serial++);
        GiveTrees(player, {code}, {Tree(code, body)});
        CAbilityTreeDisplayer* tree = Displayer(code);
        if (c.rebuild)
        {
            tree->mRebuild = true;
            Layout();
        }
        // This must stop the test on a mismatch, because the loop below indexes the nodes by the
        // expected count.
        ASSERT_EQ(tree->GetNodes().size(), c.centres.size());
        for (size_t i = 0; i < c.centres.size(); ++i)
        {
            EXPECT_NEAR(Centre(*tree, i).x, c.centres[i].x, 1e-3f) << i;
            EXPECT_NEAR(Centre(*tree, i).y, c.centres[i].y, 1e-3f) << i;
        }
        // Square frames: 7.5 % of the width, as many pixels high.
        const sf::FloatRect frame = tree->FrameRect(*tree->GetNodes()[0]);
        // Here 7.5 % of 800 is 60 pixels, which makes the height 60 / 600 = 0.1 of the tree.
        EXPECT_NEAR(frame.width * 800.0f, frame.height * 600.0f, 1e-3f);
        tree->Destroy();
    }
    // The index is held to the last row there is and to 4 at most: row 7 becomes 2 with three rows
    // and 4 with eight. With no rows it is 0, not -1.
    EXPECT_EQ(CAbilityTreeDisplayer::RowIndex(7, 0), 0);
    EXPECT_EQ(CAbilityTreeDisplayer::RowIndex(7, 3), 2);
    EXPECT_EQ(CAbilityTreeDisplayer::RowIndex(7, 8), 4);
}

TEST_F(CAbilityTreeDisplayerTest, TheHoveredNodeSaysWhetherAndWhyItCanBeBought)
{
    Ability("root");
    Ability("plain");
    Ability("deep");
    Ability("capped", "melee", "<max-level value=\"1\"/>");
    Ability("relic", "melee", "<no-buy/>");
    GiveTrees(
        player, {"fire"},
        {Tree("fire", Node("root", "abilities/root.xml", 0) + Node("plain", "abilities/plain.xml", 0) +
                          Node("deep", "abilities/deep.xml", 1, "<req-level>3</req-level>") +
                          Node("needy", "abilities/plain.xml", 1, "<req ability=\"root\" level=\"2\"/>") +
                          Node("capped", "abilities/capped.xml", 1, "<start-level>1</start-level>") +
                          Node("relic", "abilities/relic.xml", 2))});
    // The cases below refer to the nodes by number: root 0, plain 1, deep 2, needy 3, capped 4,
    // relic 5.
    CAbilityTreeDisplayer* tree = Displayer("fire");
    struct Case
    {
        const char* name;
        size_t record;
        int skillPoints;
        int level;
        std::wstring text;
        sf::Color colour;
    };
    // Each refusal has a single cause. Apart from the case without points there is a skill point
    // to spend, so a missing point cannot hide the reason under test. Node 3 uses the same ability
    // as node 1, which can be bought, so only the required level 2 of root stops it. Node 4 starts
    // at level 1, which is already its maximum.
    const Case cases[] = {
        {"can buy", 1, 1, 1, L"buy", sf::Color::Green},
        {"no skill points", 1, 0, 1, L"no points", sf::Color::Red},
        {"player level too low", 2, 1, 1, L"level 3", sf::Color::Red},
        {"highest level", 4, 1, 1, L"max", sf::Color::Red},
        {"requirements missing", 3, 1, 1, L"first: (root [2])", sf::Color::Red},
        {"not for sale", 5, 1, 1, L"not for sale", sf::Color::Red},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        player->mSkillPoints = c.skillPoints;
        player->mStats.SetBaseAspect(aLevel, static_cast<float>(c.level));
        // The flags are set by hand, without mouse events, so the node of the previous case has to
        // be cleared or two nodes would be marked as hovered.
        for (const auto& record : tree->GetNodes())
            record->button->mMouseOver = false;
        const auto& record = *tree->GetNodes()[c.record];
        record.button->mMouseOver = true;
        Layout();
        EXPECT_EQ(record.info->mText, c.text);
        EXPECT_EQ(record.info->mLabel->mText.getFillColor(), c.colour);
        EXPECT_TRUE(tree->mHoverBorder->mVisible);
        // The border is twice as wide as a node's frame: 0.15 of the tree against 0.075.
        EXPECT_NEAR(tree->mHoverBorder->mRelSize.x, 0.15f, 1e-6f);
    }
}

TEST_F(CAbilityTreeDisplayerTest, AClickBuysALevelAndTheTreeShowsWhatIsLearnt)
{
    // Kept for comparing pointers: the player has to learn this very object, and its icon has to
    // appear on the node.
    CAbility* strike = Ability("strike");
    Ability("guard", "passive");
    const CAbility* laterAbility = Ability("later");
    GiveTrees(
        player, {"fire"},
        {Tree("fire", Node("strike", "abilities/strike.xml", 0) + Node("guard", "abilities/guard.xml", 0) +
                          Node("later", "abilities/later.xml", 1, "<req-level>5</req-level>") +
                          Node("lost", "abilities/missing.xml", 1))});
    CAbilityTreeDisplayer* tree = Displayer("fire");
    // The node whose ability did not load is left out.
    ASSERT_EQ(tree->GetNodes().size(), 3u);
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    const auto& later = *tree->GetNodes()[2];
    // The player is level 1 and this node asks for 5, so it shows the unavailable icon and cannot
    // be dragged.
    EXPECT_EQ(later.button->mUpSprite->GetImage(), resources->GetImage(laterAbility->mUnavailableIcon));
    EXPECT_FALSE(later.button->mDraggable);

    // No skill points: a click changes nothing.
    player->mSkillPoints = 0;
    tree->OnNodeClicked(0);
    EXPECT_FALSE(tree->mRebuild);

    player->mSkillPoints = 2;
    // The middle of the button in screen pixels, as the root takes it. Sending the press and
    // release through the root also checks that the button passes its click on to the tree. The
    // purchase takes one of the two points.
    const sf::Vector2f centre = tree->GetNodes()[0]->button->mPos + tree->GetNodes()[0]->button->mSize / 2.0f;
    mRoot->DispatchMouseEvent(centre.x, centre.y, EVENT_LEFT_PRESSED);
    mRoot->DispatchMouseEvent(centre.x, centre.y, EVENT_LEFT_RELEASED);
    EXPECT_EQ(player->mSkillPoints, 1);
    ASSERT_EQ(player->mAbilities.size(), 1u);
    EXPECT_EQ(player->mAbilities[0].ability, strike);
    // A purchase only marks the tree. The nodes are not rebuilt yet, so index 1 below is still
    // guard, and the one Layout after it shows both purchases.
    EXPECT_TRUE(tree->mRebuild);
    tree->OnNodeClicked(1);
    Layout();

    // Fetched again after the rebuild instead of using a reference taken before it.
    const auto& learnt = *tree->GetNodes()[0];
    EXPECT_TRUE(learnt.levelText->mVisible);
    EXPECT_EQ(learnt.levelText->mText, L"[1]");
    EXPECT_EQ(learnt.button->mUpSprite->GetImage(), resources->GetImage(strike->mIcon));
    // A learnt melee node can be dragged, a learnt passive one cannot.
    EXPECT_TRUE(learnt.button->mDraggable);
    EXPECT_EQ(tree->GetNodes()[1]->learntLevel, 1);
    EXPECT_FALSE(tree->GetNodes()[1]->button->mDraggable);
    EXPECT_FALSE(tree->GetNodes()[2]->levelText->mVisible);
}

TEST(CAbilityTreeDisplayerKeys, TheTriggerReadsAsTheKeysOfItsLetters)
{
    System::Input::CBindManager binds(L"keys", 0);
    binds.SetBinding("Abi-0", Key::Q, System::Input::CBindManager::LEAVE_LOCK);
    binds.SetBinding("Abi-1", Key::W, System::Input::CBindManager::LEAVE_LOCK);
    binds.SetBinding("Abi-2", Key::E, System::Input::CBindManager::LEAVE_LOCK);
    struct Case
    {
        const char* trigger;
        bool withKeys;
        std::wstring text;
    };
    // A letter is looked up by its place in the alphabet: a is Abi-0, b is Abi-1, c is Abi-2. So
    // "abca" gives Q,W,E,Q, with the repeated letter written again. A letter without a binding
    // stands for itself, as x does in "ax", and so do all letters when no bind manager is passed.
    const Case cases[] = {
        {"abca", true, L" (Q,W,E,Q)"}, {"d", true, L" (d)"}, {"ax", true, L" (Q,x)"},
        {"ab", false, L" (a,b)"},      {"", true, L" ()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAbilityTreeDisplayer::KeyText(c.trigger, c.withKeys ? &binds : nullptr), c.text)
            << c.trigger;
    // Bound only after the loop, whose case "d" needs the letter unbound. The fourth letter is
    // found under the prefix AbiX, unlike the first three.
    binds.SetBinding("AbiX-3", Key::R, System::Input::CBindManager::LEAVE_LOCK);
    EXPECT_EQ(CAbilityTreeDisplayer::KeyText("d", &binds), L" (R)");
}
