#ifndef CPLAYERMANAGER_H
#define CPLAYERMANAGER_H

#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <string>
#include <vector>

class CPhysical;

// The players of the game, in player order. They live on across map
// changes: the map manager files them into each new map and places them at
// its entry region.
//
// So far the list is only filled by whoever creates players; creating them
// from their templates, experience and levels are still to come. Entries are
// safe pointers, so a player that is gone reads as null and is skipped.
class CPlayerManager : public CSingleton<CPlayerManager>
{
    friend class CSingleton<CPlayerManager>;

public:
    // The player with that number, or null.
    CPhysical* GetPlayer(int number) const;
    // Every living player, in player order.
    std::vector<CPhysical*> GetPlayers() const;
    // Places player i at the region's centre plus 0.5 * i tiles to the
    // right, facing as the region says. A name that names no region of the
    // registry changes nothing.
    void MovePlayersToRegion(const std::string& regionName);
    // Gives every player experience: shared equally among them unless the
    // points are ignored.
    void AddXp(bool ignorePoints, float amount, bool silent);

    std::vector<CSafePtrNode<CPhysical>> mPlayers;

private:
    CPlayerManager();
    ~CPlayerManager() override;
};

#endif
