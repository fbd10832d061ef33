#include "Logic/CPlayerManager.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CPhysicalManager.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

#include <cmath>

CPlayerManager::CPlayerManager()
{
    Diagnostics::Line("CPlayerManager::CPlayerManager()");
}

CPlayerManager::~CPlayerManager()
{
    Diagnostics::Line("CPlayerManager::~CPlayerManager()");
}

CPhysical* CPlayerManager::GetPlayer(int number) const
{
    if (number < 0 || static_cast<size_t>(number) >= mPlayers.size())
        return nullptr;
    return mPlayers[static_cast<size_t>(number)].Get();
}

std::vector<CPhysical*> CPlayerManager::GetPlayers() const
{
    std::vector<CPhysical*> players;
    for (const CSafePtrNode<CPhysical>& player : mPlayers)
        if (player)
            players.push_back(player.Get());
    return players;
}

void CPlayerManager::MovePlayersToRegion(const std::string& regionName)
{
    const CDynamicRegion* region = dynamic_cast<const CDynamicRegion*>(
        CPhysicalManager::GetSingleton()->FindPhysical(StringToWString(regionName)));
    if (!region)
        return;
    const std::vector<CPhysical*> players = GetPlayers();
    for (size_t i = 0; i < players.size(); ++i)
    {
        players[i]->SetPosition(region->mPosition + sf::Vector2f(0.5f * static_cast<float>(i), 0.0f));
        const float facing = region->mFacingAngle;
        players[i]->SetRotation(std::isfinite(facing) ? static_cast<int>(std::fmod(facing, 360.0f)) : 0);
    }
}
