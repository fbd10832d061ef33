#ifndef CQUEST_H
#define CQUEST_H

namespace Quests
{
class CQuestEvent;

// One quest: a graph of nodes that moves on when the world's events meet its
// requirements.
//
// Quest files are not read yet, so a quest has no nodes and never moves.
class CQuest
{
public:
    virtual ~CQuest() = default;

    // The event is only borrowed.
    virtual void HandleEvent(const CQuestEvent& event) {}
};
} // namespace Quests

#endif
