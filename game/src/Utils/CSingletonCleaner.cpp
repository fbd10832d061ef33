#include "Utils/CSingletonCleaner.h"

#include "Utils/CCleanupable.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"

#include <algorithm>

CSingletonCleaner* CSingletonCleaner::msInstance = nullptr;

CSingletonCleaner::CSingletonCleaner()
{
    Diagnostics::Line("CSingletonCleaner::CSingletonCleaner()");
    msInstance = this;
}

CSingletonCleaner::~CSingletonCleaner()
{
    Diagnostics::Line("CSingletonCleaner::~CSingletonCleaner()");
    HV_ASSERT_AT(msInstance, "msInstance", "..\\..\\game\\src\\Utils\\CSingletonCleaner", 20);
    CleanupAll();
    mServices.clear();
    msInstance = nullptr;
}

void CSingletonCleaner::Register(CCleanupable* service)
{
    HV_ASSERT_AT(msInstance,
                 "msInstance && \"CSingletonCleaner should be created in main and not accesed otherwise\"",
                 "..\\..\\game\\src\\Utils\\CSingletonCleaner", 7);
    HV_ASSERT_AT(!mDestroying,
                 "!mDestroying && \"a service was created while the services were being destroyed\"",
                 __FILE__, __LINE__);
    mServices.push_back(Entry{service, false});
}

void CSingletonCleaner::Unregister(CCleanupable* service)
{
    mServices.erase(std::remove_if(mServices.begin(), mServices.end(),
                                   [service](const Entry& entry) { return entry.service == service; }),
                    mServices.end());
}

void CSingletonCleaner::CleanupAll()
{
    // The list is searched anew after every Cleanup, which may have created
    // services (cleaned up next) or deleted some (gone from the list).
    for (;;)
    {
        auto next = std::find_if(mServices.rbegin(), mServices.rend(),
                                 [](const Entry& entry) { return !entry.cleanedUp; });
        if (next == mServices.rend())
            return;
        next->cleanedUp = true;
        next->service->Cleanup();
    }
}

void CSingletonCleaner::DestroyAll()
{
    // Every Cleanup runs while every service still exists, as at shutdown;
    // only then do the objects go.
    CleanupAll();
    mDestroying = true;
    while (!mServices.empty())
    {
        CCleanupable* service = mServices.back().service;
        mServices.pop_back();
        delete service;
    }
    mDestroying = false;
}
