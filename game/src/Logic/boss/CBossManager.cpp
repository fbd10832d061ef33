#include "Logic/boss/CBossManager.h"

#include "Logic/CPhysical.h"
#include "Utils/Diagnostics.h"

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

void CBossManager::ClearBosses()
{
    mActiveBoss = nullptr;
    mBosses.clear();
}
