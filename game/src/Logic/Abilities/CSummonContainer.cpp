/*
 * Records which summoner made which of an actor's summons, so that a new batch can replace the old
 * one. Killing a summon means setting its mDead flag, after a check that it still exists.
 */
#include "Logic/Abilities/CSummonContainer.h"

#include "Logic/CActor.h"
#include "Utils/Diagnostics.h"

CSummonContainer::~CSummonContainer()
{
    // The registry removes them at its next sweep.
    for (SSummonRecord& record : mRecords)
        if (record.summon)
            record.summon->mDead = true;
}

void CSummonContainer::RegisterSummoned(const std::vector<CSafePtrNode<CActor>>& summons, CSummoner* summoner,
                                        float ttl)
{
    if (!summoner)
    {
        Diagnostics::Printf("CSummonContainer::RegisterSummoned: summoner is NULL, aborting\n");
        return;
    }
    for (size_t i = 0; i < mRecords.size();)
    {
        if (mRecords[i].summoner != summoner)
        {
            // The index moves on only past a kept record; after a removal the same slot holds a
            // record not yet checked.
            ++i;
            continue;
        }
        if (mRecords[i].summon)
            mRecords[i].summon->mDead = true;
        // The last record takes the removed one's place.
        mRecords[i] = mRecords.back();
        mRecords.pop_back();
    }
    // An empty list adds nothing, but the earlier summons are already marked dead by then.
    for (const CSafePtrNode<CActor>& summon : summons)
        mRecords.push_back(SSummonRecord{summon, summoner, ttl});
}
