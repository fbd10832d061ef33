#include "GUI/CDialogDisplayer.h"

#include "Logic/CNPC.h"

namespace GUI
{
void CDialogDisplayer::StartDialog(CNPC* npc)
{
    if (!npc)
        return;
    mSpeaker = npc;
    ++mStartedCount;
}
} // namespace GUI
