#include "Logic/boss/CBossManager.h"

#include "Logic/CPhysical.h"
#include "Utils/Diagnostics.h"

#include <algorithm>

CBossManager::CBossManager()
{
    Diagnostics::Line("CBossManager::CBossManager()");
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
    mActiveBoss = nullptr;
    const auto found = std::find_if(mBosses.begin(), mBosses.end(),
                                    [physical](const SBoss& boss) { return boss.name == physical->mName; });
    if (found != mBosses.end())
        mBosses.erase(found);
}

void CBossManager::ClearBosses()
{
    mActiveBoss = nullptr;
    mBosses.clear();
}
