#ifndef CPLAYERMANAGER_H
#define CPLAYERMANAGER_H

#include "Rendering/IPlayerPositions.h"
#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <string>
#include <vector>

class CDynamicRegion;
class CPhysical;
class CPlayer;

// The players of the game, in registration order, each under its number.
// They live on across map changes: the map manager files them into each new
// map and places them at its entry region. The physical registry owns them;
// entries are safe pointers, so a player that is gone reads as null and is
// skipped. The camera follows them through it in its players' mode.
class CPlayerManager : public CSingleton<CPlayerManager>, public IPlayerPositions
{
    friend class CSingleton<CPlayerManager>;

public:
    // The numbers a player can have: one HUD each.
    static constexpr int kMaxPlayers = 2;

    // Makes "player<n>" from "data/player/player<n>.xml" and registers it,
    // replacing any player of that number, then builds its HUD. A number
    // without a HUD, or a missing template or one that makes no player, is
    // reported and creates nothing. Returns the player or null.
    CPlayer* CreatePlayer(int number);
    // The player takes the number; one registered under it before is let go
    // (and marked dead, so the registry deletes it).
    void RegisterPlayer(CPlayer* player, int number);
    void UnregisterPlayer(int number);
    // The player with that number, or null.
    CPlayer* GetPlayer(int number) const;
    // Every living player, in registration order.
    std::vector<CPlayer*> GetPlayers() const;
    // Gives every player experience: shared equally among them unless the
    // points are ignored.
    void AddXp(bool ignorePoints, float amount, bool silent);
    void SetGodMode(bool on);
    // Places player i at the region's centre plus 0.5 * i tiles to the
    // right, facing as the region says. A name that names no region of the
    // registry changes nothing; returns the region or null.
    CDynamicRegion* MovePlayersToRegion(const std::string& regionName);
    // Every other player beside player 0 (0.1 * i tiles to its right).
    void GatherPlayers();

    std::vector<sf::Vector2f> GetPlayerPositions() const override;

    std::vector<CSafePtrNode<CPhysical>> mPlayers;

private:
    CPlayerManager();
    ~CPlayerManager() override;
};

#endif
