#include "Utils/CSingleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> gCleanupLog;

class ServiceA : public CSingleton<ServiceA>
{
    friend class CSingleton<ServiceA>;

public:
    void Cleanup() override { gCleanupLog.push_back("A"); }

private:
    ServiceA() = default;
};

class ServiceB : public CSingleton<ServiceB>
{
    friend class CSingleton<ServiceB>;

public:
    void Cleanup() override { gCleanupLog.push_back("B"); }

private:
    ServiceB() = default;
};
} // namespace

TEST(CSingleton, AccessorCreatesOnceAndCleanerRunsCleanupsInReverseOrder)
{
    // The test program's own cleaner already exists; a second one would be a
    // programming error, so this test checks the order through a fresh
    // process-wide cleaner only after releasing the first.
    delete CSingletonCleaner::GetInstance();
    auto* cleaner = new CSingletonCleaner();

    ServiceA* a = ServiceA::GetSingleton();
    ServiceB* b = ServiceB::GetSingleton();
    EXPECT_EQ(ServiceA::GetSingleton(), a);
    EXPECT_EQ(ServiceB::GetInstance(), b);

    delete cleaner;
    EXPECT_EQ(gCleanupLog, (std::vector<std::string>{"B", "A"}));
    // Services survive their cleanup; only the hook ran.
    EXPECT_EQ(ServiceA::GetSingletonIfExists(), a);
    new CSingletonCleaner();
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
