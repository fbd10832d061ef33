#ifndef CQUESTEVENT_H
#define CQUESTEVENT_H

#include <cstdint>
#include <string>

namespace Quests
{
// Something that happened in the world, offered to the quests: a kind and a
// text (a physical's name or genre, a statement's id, an item's id, a
// difficulty factor).
class CQuestEvent
{
public:
    enum Kind
    {
        PhysicalDeathById = 0,
        PhysicalDeathByGenre = 1,
        StatementDisplay = 2,
        ItemGiven = 3,
        ItemTaken = 4,
        DifficultySet = 5
    };

    virtual ~CQuestEvent() = default;

    // Called on a requirement's event with the event being offered.
    virtual bool Matches(const CQuestEvent& offered) const
    {
        return mKind == offered.mKind && mValue == offered.mValue;
    }

    int32_t mKind;
    std::wstring mValue;

protected:
    CQuestEvent(int32_t kind, const std::wstring& value) : mKind(kind), mValue(value) {}
};
} // namespace Quests

#endif
