#include "Utils/CSingletonCleaner.h"

#include "Utils/CCleanupable.h"
#include "Utils/EngineAssert.h"

#include <cstdio>

CSingletonCleaner* CSingletonCleaner::msInstance = nullptr;

CSingletonCleaner::CSingletonCleaner()
{
    std::fprintf(stderr, "CSingletonCleaner::CSingletonCleaner()\n");
    msInstance = this;
}

CSingletonCleaner::~CSingletonCleaner()
{
    std::fprintf(stderr, "CSingletonCleaner::~CSingletonCleaner()\n");
    HV_ASSERT_AT(msInstance, "msInstance", "..\\..\\game\\src\\Utils\\CSingletonCleaner", 20);
    while (!mServices.empty())
    {
        CCleanupable* service = mServices.back();
        service->Cleanup();
        mServices.pop_back();
    }
    msInstance = nullptr;
}

void CSingletonCleaner::Register(CCleanupable* service)
{
    HV_ASSERT_AT(msInstance, "msInstance && \"CSingletonCleaner should be created in main and not accesed otherwise\"",
                 "..\\..\\game\\src\\Utils\\CSingletonCleaner", 7);
    HV_ASSERT_AT(!mDestroying, "!mDestroying && \"a service was created while the services were being destroyed\"",
                 __FILE__, __LINE__);
    mServices.push_back(service);
}

void CSingletonCleaner::DestroyAll()
{
    // Every Cleanup runs while every service still exists, as at shutdown;
    // only then do the objects go. By index: a Cleanup may still create a
    // service, which is then deleted with the others.
    for (size_t i = mServices.size(); i-- > 0;)
        mServices[i]->Cleanup();
    mDestroying = true;
    while (!mServices.empty())
    {
        CCleanupable* service = mServices.back();
        mServices.pop_back();
        delete service;
    }
    mDestroying = false;
}
