#ifndef CSUMMONCONTAINER_H
#define CSUMMONCONTAINER_H

#include "Utils/Memory/CSafePtrable.h"

#include <vector>

class CActor;
class CSummoner;

// One summon of an actor: the summoned actor (null once it is gone), the
// summoner that made it and the time to live it was given.
struct SSummonRecord
{
    CSafePtrNode<CActor> summon;
    CSummoner* summoner = nullptr;
    // Kept with the summon; summons do not expire by it.
    float ttl = 0.0f;
};

// The actors an actor has summoned, at most one generation per summoner.
// Every actor owns one; its summons die with it.
class CSummonContainer
{
public:
    CSummonContainer() = default;
    // Kills every summon that still exists.
    ~CSummonContainer();
    CSummonContainer(const CSummonContainer&) = delete;
    CSummonContainer& operator=(const CSummonContainer&) = delete;

    // The new summons of the summoner replace its earlier ones, which are
    // killed. Nothing changes without a summoner.
    void RegisterSummoned(const std::vector<CSafePtrNode<CActor>>& summons, CSummoner* summoner, float ttl);

    const std::vector<SSummonRecord>& GetRecords() const { return mRecords; }

private:
    std::vector<SSummonRecord> mRecords;
};

#endif
