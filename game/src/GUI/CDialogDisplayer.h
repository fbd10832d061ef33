#ifndef CDIALOGDISPLAYER_H
#define CDIALOGDISPLAYER_H

#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

class CActor;
class CNPC;

namespace GUI
{
// The conversation window. So far it only records with whom a conversation
// was last started and how many were; showing the dialogue tree is still to
// come.
class CDialogDisplayer : public CSingleton<CDialogDisplayer>
{
    friend class CSingleton<CDialogDisplayer>;

public:
    // Starts a conversation with the NPC; null starts none.
    void StartDialog(CNPC* npc);
    // Ends the running conversation, if any.
    void EndDialog() { mSpeaker = nullptr; }
    bool IsRunning() const { return mSpeaker.Get() != nullptr; }

    // The NPC of the last conversation started, while it exists.
    CSafePtrNode<CActor> mSpeaker;
    int mStartedCount = 0;

private:
    CDialogDisplayer() = default;
};
} // namespace GUI

#endif
