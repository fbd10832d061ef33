#include "Logic/CPhysicalManager.h"

#include "CGame.h"
#include "Logic/CCollisionResolver.h"
#include "Logic/CPhysical.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "Utils/Diagnostics.h"
#include "console/CConsole.h"

CPhysicalManager::CPhysicalManager()
{
    Diagnostics::Line("CPhysicalManager::CPhysicalManager()");
    CGame::GetSingleton()->AddFrameListener(this);
    CCamera::GetSingleton()->SetTargetFinder(this);
}

CPhysicalManager::~CPhysicalManager()
{
    Diagnostics::Line("CPhysicalManager::~CPhysicalManager()");
    KillAll(true);
}

ICameraTarget* CPhysicalManager::FindCameraTarget(const std::wstring& name) const
{
    return FindPhysical(name);
}

void CPhysicalManager::MakeUniqueName(std::wstring& name)
{
    if (!name.empty() && !mNamedPhysicals.count(name))
        return;
    do
        name = L"physical" + std::to_wstring(mNextNameNumber++);
    while (mNamedPhysicals.count(name));
}

bool CPhysicalManager::ReserveName(std::wstring& name)
{
    MakeUniqueName(name);
    if (mNamedPhysicals.count(name))
    {
        CConsole::GetSingleton()->Printf(
            L"PhysicalsManager::Create<T> - %ls key already in mNamedPhysicals map", name.c_str());
        return false;
    }
    // Held while the physical is built, so nothing else takes the name.
    mNamedPhysicals[name] = nullptr;
    return true;
}

void CPhysicalManager::Register(CPhysical* physical, const std::wstring& name)
{
    physical->mIndex = static_cast<int32_t>(mPhysicals.size());
    mPhysicals.push_back(physical);
    if (!name.empty())
        mNamedPhysicals[name] = physical;
}

CPhysical* CPhysicalManager::FindPhysical(const std::wstring& name) const
{
    const auto it = mNamedPhysicals.find(name);
    return it == mNamedPhysicals.end() ? nullptr : it->second;
}

void CPhysicalManager::Detach(CPhysical* physical)
{
    const size_t index = static_cast<size_t>(physical->mIndex);
    if (physical->mIndex < 0 || index >= mPhysicals.size() || mPhysicals[index] != physical)
        return;
    CPhysical* last = mPhysicals.back();
    mPhysicals[index] = last;
    last->mIndex = static_cast<int32_t>(index);
    mPhysicals.pop_back();
    physical->mIndex = -1;
    const auto named = mNamedPhysicals.find(physical->mName);
    if (named != mNamedPhysicals.end() && named->second == physical)
        mNamedPhysicals.erase(named);
}

void CPhysicalManager::UnregisterPhysical(CPhysical* physical)
{
    if (!physical || physical->mIndex < 0)
        return;
    if (IsInWorldStep())
    {
        physical->mDead = true;
        return;
    }
    Detach(physical);
    // Its death events wait until it is gone (see CQuestManager::HoldEvents).
    Quests::CQuestEventHold hold;
    delete physical;
}

void CPhysicalManager::DeletePhysical(const std::wstring& name)
{
    const auto it = mNamedPhysicals.find(name);
    if (it == mNamedPhysicals.end())
        return;
    CPhysical* physical = it->second;
    if (IsInWorldStep())
    {
        if (physical)
            physical->mDead = true;
        return;
    }
    mNamedPhysicals.erase(it);
    UnregisterPhysical(physical);
}

void CPhysicalManager::FrameStarted(float secondsElapsed)
{
    if (IsInWorldStep())
        return;
    std::vector<CPhysical*> dead;
    for (CPhysical* physical : mPhysicals)
        if (physical->mDead)
            dead.push_back(physical);
    // All of them leave the registry before the first is deleted: a death
    // event may run a quest's commands, and a sweep those start must not
    // find them again.
    for (CPhysical* physical : dead)
        Detach(physical);
    // Their death events are dispatched once the last of them is deleted: a
    // quest action must not meet a half-deleted physical through a safe
    // pointer, nor delete what this loop deletes next.
    Quests::CQuestEventHold hold;
    for (CPhysical* physical : dead)
        delete physical;
}

void CPhysicalManager::KillAll(bool sweepNow)
{
    for (CPhysical* physical : mPhysicals)
        physical->mDead = true;
    if (sweepNow)
        FrameStarted(0.0f);
}

void CPhysicalManager::ResolveCollisions()
{
    // A reaction that runs another sweep (a script stepping the world) finds
    // this one running and leaves it alone.
    if (mResolvingCollisions)
        return;
    CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    if (!tree)
        return;
    mResolvingCollisions = true;
    BeginWorldStep();
    CCollisionResolver::ResolveCollisions(*tree);
    EndWorldStep();
    mResolvingCollisions = false;
}
