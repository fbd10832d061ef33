/*
 * Tests of the conversation player against a live GUI, a blank map and real NPCs. A test makes an
 * NPC with a dialogue file, starts the conversation on it and moves it on with frame steps and key
 * presses. Progress is read back through the fixture's helpers: the statement text, the offered
 * answers with their colours, and the quest events recorded meanwhile. A key press takes effect at
 * once, but going on to the next nodes needs a frame step, so the tests alternate the two.
 */
#include "GUI/CDialogDisplayer.h"

#include "CGame.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/PlayerHud.h"
#include "Logic/CEquipment.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMapManager.h"
#include "Rendering/CHudStaticText.h"
#include "game/GUI/FrameSteps.h"
#include "input/Keys.h"
#include "support/ConsoleTestSupport.h"
#include "support/GuiTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/RecordingQuest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using GUI::CDialogDisplayer;
using Quests::CQuestEvent;

namespace
{
// The members are public, not protected, because the edge-case lambdas reach them through a plain
// CDialogDisplayerTest reference. C++ lets a test class use the protected members of its fixture
// through its own type, but not through the base type.
class CDialogDisplayerTest : public GuiTest
{
public:
    CDialogDisplayerTest()
    {
        MapTest::Start();
        EXPECT_TRUE(Map::CMapManager::BuildEmptyMapXml(20, 20, "data/maps/blank.xml"));
        EXPECT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/blank.xml", true, ""));
        dialogs = CDialogDisplayer::GetSingleton();
        game = CGame::GetSingleton();
        RecordingQuest::Install(events);
    }
    // The body of a derived destructor runs before the members and the base go, so the NPCs are
    // killed while the event list and the GUI still exist.
    ~CDialogDisplayerTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    // Makes an NPC whose dialogue tree has this one file. The NPC belongs to the physical manager,
    // so the returned pointer must not be used after KillAll(true).
    CNPC* Npc(const std::string& file)
    {
        CNPC* npc = CPhysicalManager::GetSingleton()->Create<CNPC>(L"");
        npc->SetPosition({5.0f, 5.0f}, true);
        npc->mDialogTree.mFiles = {file};
        return npc;
    }
    CNPC* FixtureNpc() { return Npc(FixtureData::Install("dialogs/conversation.xml")); }

    // An empty result means that the panel is hidden, whatever text it still holds, or that its
    // text is empty. A test that must tell the two apart looks at mVisible itself.
    std::wstring Statement() const
    {
        const GUI::CTextArea* text = dialogs->GetStatementText();
        return text->mVisible ? text->mText : std::wstring();
    }
    std::vector<std::wstring> Answers() const
    {
        std::vector<std::wstring> texts;
        for (const auto& area : dialogs->GetOptionTexts())
            texts.push_back(area->mText);
        return texts;
    }
    // Gives one entry per offered answer in the order of Answers(), so {0, 1, 0} says that the
    // second of three is highlighted.
    std::vector<int> Colours() const
    {
        // 1 green (highlighted), 0 white.
        std::vector<int> colours;
        for (const auto& area : dialogs->GetOptionTexts())
            colours.push_back(area->mLabel->mText.getFillColor() == sf::Color::Green ? 1 : 0);
        return colours;
    }
    // Both kind and value must match. Each comparison adds 0 or 1, so expecting exactly 1 also
    // catches an event sent twice.
    int Events(int kind, const std::wstring& value) const
    {
        int count = 0;
        for (const auto& [k, v] : events)
            count += k == kind && v == value;
        return count;
    }

    CDialogDisplayer* dialogs = nullptr;
    CGame* game = nullptr;
    RecordingQuest::Events events;
    FrameSteps steps;
};
} // namespace

TEST_F(CDialogDisplayerTest, BuildsItsHiddenPanels)
{
    GUI::CTextArea* statement = dialogs->GetStatementText();
    ASSERT_EQ(mRoot->FindObject("dialog-statement"), statement);
    EXPECT_EQ(statement->mZ, 22u);
    // Near the top, between the players' HUDs in the upper corners.
    Layout();
    EXPECT_FLOAT_EQ(statement->mPos.y, 0.05f * mRoot->mSize.y);
    EXPECT_GT(statement->mPos.x, GUI::PlayerHud::kSize);
    EXPECT_LT(statement->mPos.x + statement->mSize.x, mRoot->mSize.x - GUI::PlayerHud::kSize);
    // The gap to the left HUD equals the gap to the right one, which holds for a centred panel of
    // any width.
    EXPECT_FLOAT_EQ(statement->mPos.x - GUI::PlayerHud::kSize,
                    mRoot->mSize.x - GUI::PlayerHud::kSize - (statement->mPos.x + statement->mSize.x));
    EXPECT_TRUE(statement->mAutoHeight);
    EXPECT_EQ(statement->mAbsPadding, (GUI::Box{20.0f, 20.0f, 20.0f, 20.0f}));
    EXPECT_EQ(statement->mAbsTextSize, 12.0f);
    EXPECT_FALSE(statement->mVisible);
    GUI::CWindow* options = dialogs->GetOptionsPanel();
    ASSERT_EQ(mRoot->FindObject("dialog-options"), options);
    EXPECT_EQ(options->mZ, 22u);
    EXPECT_EQ(options->mRelPos, sf::Vector2f(0.05f, 0.6f));
    EXPECT_EQ(options->mRelSize, sf::Vector2f(0.9f, 0.35f));
    EXPECT_FALSE(options->mVisible);
    // StartDialog() freezes the world, so a displayer that did not run in the frozen state would
    // never reach its first statement.
    EXPECT_TRUE(dialogs->RunsInState(CGame::RunFrozen));
    EXPECT_FALSE(dialogs->RunsInState(CGame::RunPaused));
    EXPECT_FALSE(dialogs->RunsInState(CGame::RunConsoleOpen));
}

// The whole walk through the real frame step and key dispatch: a statement
// waits for Space (Return does not go on), answers the players cannot give
// are not offered, the chosen answer is said, and the conversation ends when
// a node has no child left; it freezes the world at its start and its end.
TEST_F(CDialogDisplayerTest, AConversationWalksItsTreeToTheEnd)
{
    CNPC* npc = FixtureNpc();
    game->mFrozen = false;
    dialogs->StartDialog(npc);
    EXPECT_TRUE(game->mFrozen);
    EXPECT_TRUE(dialogs->IsRunning());
    // Starting shows nothing yet: the state is Advance, and the first statement comes with the
    // next frame step.
    EXPECT_EQ(dialogs->GetState(), CDialogDisplayer::Advance);

    steps.Run(1);
    EXPECT_EQ(dialogs->GetState(), CDialogDisplayer::Statement);
    EXPECT_EQ(Statement(), L"Hello, traveller.");
    EXPECT_EQ(Events(CQuestEvent::StatementDisplay, L"hello"), 1);
    steps.Press(Key::Return);
    EXPECT_EQ(dialogs->GetState(), CDialogDisplayer::Statement);
    steps.Press(Key::Space);
    // Space hides the statement at once, but the answers appear with the step after it.
    EXPECT_EQ(Statement(), L"");
    steps.Run(1);
    EXPECT_EQ(dialogs->GetState(), CDialogDisplayer::Answers);
    EXPECT_EQ(Answers(), std::vector<std::wstring>{L"Who are you?"});
    EXPECT_EQ(Colours(), std::vector<int>{1});
    EXPECT_TRUE(dialogs->GetOptionsPanel()->mVisible);
    GUI::CTextArea* first = dialogs->GetOptionTexts().front().Get();
    EXPECT_EQ(first->mName, "dialog_option");
    EXPECT_EQ(first->mZ, 21u);
    EXPECT_EQ(first->mParent, dialogs->GetOptionsPanel());

    steps.Press(Key::Return);
    // No step lies between the key and this check: the press itself says the chosen answer and
    // takes down the options.
    EXPECT_EQ(dialogs->GetState(), CDialogDisplayer::Statement);
    EXPECT_EQ(Statement(), L"Who are you?");
    EXPECT_TRUE(dialogs->GetOptionTexts().empty());
    // The lookup by name shows that the option widgets are gone from the tree, not just hidden.
    EXPECT_EQ(mRoot->FindObject("dialog_option"), nullptr);
    EXPECT_FALSE(dialogs->GetOptionsPanel()->mVisible);
    steps.Press(Key::Space);
    steps.Run(1);
    EXPECT_EQ(Statement(), L"I keep the gate.");
    steps.Press(Key::Space);
    steps.Run(1);
    EXPECT_EQ(Statement(), L"I see.");
    steps.Press(Key::Space);
    // Cleared so that the check below proves that the end of the conversation sets the flag; it
    // would otherwise still be set from the start.
    game->mFrozen = false;
    steps.Run(1);
    EXPECT_FALSE(dialogs->IsRunning());
    EXPECT_TRUE(game->mFrozen);
    EXPECT_FALSE(dialogs->GetStatementText()->mVisible);
    EXPECT_EQ(dialogs->GetCurrent(), nullptr);
    // The tree is the NPC's; it is read again at the next conversation.
    EXPECT_TRUE(npc->mDialogTree.GetNodes().empty());
}

// With the key and the flag all three answers are offered; the key answer
// takes the key and the NPC's answer gives the charm, each with its event.
TEST_F(CDialogDisplayerTest, AnswersTakeItemsAndStatementsGiveThem)
{
    CNPC* npc = FixtureNpc();
    CEquipment::GetSingleton()->AddItem(L"key", L"Key");
    Quests::CQuestManager::GetSingleton()->DefineFlag(L"walkers-gone");
    dialogs->StartDialog(npc);
    steps.Run(1);
    steps.Press(Key::Space);
    steps.Run(1);
    ASSERT_EQ(Answers(),
              (std::vector<std::wstring>{L"Who are you?", L"Here is your key.", L"The walkers are gone."}));
    // Each further answer hangs below the one before it.
    EXPECT_EQ(dialogs->GetOptionTexts()[1]->mParent, dialogs->GetOptionTexts()[0].Get());
    // A relative y of 1 is one full height of the parent. As the parent is the answer before, the
    // third answer lies two rows below the first when the rows are equally high.
    EXPECT_EQ(dialogs->GetOptionTexts()[2]->mRelPos, sf::Vector2f(0.0f, 1.0f));
    steps.Press(Key::Down);
    EXPECT_EQ(Colours(), (std::vector<int>{0, 1, 0}));
    // Space picks an answer just as Return does in the walk above. The item is taken with the
    // press, before the statement has been dismissed.
    steps.Press(Key::Space);
    EXPECT_FALSE(CEquipment::GetSingleton()->HasItem(L"key"));
    EXPECT_EQ(Events(CQuestEvent::ItemTaken, L"key"), 1);
    EXPECT_EQ(Events(CQuestEvent::StatementDisplay, L"key-returned"), 1);
    steps.Press(Key::Space);
    steps.Run(1);
    EXPECT_EQ(Statement(), L"Thank you. Take this charm.");
    // The charm is handed over in the step that shows the statement, without waiting for Space.
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"charm"));
    EXPECT_EQ(CEquipment::GetSingleton()->GetItems().back().name, L"Gate charm");
    EXPECT_EQ(Events(CQuestEvent::ItemGiven, L"charm"), 1);
}

// The edge cases of the walk, each on a small tree of its own.
TEST_F(CDialogDisplayerTest, EdgeCasesOfTheWalk)
{
    struct Case
    {
        const char* what;
        const char* body;
        std::function<void(CDialogDisplayerTest&)> check;
    };
    // Builds one node as XML. The extra part goes in unchanged after the text, and nothing is
    // escaped, so the texts must not contain XML's special characters.
    auto node = [](int id, const std::string& type, const std::string& text, const std::string& extra = "")
    {
        return "<node><id>" + std::to_string(id) + "</id><type>" + type + "</type><string>" + text +
               "</string>" + extra + "</node>";
    };
    // The bodies are named variables because the cases keep bare pointers from c_str(); a
    // temporary string would be gone before the loop reads it.
    const std::string answersWin =
        "<startNode>0</startNode><startNode>1</startNode><startNode>2</startNode>" + node(0, "npc", "said") +
        node(1, "option", "a") + node(2, "option", "b");
    const std::string laterNpc = "<startNode>0</startNode><startNode>1</startNode>" +
                                 node(0, "npc", "earlier") + node(1, "npc", "later");
    const std::string wrap = "<startNode>0</startNode><startNode>1</startNode><startNode>2</startNode>" +
                             node(0, "option", "a") + node(1, "option", "b") + node(2, "option", "c");
    const std::string missingItem = "<startNode>0</startNode><startNode>1</startNode>" +
                                    node(0, "option", "pay", "<itemId>gem</itemId>") +
                                    node(1, "option", "leave");
    // The node names itself as its child, so the walk comes back to it straight away.
    const std::string twice =
        "<startNode>0</startNode>" +
        node(0, "npc", "again", "<uniqueId>loop</uniqueId><itemId>gem</itemId><child>0</child>");
    const std::string passThrough =
        "<startNode>0</startNode>" + node(0, "jump", "unseen", "<child>1</child>") + node(1, "npc", "after");
    const Case cases[] = {
        {"answers win over statements", answersWin.c_str(),
         [](CDialogDisplayerTest& t)
         {
             t.steps.Run(1);
             EXPECT_EQ(t.dialogs->GetState(), CDialogDisplayer::Answers);
             EXPECT_EQ(t.Answers(), (std::vector<std::wstring>{L"a", L"b"}));
             EXPECT_EQ(t.Statement(), L"");
         }},
        {"the later npc statement is shown", laterNpc.c_str(),
         [](CDialogDisplayerTest& t)
         {
             t.steps.Run(1);
             EXPECT_EQ(t.Statement(), L"later");
         }},
        {"Up and Down wrap", wrap.c_str(),
         [](CDialogDisplayerTest& t)
         {
             t.steps.Run(1);
             EXPECT_EQ(t.Colours(), (std::vector<int>{1, 0, 0}));
             t.steps.Press(Key::Up);
             EXPECT_EQ(t.Colours(), (std::vector<int>{0, 0, 1}));
             EXPECT_EQ(t.dialogs->GetHighlighted(), 2);
             t.steps.Press(Key::Down);
             EXPECT_EQ(t.Colours(), (std::vector<int>{1, 0, 0}));
             EXPECT_EQ(t.dialogs->GetHighlighted(), 0);
         }},
        {"an answer taking a missing item is not offered", missingItem.c_str(),
         [](CDialogDisplayerTest& t)
         {
             t.steps.Run(1);
             EXPECT_EQ(t.Answers(), std::vector<std::wstring>{L"leave"});
         }},
        {"a node shown twice in a row acts once", twice.c_str(),
         [](CDialogDisplayerTest& t)
         {
             t.steps.Run(1);
             t.steps.Press(Key::Space);
             t.steps.Run(1);
             EXPECT_EQ(t.Statement(), L"again");
             EXPECT_EQ(t.Events(CQuestEvent::StatementDisplay, L"loop"), 1);
             EXPECT_EQ(t.Events(CQuestEvent::ItemGiven, L"gem"), 1);
             EXPECT_EQ(CEquipment::GetSingleton()->GetItems().size(), 1u);
         }},
        {"other node types pass silently", passThrough.c_str(),
         [](CDialogDisplayerTest& t)
         {
             t.steps.Run(1);
             // One step goes one node further: after the first the walk stands on the jump node,
             // still in Advance, and the second shows its child.
             EXPECT_EQ(t.dialogs->GetState(), CDialogDisplayer::Advance);
             EXPECT_EQ(t.dialogs->GetCurrent()->type, "jump");
             t.steps.Run(1);
             EXPECT_EQ(t.Statement(), L"after");
         }},
        {"a start without child ends at the first step", "",
         [](CDialogDisplayerTest& t)
         {
             EXPECT_TRUE(t.dialogs->IsRunning());
             t.steps.Run(1);
             EXPECT_FALSE(t.dialogs->IsRunning());
         }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The equipment is a singleton shared by the cases, and one of them hands out a gem. The
        // loop removes further copies too.
        while (CEquipment::GetSingleton()->HasItem(L"gem"))
            CEquipment::GetSingleton()->RemoveItem(L"gem");
        events.clear();
        // Gives case0.xml to case6.xml, so no case reads a file written for another.
        const std::string file = "dialogs/case" + std::to_string(n++) + ".xml";
        ConsoleTest::WriteFile(file, std::string("<root type=\"dialog\">") + c.body + "</root>");
        dialogs->StartDialog(Npc(file));
        c.check(*this);
        dialogs->EndDialog();
        EXPECT_FALSE(dialogs->IsRunning());
        EXPECT_EQ(mRoot->FindObject("dialog_option"), nullptr);
    }
}

// The tree is the NPC's: when the NPC is swept away or starts dying
// mid-conversation, the conversation ends at the next step or key without
// touching the tree again (run under the address sanitizer).
TEST_F(CDialogDisplayerTest, TheConversationEndsWhenItsNpcGoes)
{
    struct Case
    {
        const char* what;
        bool sweep;
        bool byKey;
    };
    const Case cases[] = {
        {"swept, next step", true, false},
        {"swept, next key", true, true},
        {"dying, next step", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CNPC* npc = FixtureNpc();
        dialogs->StartDialog(npc);
        steps.Run(1);
        steps.Press(Key::Space);
        steps.Run(1);
        ASSERT_EQ(dialogs->GetState(), CDialogDisplayer::Answers);
        // After the sweep npc must not be used any more; the other branch still may.
        if (c.sweep)
            CPhysicalManager::GetSingleton()->KillAll(true);
        else
            npc->mMotionState = CActor::msDying;
        // Killing the NPC empties the speaker handle, but a dying NPC still exists, so the
        // displayer has to notice that one by its motion state.
        EXPECT_EQ(dialogs->mSpeaker.Get() == nullptr, c.sweep);
        if (c.byKey)
        {
            // The key goes straight to the displayer, with no frame step before it that could end
            // the conversation first.
            System::Event::KeyEvent key{Key::Return, false, false, false};
            dialogs->KeyPressed(key);
        }
        else
            steps.Run(1);
        EXPECT_FALSE(dialogs->IsRunning());
        EXPECT_EQ(dialogs->GetCurrent(), nullptr);
        EXPECT_EQ(mRoot->FindObject("dialog_option"), nullptr);
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}

// Ending a conversation that is not running changes nothing, and a null NPC
// starts none.
TEST_F(CDialogDisplayerTest, EndingWithoutAConversationAndANullNpcDoNothing)
{
    game->mFrozen = false;
    dialogs->EndDialog();
    dialogs->StartDialog(nullptr);
    EXPECT_FALSE(dialogs->IsRunning());
    EXPECT_FALSE(game->mFrozen);
    // StartDialog() with null must return before it counts or freezes anything.
    EXPECT_EQ(dialogs->mStartedCount, 0);
}
