#ifndef CSTATEMENTDISPLAY_H
#define CSTATEMENTDISPLAY_H

#include "Logic/Quests/CQuestEvent.h"

namespace Quests
{
// A conversation has shown the statement of that unique id.
class CStatementDisplay : public CQuestEvent
{
public:
    explicit CStatementDisplay(const std::wstring& id) : CQuestEvent(StatementDisplay, id) {}
};
} // namespace Quests

#endif
