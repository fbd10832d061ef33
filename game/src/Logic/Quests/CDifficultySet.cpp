/*
 * Decides the match by comparing the game's current difficulty factor exactly with the stored
 * value.
 */
#include "Logic/Quests/CDifficultySet.h"

#include "Logic/CLogic.h"
#include "Utils/StringUtils.h"

namespace Quests
{
bool CDifficultySet::Matches(const CQuestEvent& offered) const
{
    return mKind == offered.mKind && CLogic::GetSingleton()->GetDifficultyFactor() == WStringToFloat(mValue);
}
} // namespace Quests
