#ifndef CSINGLETON_H
#define CSINGLETON_H

#include "Utils/CCleanupable.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/DowncastUnderConstruction.h"
#include "Utils/EngineAssert.h"

// One process-wide instance of T, created by the first accessor call and
// registered with the singleton cleaner. The program never deletes its
// services; they get one Cleanup call at shutdown. A host that restarts the
// engine deletes them through the cleaner, so destructors reach other services
// only through GetSingletonIfExists.
template <typename T>
class CSingleton : public CCleanupable
{
public:
    static T* GetSingleton()
    {
        if (!msSingleton)
            new T();
        return msSingleton;
    }
    static T* GetInstance() { return GetSingleton(); }

    // The instance if it exists, without creating it (for destructors and
    // shutdown paths that must not bring a service back to life).
    static T* GetSingletonIfExists() { return msSingleton; }

protected:
    CSingleton()
    {
        HV_ASSERT_AT(!msSingleton, "!msSingleton", "game\\src\\Utils/CSingleton", 14);
        // Published before T is built, so services its constructor reaches find it.
        msSingleton = DowncastUnderConstruction<T>(this);
        CSingletonCleaner* cleaner = CSingletonCleaner::GetInstance();
        HV_ASSERT_AT(
            cleaner,
            "msInstance && \"CSingletonCleaner should be created in main and not accesed otherwise\"",
            "..\\..\\game\\src\\Utils\\CSingletonCleaner", 7);
        cleaner->Register(this);
    }

    ~CSingleton() override
    {
        HV_ASSERT_AT(msSingleton, "msSingleton", "game\\src\\Utils/CSingleton", 21);
        msSingleton = nullptr;
        if (CSingletonCleaner* cleaner = CSingletonCleaner::GetInstance())
            cleaner->Unregister(this);
    }

public:
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

private:
    static inline T* msSingleton = nullptr;
};

#endif
