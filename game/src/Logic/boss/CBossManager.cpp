#include "Logic/boss/CBossManager.h"

#include "CGame.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "commands/CommandToken.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
// The tokens as one console line, each read back whole; a token that no line
// can carry (a double quote, a line break) is said and the line not run.
void RunBossLine(const std::vector<std::wstring>& tokens)
{
    std::wstring line;
    for (const std::wstring& token : tokens)
    {
        std::wstring quoted;
        if (!QuoteCommandToken(token, quoted))
        {
            Diagnostics::Printf("error @ CBossManager::FrameStarted: %ls: \"%ls\" cannot be written on a "
                                "command line\n",
                                tokens.front().c_str(), token.c_str());
            return;
        }
        if (!line.empty())
            line += L' ';
        line += quoted;
    }
    CCommands::GetSingleton()->Execute(line, ECommandTrust::Data);
}
} // namespace

CBossManager::CBossManager()
{
    Diagnostics::Line("CBossManager::CBossManager()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CBossManager::~CBossManager()
{
    Diagnostics::Line("CBossManager::~CBossManager()");
}

void CBossManager::AddBoss(const std::string& aiScheme, const std::wstring& physicalName, float radius,
                           const std::string& playlist)
{
    mBosses.push_back(SBoss{aiScheme, physicalName, radius, playlist});
}

void CBossManager::RemoveBoss(CPhysical* physical)
{
    if (!physical || mActiveBoss.Get() != physical)
        return;
    EndFight();
    const auto found = std::find_if(mBosses.begin(), mBosses.end(),
                                    [physical](const SBoss& boss) { return boss.name == physical->mName; });
    if (found != mBosses.end())
        mBosses.erase(found);
}

void CBossManager::ForgetDeadBoss(CPhysical* physical)
{
    if (!physical)
        return;
    if (mActiveBoss.Get() == physical)
    {
        RemoveBoss(physical);
        return;
    }
    if (physical->mName.empty())
        return;
    // Killed before its fight: no fight is left to start, and its record
    // would only name a monster that is gone.
    const auto found = std::find_if(mBosses.begin(), mBosses.end(),
                                    [physical](const SBoss& boss) { return boss.name == physical->mName; });
    if (found != mBosses.end())
        mBosses.erase(found);
}

void CBossManager::SetActiveBoss(CPhysical* enemy)
{
    if (enemy == mActiveBoss.Get())
        return;
    EndFight();
    mActiveBoss = enemy;
}

void CBossManager::EndFight()
{
    const CEnemy* boss = dynamic_cast<const CEnemy*>(mActiveBoss.Get());
    if (CActorAI* ai = boss ? boss->GetAI() : nullptr)
    {
        ai->mStruck = false;
        ai->mInBossFight = false;
    }
    mActiveBoss = nullptr;
}

void CBossManager::Clear()
{
    EndFight();
    mBosses.clear();
}

std::string CBossManager::Serialize() const
{
    std::ostringstream out;
    ClassicStreamScope classic(out);
    for (const SBoss& boss : mBosses)
    {
        // Names with blanks go in quotes; one a token cannot carry is written
        // as it stands (a save refuses it before asking).
        std::string name = WStringToUtf8(boss.name);
        std::string scheme = boss.aiScheme;
        std::string playlist = boss.playlist;
        QuoteCommandToken(name, name);
        QuoteCommandToken(scheme, scheme);
        if (!playlist.empty())
            QuoteCommandToken(playlist, playlist);
        out << "set-boss " << name << ' ' << scheme << ' ' << boss.radius << ' ' << playlist << '\n';
    }
    return out.str();
}

void CBossManager::ForgetBlowsAtPosts()
{
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    for (const SBoss& boss : mBosses)
    {
        const CEnemy* enemy = dynamic_cast<const CEnemy*>(physicals->FindPhysical(boss.name));
        CActorAI* ai = enemy ? enemy->GetAI() : nullptr;
        // A stray blow while another fight ran would otherwise start this
        // one's the moment that ends, wherever the players were by then.
        if (ai && enemy != mActiveBoss.Get() && ai->mStruck && ai->IsAtPost())
            ai->mStruck = false;
    }
}

void CBossManager::FrameStarted(float /*secondsElapsed*/)
{
    if (mActiveBoss)
    {
        ForgetBlowsAtPosts();
        return;
    }
    if (mBosses.empty())
        return;
    const std::vector<CPlayer*> players = CPlayerManager::GetSingleton()->GetPlayers();
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    for (size_t i = 0; i < mBosses.size();)
    {
        CEnemy* enemy = dynamic_cast<CEnemy*>(physicals->FindPhysical(mBosses[i].name));
        if (!enemy)
        {
            // Its monster is gone for good (destroyed, swept, never made):
            // said once, not at every step.
            Diagnostics::Printf("error @ CBossManager::FrameStarted: Bad boss ID: %ls!\n",
                                mBosses[i].name.c_str());
            mBosses.erase(mBosses.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A boss struck from afar fights as one a player came near: it is
        // not to be worn down where it waits.
        const CActorAI* ai = enemy->GetAI();
        bool begins = ai && ai->mStruck;
        for (const CPlayer* player : players)
        {
            const sf::Vector2f offset = enemy->mPosition - player->mPosition;
            begins = begins || mBosses[i].radius > std::sqrt(offset.x * offset.x + offset.y * offset.y);
        }
        if (begins)
        {
            StartFight(mBosses[i]);
            return;
        }
        ++i;
    }
}

void CBossManager::StartFight(const SBoss& boss)
{
    // Lines of map data: they run at the data files' trust. Their names go
    // in quotes as a save writes them, so "big walker" is one name and not
    // two.
    if (!boss.playlist.empty())
        RunBossLine({L"load-playlist", StringToWString(boss.playlist)});
    if (!boss.aiScheme.empty())
        RunBossLine({L"set-ai-scheme", boss.name, StringToWString(boss.aiScheme)});
    // The lines may have removed the monster.
    CEnemy* enemy = dynamic_cast<CEnemy*>(CPhysicalManager::GetSingleton()->FindPhysical(boss.name));
    mActiveBoss = enemy;
    // In its fight a boss sees its foes wherever they stand, so that one
    // struck from beyond its sight comes for them.
    if (CActorAI* ai = enemy ? enemy->GetAI() : nullptr)
        ai->mInBossFight = true;
}
