/*
 * Runs a conversation as a small state machine over the NPC's dialogue tree. In Advance,
 * FrameStarted looks at the children of mCurrent that are available and shows either a list of
 * answers or one statement; KeyPressed then leads from Answers to Statement and from Statement
 * back to Advance. ShowNodeEffects makes a node current and runs its quest events and item moves.
 * Those events may end the conversation, so callers set mState and copy texts before calling it.
 * The tree and its nodes belong to the NPC, hence the check that the speaker is still there before
 * they are used.
 */
#include "GUI/CDialogDisplayer.h"

#include "CGame.h"
#include "CLocale.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/PlayerHud.h"
#include "GUI/ScreenTexts.h"
#include "GUI/WidgetSprites.h"
#include "Logic/CDialogTree.h"
#include "Logic/CEquipment.h"
#include "Logic/CNPC.h"
#include "Logic/Quests/CItemGiven.h"
#include "Logic/Quests/CItemTaken.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Quests/CStatementDisplay.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/Diagnostics.h"
#include "input/Keys.h"

namespace GUI
{
namespace
{
constexpr float kDialogMargin = 20.0f;
constexpr float kDialogStatementSize = 12.0f;
constexpr float kDialogOptionSize = 14.0f;

void PaintOption(CTextArea* area, const sf::Color& colour)
{
    if (area && area->mLabel)
        area->mLabel->mText.setFillColor(colour);
}

void FreezeWorldForDialog()
{
    CGame::GetSingleton()->mFrozen = true;
}
} // namespace

CDialogDisplayer::CDialogDisplayer()
{
    Diagnostics::Line("GUI::CDialogDisplayer::CDialogDisplayer()");
    CRoot* root = CRoot::GetSingleton();
    CTextArea* statement = root->CreateTextArea("dialog-statement", static_cast<int>(kPanelZ));
    // Between the players' HUDs, which stay in view in the upper corners:
    // the speaker's face and health are not covered while one talks.
    const float beside = PlayerHud::kSize + kDialogMargin / 2.0f;
    // The panel starts `beside` pixels from the left and is the full width less twice that, which
    // leaves the same room on the right. Its height is given as 0 because mAutoHeight takes it
    // from the text.
    statement->mRelPos = sf::Vector2f(0.0f, 0.05f);
    statement->mAbsPos = sf::Vector2f(beside, 0.0f);
    statement->mRelSize = sf::Vector2f(1.0f, 0.0f);
    statement->mAbsSize = sf::Vector2f(-2.0f * beside, 0.0f);
    statement->mAutoHeight = true;
    statement->mAbsPadding = Box{kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin};
    statement->SetTextSize(1, LocaleFontOrFixed(CLocale::FontDialog), kDialogStatementSize);
    SetSpriteImage(statement->mBackground, statement->mZ, kBackground);
    statement->SetVisible(false, true);
    mStatementText = statement;

    CWindow* options = root->CreateWindow("dialog-options", static_cast<int>(kPanelZ));
    // The list takes the lower part of the screen, from 60% to 95% of its height, with 5% free on
    // either side.
    options->mRelPos = sf::Vector2f(0.05f, 0.6f);
    options->mRelSize = sf::Vector2f(0.9f, 0.35f);
    options->mAbsPadding = Box{kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin};
    options->SetImage(kBackground);
    options->SetVisible(false, true);
    mOptionsPanel = options;

    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
}

CDialogDisplayer::~CDialogDisplayer()
{
    Diagnostics::Line("GUI::CDialogDisplayer::~CDialogDisplayer()");
    if (CGame* game = CGame::GetSingletonIfExists())
    {
        game->RemoveFrameListener(this);
        game->RemoveKeyListener(this);
    }
    // The answers are children of the options panel, so they are taken down before it.
    DestroyAnswers();
    if (mStatementText)
        mStatementText->Destroy();
    if (mOptionsPanel)
        mOptionsPanel->Destroy();
}

// An empty flag or item sets no condition. The item test matches ShowNodeEffects: an "npc" node
// hands its item over, so the player need not have it, while a node of another type takes the item
// away and so requires it.
bool CDialogDisplayer::IsAvailable(const SDialogNode& node)
{
    const Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    if (!node.requiredFlag.empty() && !quests->IsFlagDefined(node.requiredFlag))
        return false;
    if (!node.forbiddenFlag.empty() && quests->IsFlagDefined(node.forbiddenFlag))
        return false;
    if (node.type == "npc")
        return true;
    return node.itemId.empty() || CEquipment::GetSingleton()->HasItem(node.itemId);
}

// Also true while no conversation runs, as mSpeaker is null then; callers test mState first.
bool CDialogDisplayer::SpeakerLeft() const
{
    const CActor* speaker = mSpeaker.Get();
    return !speaker || speaker->IsDead();
}

void CDialogDisplayer::StartDialog(CNPC* npc)
{
    // This comes before the null test, so a null NPC still ends the running conversation.
    EndDialog();
    if (!npc)
        return;
    mSpeaker = npc;
    ++mStartedCount;
    // Set before the start node's effects run: if their events end the conversation, the Idle set
    // by EndDialog must not be overwritten.
    mState = Advance;
    mTree = &npc->mDialogTree;
    mTree->Restart();
    // The start node's own text is not shown. It just becomes current, and the next frame step
    // goes on with its children.
    ShowNodeEffects(&mTree->GetStartNode());
    FreezeWorldForDialog();
}

void CDialogDisplayer::EndDialog()
{
    if (mState == Idle && !mTree)
        return;
    // A tree whose NPC is gone went with it.
    if (mTree && mSpeaker.Get())
        mTree->Clear();
    // The tree, the current node and the answers' nodes all point into the NPC's data, so they are
    // let go together.
    mTree = nullptr;
    mCurrent = nullptr;
    mSpeaker = nullptr;
    DestroyAnswers();
    if (mOptionsPanel)
        mOptionsPanel->SetVisible(false, true);
    if (mStatementText)
        mStatementText->SetVisible(false, true);
    mState = Idle;
    FreezeWorldForDialog();
}

void CDialogDisplayer::ShowNodeEffects(const SDialogNode* node)
{
    // A node that is already current does not give its item or raise its events a second time.
    // EndDialog resets mCurrent, so a new conversation runs its start node again.
    if (node == mCurrent)
        return;
    mCurrent = node;
    if (!node || (node->uniqueId.empty() && node->itemId.empty()))
        return;
    // Copies: the events run quest lines, which may end this conversation or
    // remove the NPC whose tree holds the node.
    const std::wstring uniqueId = node->uniqueId;
    const std::wstring itemId = node->itemId;
    const std::wstring itemName = node->itemName;
    const bool gives = node->type == "npc";
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    // The statement's event goes out before the item moves. Even if it ends the conversation, the
    // item part below still runs, from the copies.
    if (!uniqueId.empty())
        quests->DispatchEvent(Quests::CStatementDisplay(uniqueId));
    if (itemId.empty())
        return;
    if (gives)
    {
        // The item is in the equipment before the event is raised, so a quest line reacting to it
        // finds it there; in the other branch it is likewise already gone.
        CEquipment::GetSingleton()->AddItem(itemId, itemName);
        quests->DispatchEvent(Quests::CItemGiven(itemId));
    }
    else
    {
        CEquipment::GetSingleton()->RemoveItem(itemId);
        quests->DispatchEvent(Quests::CItemTaken(itemId));
    }
}

void CDialogDisplayer::FrameStarted(float /*secondsElapsed*/)
{
    // First of all, because mTree and mCurrent point into the NPC and must not be followed once it
    // is gone.
    if (mState != Idle && SpeakerLeft())
    {
        EndDialog();
        return;
    }
    if (mState != Advance || !mTree || !mCurrent)
        return;
    std::vector<const SDialogNode*> answers;
    // Answers win over a statement, and a statement over any other node. Among several available
    // statements the last child counts, as each one overwrites the one before.
    const SDialogNode* statement = nullptr;
    // A node of another type has nothing to show: its effects run, the state stays Advance, and
    // its children are looked at in the next step.
    const SDialogNode* other = nullptr;
    // A copy: showing a node below may not change the list walked.
    const std::vector<int32_t> children = mCurrent->children;
    for (int32_t id : children)
    {
        const SDialogNode* node = mTree->GetNode(id);
        // Ids that lead to no node are passed over like unavailable ones; if no child is left, the
        // conversation ends.
        if (!node || !IsAvailable(*node))
            continue;
        if (node->type == "option")
            answers.push_back(node);
        else if (node->type == "player" || node->type == "npc")
            statement = node;
        else
            other = node;
    }
    if (!answers.empty())
    {
        BuildAnswers(answers);
        mState = Answers;
    }
    else if (statement)
    {
        // The state and the text are set before the effects run, since these may end the
        // conversation and with it the node.
        mState = Statement;
        if (CTextArea* text = mStatementText.Get())
        {
            text->mText = statement->string;
            text->mDirty = true;
            text->SetVisible(true, true);
        }
        ShowNodeEffects(statement);
    }
    else if (other)
        ShowNodeEffects(other);
    else
        EndDialog();
}

// Needs at least one answer, as the first one is highlighted at the end; FrameStarted calls it
// with a filled list.
void CDialogDisplayer::BuildAnswers(const std::vector<const SDialogNode*>& answers)
{
    DestroyAnswers();
    const std::string font = LocaleFontOrFixed(CLocale::FontDialog);
    CGUIObject* parent = mOptionsPanel.Get();
    if (!parent)
        return;
    for (const SDialogNode* node : answers)
    {
        CTextArea* area = parent->CreateTextArea("dialog_option", static_cast<int>(kOptionZ));
        // Each answer is a child of the one before and sits at 1.0 of its height, directly below
        // it. Answers of different heights thus stack without measuring: with heights of 20 and 40
        // the third begins at 60.
        area->mRelPos = sf::Vector2f(0.0f, mOptionTexts.empty() ? 0.0f : 1.0f);
        area->mRelSize = sf::Vector2f(1.0f, 0.0f);
        area->mAutoHeight = true;
        area->mText = node->string;
        area->mDirty = true;
        area->SetTextSize(1, font, kDialogOptionSize);
        mOptionTexts.push_back(area);
        // Kept in step with mOptionTexts: the same index gives an answer's text area and its node.
        mOptionNodes.push_back(node);
        parent = area;
    }
    mOptionsPanel->SetVisible(true, true);
    mHighlighted = 0;
    PaintOption(mOptionTexts.front().Get(), sf::Color::Green);
}

void CDialogDisplayer::Highlight(int index)
{
    const int count = static_cast<int>(mOptionTexts.size());
    if (count == 0)
        return;
    // Wraps around at both ends. With three answers, Up from the first gives -1, whose remainder
    // is -1 in C++ and becomes 2; Down from the last gives 3, which becomes 0.
    index %= count;
    if (index < 0)
        index += count;
    // The old answer turns white before the new one turns green; with a single answer both are the
    // same, and the other order would leave it white.
    if (mHighlighted >= 0 && mHighlighted < count)
        PaintOption(mOptionTexts[static_cast<size_t>(mHighlighted)].Get(), sf::Color::White);
    mHighlighted = index;
    PaintOption(mOptionTexts[static_cast<size_t>(mHighlighted)].Get(), sf::Color::Green);
}

void CDialogDisplayer::ChooseAnswer()
{
    if (mHighlighted < 0 || mHighlighted >= static_cast<int>(mOptionNodes.size()))
        return;
    // Taken out of the list before DestroyAnswers empties it; the node itself belongs to the tree
    // and outlives the list.
    const SDialogNode* answer = mOptionNodes[static_cast<size_t>(mHighlighted)];
    // The chosen answer is shown as a statement of its own, and Space goes on from there to its
    // children.
    mState = Statement;
    if (CTextArea* text = mStatementText.Get())
    {
        text->mText = answer->string;
        text->mDirty = true;
        text->SetVisible(true, true);
    }
    if (mOptionsPanel)
        mOptionsPanel->SetVisible(false, true);
    DestroyAnswers();
    // Last, because the events may end the conversation; nothing after it touches the node or the
    // widgets.
    ShowNodeEffects(answer);
}

void CDialogDisplayer::DestroyAnswers()
{
    // The first answer holds the others.
    if (!mOptionTexts.empty())
        if (CTextArea* first = mOptionTexts.front().Get())
            first->Destroy();
    mOptionTexts.clear();
    mOptionNodes.clear();
}

void CDialogDisplayer::KeyPressed(const System::Event::KeyEvent& key)
{
    if (mState == Idle)
        return;
    // A key can arrive between two frame steps, so the speaker is checked here as well as in
    // FrameStarted.
    if (SpeakerLeft())
    {
        EndDialog();
        return;
    }
    if (mState == Answers)
    {
        // The branches exclude each other, so the Space that picks an answer does not also dismiss
        // the statement it brings up.
        if (key.Code == Key::Space || key.Code == Key::Return)
            ChooseAnswer();
        else if (key.Code == Key::Up)
            Highlight(mHighlighted - 1);
        else if (key.Code == Key::Down)
            Highlight(mHighlighted + 1);
    }
    else if (mState == Statement && key.Code == Key::Space)
    {
        if (mStatementText)
            mStatementText->SetVisible(false, true);
        // The next node is not picked here but in the next frame step; until then further keys do
        // nothing.
        mState = Advance;
    }
}
CTextArea* CDialogDisplayer::GetStatementText() const
{
    return mStatementText.Get();
}

CWindow* CDialogDisplayer::GetOptionsPanel() const
{
    return mOptionsPanel.Get();
}
} // namespace GUI
