#include "Utils/CSingletonCleaner.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

// Engine services register with the singleton cleaner, which a host creates
// first: the test program is that host. CTest runs every test in a process of
// its own, so each test starts with no services.
int main(int argc, char** argv)
{
    std::setlocale(LC_CTYPE, "");
    setenv("GDK_BACKEND", "x11", 1);
    if (!getenv("ALSOFT_DRIVERS"))
        setenv("ALSOFT_DRIVERS", "null", 1);
    testing::InitGoogleTest(&argc, argv);
    CSingletonCleaner* cleaner = new CSingletonCleaner();
    const int result = RUN_ALL_TESTS();
    // A test may have replaced the cleaner; delete whichever is current.
    (void)cleaner;
    delete CSingletonCleaner::GetInstance();
    return result;
}
