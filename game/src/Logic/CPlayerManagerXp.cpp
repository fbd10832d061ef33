#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"

void CPlayerManager::AddXp(bool ignorePoints, float amount, bool silent)
{
    std::vector<CPlayer*> players;
    for (CPhysical* physical : GetPlayers())
        if (CPlayer* player = dynamic_cast<CPlayer*>(physical))
            players.push_back(player);
    if (players.empty())
        return;
    // Shared equally, unless it is a bonus that ignores the points.
    if (!ignorePoints)
        amount /= static_cast<float>(players.size());
    for (CPlayer* player : players)
        player->AddXp(amount, ignorePoints, silent);
}

void CPlayer::AddXp(float amount, bool /*ignorePoints*/, bool /*silent*/)
{
    mXp += amount;
}
