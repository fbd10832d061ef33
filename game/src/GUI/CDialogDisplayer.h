#ifndef CDIALOGDISPLAYER_H
#define CDIALOGDISPLAYER_H

#include "GUI/WidgetRef.h"
#include "IFrameListener.h"
#include "IKeyListener.h"
#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <vector>

class CActor;
class CDialogTree;
class CNPC;
struct SDialogNode;

namespace GUI
{
class CTextArea;
class CWindow;

// The conversation window: walks an NPC's dialogue tree, shows the
// statements one at a time at the top of the screen (Space goes on) and the
// player's answers in a list at the bottom (Up and Down choose, Space or
// Return answers), moves quest items and raises the quest events of the
// nodes it shows.
class CDialogDisplayer : public CSingleton<CDialogDisplayer>, public IFrameListener, public IKeyListener
{
    friend class CSingleton<CDialogDisplayer>;

public:
    enum EState
    {
        Idle = 0,
        // The next node is picked in the next frame step.
        Advance = 1,
        // A statement is shown; Space goes on.
        Statement = 2,
        // The answers are shown; one is chosen.
        Answers = 3
    };

    static constexpr uint32_t kPanelZ = 22;
    static constexpr uint32_t kOptionZ = 21;
    static constexpr const char* kBackground = "data/cutscene/bg.png";

    // Starts a conversation with the NPC (a running one ends first); null
    // starts none.
    void StartDialog(CNPC* npc);
    // Ends the running conversation, if any.
    void EndDialog();
    bool IsRunning() const { return mState != Idle; }

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }
    void KeyPressed(const System::Event::KeyEvent& key) override;

    // Whether the node may be offered or followed now.
    static bool IsAvailable(const SDialogNode& node);

    int GetState() const { return mState; }
    const SDialogNode* GetCurrent() const { return mCurrent; }
    int GetHighlighted() const { return mHighlighted; }
    const std::vector<WidgetRef<CTextArea>>& GetOptionTexts() const { return mOptionTexts; }
    const std::vector<const SDialogNode*>& GetOptionNodes() const { return mOptionNodes; }
    CTextArea* GetStatementText() const;
    CWindow* GetOptionsPanel() const;

    // The NPC of the conversation, read null once it is gone: its tree went
    // with it.
    CSafePtrNode<CActor> mSpeaker;
    // Conversations started so far.
    int mStartedCount = 0;

private:
    CDialogDisplayer();
    ~CDialogDisplayer() override;

    // The NPC died or was swept away mid-conversation: it ends.
    bool SpeakerLeft() const;
    void ShowNodeEffects(const SDialogNode* node);
    void BuildAnswers(const std::vector<const SDialogNode*>& answers);
    void Highlight(int index);
    void ChooseAnswer();
    void DestroyAnswers();

    CDialogTree* mTree = nullptr;
    const SDialogNode* mCurrent = nullptr;
    int mState = Idle;
    WidgetRef<CTextArea> mStatementText;
    WidgetRef<CWindow> mOptionsPanel;
    std::vector<WidgetRef<CTextArea>> mOptionTexts;
    std::vector<const SDialogNode*> mOptionNodes;
    int mHighlighted = 0;
};
} // namespace GUI

#endif
