#include "Utils/CSingletonCleaner.h"

#include "Utils/CCleanupable.h"
#include "Utils/Diagnostics.h"
#include "Utils/EngineAssert.h"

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
    mServices.push_back(service);
}
