#include "Utils/CSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> gLog;

class ServiceA : public CSingleton<ServiceA>
{
    friend class CSingleton<ServiceA>;

public:
    ~ServiceA() override { gLog.push_back("delete A"); }
    void Cleanup() override { gLog.push_back("cleanup A"); }

private:
    ServiceA() = default;
};

class ServiceB : public CSingleton<ServiceB>
{
    friend class CSingleton<ServiceB>;

public:
    ~ServiceB() override { gLog.push_back("delete B"); }
    void Cleanup() override { gLog.push_back("cleanup B"); }

private:
    ServiceB() = default;
};
} // namespace

TEST(CSingleton, AccessorCreatesOnceAndTheCleanerCleansUpTheNewestFirst)
{
    // The program's shutdown, with a cleaner of the test's own: the test
    // program's cleaner has no services yet, so it can go.
    delete CSingletonCleaner::GetInstance();
    auto* cleaner = new CSingletonCleaner();
    gLog.clear();

    ServiceA* a = ServiceA::GetSingleton();
    ServiceB* b = ServiceB::GetSingleton();
    EXPECT_EQ(ServiceA::GetSingleton(), a);
    EXPECT_EQ(ServiceB::GetInstance(), b);

    delete cleaner;
    EXPECT_EQ(gLog, (std::vector<std::string>{"cleanup B", "cleanup A"}));
    // The program's services survive their cleanup; only the hook ran.
    EXPECT_EQ(ServiceA::GetSingletonIfExists(), a);

    // Nothing owns them now: they go by hand, so the next test finds none.
    new CSingletonCleaner();
    delete b;
    delete a;
    EXPECT_EQ(ServiceA::GetSingletonIfExists(), nullptr);
}

TEST(CSingleton, DestroyAllCleansUpEveryServiceThenDeletesThemNewestFirst)
{
    gLog.clear();
    CSingletonCleaner* cleaner = CSingletonCleaner::GetInstance();
    ServiceA::GetSingleton();
    ServiceB::GetSingleton();

    cleaner->DestroyAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"cleanup B", "cleanup A", "delete B", "delete A"}));
    EXPECT_EQ(ServiceA::GetSingletonIfExists(), nullptr);
    EXPECT_EQ(ServiceB::GetSingletonIfExists(), nullptr);
    EXPECT_EQ(cleaner->GetServiceCount(), 0u);

    // The next accessor call starts the service afresh, registered anew.
    gLog.clear();
    EXPECT_NE(ServiceA::GetSingleton(), nullptr);
    EXPECT_EQ(cleaner->GetServiceCount(), 1u);
    cleaner->DestroyAll();
    EXPECT_EQ(gLog, (std::vector<std::string>{"cleanup A", "delete A"}));
}

TEST(CSingletonDeathTest, ASecondInstanceIsAProgrammingError)
{
    struct Probe : CSingleton<Probe>
    {
        Probe() = default;
    };
    Probe::GetSingleton();
    EXPECT_DEATH(new Probe(), "!msSingleton");
}

namespace
{
struct Late : CSingleton<Late>
{
};
// Created before Late, so deleted after it: with `recreates` its accessor
// call would create a service nobody deletes.
struct Early : CSingleton<Early>
{
    ~Early() override
    {
        if (recreates)
            Late::GetSingleton();
    }
    static inline bool recreates = false;
};
} // namespace

TEST(CSingletonDeathTest, ADestructorBringingAServiceBackIsAProgrammingError)
{
    Early::GetSingleton();
    Late::GetSingleton();
    EXPECT_DEATH(
        {
            Early::recreates = true;
            CSingletonCleaner::GetInstance()->DestroyAll();
        },
        "a service was created while the services were being destroyed");
}
