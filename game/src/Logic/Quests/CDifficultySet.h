#ifndef CDIFFICULTYSET_H
#define CDIFFICULTYSET_H

#include "Logic/Quests/CQuestEvent.h"

namespace Quests
{
// The difficulty was set. As a requirement it holds while the game's
// difficulty factor equals its value read as a number; the offered event's
// value is not looked at.
class CDifficultySet : public CQuestEvent
{
public:
    explicit CDifficultySet(const std::wstring& factor) : CQuestEvent(DifficultySet, factor) {}

    bool Matches(const CQuestEvent& offered) const override;
};
} // namespace Quests

#endif
