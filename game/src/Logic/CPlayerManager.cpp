/*
 * Keeps the list of players and acts on them as a group: making, replacing, rewarding and placing
 * them, and giving out where they stand. CreatePlayer makes the object through its template and
 * hands it to RegisterPlayer, which writes the number into the player and adds it to the list. The
 * group actions read that list through GetPlayers, which leaves out entries whose player is gone.
 * Unregistering marks a player dead and drops its entry but deletes nothing itself.
 */
#include "Logic/CPlayerManager.h"

#include "Logic/CDynamicRegion.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Rendering/CCamera.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"
#include "Utils/StringUtils.h"
#include "input/CPlayerController.h"
#include "resourcemanager/CResourceManager.h"

#include <cmath>

CPlayerManager::CPlayerManager()
{
    Diagnostics::Line("CPlayerManager::CPlayerManager()");
    CCamera::GetSingleton()->SetPlayerPositions(this);
}

CPlayerManager::~CPlayerManager()
{
    Diagnostics::Line("CPlayerManager::~CPlayerManager()");
}

CPlayer* CPlayerManager::CreatePlayer(int number)
{
    // The number also picks the HUD further down, so it is checked before a template is loaded or
    // anything is made.
    if (number < 0 || number >= kMaxPlayers)
    {
        Diagnostics::Printf("error: CPlayerManager::CreatePlayer - no player %d, only 0 and 1\n", number);
        return nullptr;
    }
    // Number 1 gives "data/player/player1.xml" and the name "player1". The save lines name players
    // the same way, so the two must stay in step.
    std::string file = "data/player/player";
    file += std::to_string(number);
    file += ".xml";
    std::wstring name = L"player";
    name += std::to_wstring(number);

    CPhysicalTemplate* physicalTemplate =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate(file);
    if (!physicalTemplate)
    {
        Diagnostics::Printf("error: CPlayerManager::CreatePlayer - no player template %s\n", file.c_str());
        return nullptr;
    }
    // A player makes a game of the world: outside play one begins first,
    // or, in the editor with the designer's work unsaved, no player comes.
    if (CLogic* logic = CLogic::GetSingletonIfExists(); logic && !logic->BeginPlayForNewPlayer())
        return nullptr;
    CPhysical* physical = physicalTemplate->CreatePhysical(name);
    CPlayer* player = dynamic_cast<CPlayer*>(physical);
    if (!player)
    {
        // Another kind of template made something else: it must not linger.
        if (physical)
            physical->mDead = true;
        Diagnostics::Printf("error: CPlayerManager::CreatePlayer - %s is not a player template\n",
                            file.c_str());
        return nullptr;
    }
    // Build is given only the number and not the player, so the player is registered under that
    // number first.
    RegisterPlayer(player, number);
    CLogic::GetSingleton()->mGameScreens.mHuds[static_cast<size_t>(number)].Build(number);
    return player;
}

void CPlayerManager::RegisterPlayer(CPlayer* player, int number)
{
    HV_ASSERT(player != nullptr);
    // The old holder goes before the new one is added, because GetPlayer and UnregisterPlayer both
    // stop at the first match. Asking first also avoids the warning for a number nobody holds.
    if (GetPlayer(number))
        UnregisterPlayer(number);
    player->mNumber = number;
    mPlayers.emplace_back(player);
}

void CPlayerManager::UnregisterPlayer(int number)
{
    for (auto it = mPlayers.begin(); it != mPlayers.end(); ++it)
    {
        CPlayer* player = static_cast<CPlayer*>(it->Get());
        if (player && player->mNumber == number)
        {
            player->mDead = true;
            player->mNumber = -1;
            // Erasing invalidates the iterator, so the loop must end here.
            mPlayers.erase(it);
            return;
        }
    }
    Diagnostics::Write("warning: CPlayerManager::UnregisterPlayer(CPlayer*) - player not found in mPlayer\n");
}

CPlayer* CPlayerManager::GetPlayer(int number) const
{
    // Asked by every monster's AI every step: no list is built for it.
    for (const CSafePtrNode<CPhysical>& node : mPlayers)
        if (node)
        {
            CPlayer* player = static_cast<CPlayer*>(node.Get());
            if (player->mNumber == number)
                return player;
        }
    return nullptr;
}

std::vector<CPlayer*> CPlayerManager::GetPlayers() const
{
    std::vector<CPlayer*> players;
    for (const CSafePtrNode<CPhysical>& player : mPlayers)
        if (player)
            players.push_back(static_cast<CPlayer*>(player.Get()));
    return players;
}

void CPlayerManager::AddXp(bool ignorePoints, float amount, bool silent)
{
    const std::vector<CPlayer*> players = GetPlayers();
    // This also keeps the share below from dividing by zero. With two players, 100 experience
    // gives 50 to each, or 100 to each when the points are ignored.
    if (players.empty())
        return;
    // Shared equally, unless it is a bonus that ignores the points.
    if (!ignorePoints)
        amount /= static_cast<float>(players.size());
    for (CPlayer* player : players)
        player->AddXp(amount, ignorePoints, silent);
}

void CPlayerManager::SetGodMode(bool on)
{
    for (CPlayer* player : GetPlayers())
        player->mImmortal = on;
}

CDynamicRegion* CPlayerManager::MovePlayersToRegion(const std::string& regionName)
{
    CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(
        CPhysicalManager::GetSingleton()->FindPhysical(StringToWString(regionName)));
    if (!region)
        return nullptr;
    const std::vector<CPlayer*> players = GetPlayers();
    // Brings the angle into one turn: -450 becomes -90 by fmod, which keeps the sign, and then
    // 270. An angle that is not finite becomes 0, since casting it to int below would be
    // undefined.
    float facing = std::isfinite(region->mFacingAngle) ? std::fmod(region->mFacingAngle, 360.0f) : 0.0f;
    if (facing < 0.0f)
        facing += 360.0f;
    for (size_t i = 0; i < players.size(); ++i)
    {
        players[i]->SetPosition(region->mPosition + sf::Vector2f(0.5f * static_cast<float>(i), 0.0f));
        // The cast drops the fraction: a facing of 270.5 turns the actor to 270, while the
        // controller keeps 270.5.
        players[i]->SetRotation(static_cast<int>(facing));
        // The controller turns from its own copy of the facing.
        if (CPlayerController* controller = players[i]->GetController())
            controller->mAngle = facing;
    }
    return region;
}

void CPlayerManager::GatherPlayers()
{
    const CPlayer* first = GetPlayer(0);
    if (!first)
        return;
    // The offset comes from the place in this list, not from the player's number. With player 0
    // registered first, player 1 has index 1 and lands 0.1 to the right.
    const std::vector<CPlayer*> players = GetPlayers();
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i]->mNumber != 0)
            players[i]->SetPosition(first->mPosition + sf::Vector2f(0.1f * static_cast<float>(i), 0.0f));
}

std::vector<sf::Vector2f> CPlayerManager::GetPlayerPositions() const
{
    std::vector<sf::Vector2f> positions;
    for (const CPlayer* player : GetPlayers())
        positions.push_back(player->mPosition);
    return positions;
}
