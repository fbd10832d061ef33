#include "support/TestEnvironment.h"

#include "Utils/CSingletonCleaner.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"
#include "input/CBindManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace
{
std::unique_ptr<TempFolder> gWorkingDir;
std::filesystem::path gStartDir;

// Engine services register with the singleton cleaner, which the host creates
// first: the test program is that host. Around every test it gives the test a
// working directory of its own and an engine with no services.
class PerTestEnvironment : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        if (!CSingletonCleaner::GetInstance())
            new CSingletonCleaner();
        gWorkingDir = std::make_unique<TempFolder>();
        std::filesystem::current_path(gWorkingDir->Path());
    }

    // Runs after the test's fixture is gone. The services go while the
    // working directory is still the test's (some write files as they go).
    void OnTestEnd(const testing::TestInfo&) override
    {
        TestEnvironment::RestartEngine();
        std::error_code ec;
        std::filesystem::current_path(gStartDir, ec);
        gWorkingDir.reset();
    }
};
} // namespace

namespace TestEnvironment
{
const std::filesystem::path& WorkingDir()
{
    static const std::filesystem::path none;
    return gWorkingDir ? gWorkingDir->Path() : none;
}

void RestartEngine()
{
    if (CSingletonCleaner* cleaner = CSingletonCleaner::GetInstance())
        cleaner->DestroyAll();
    // Process-wide state outside the services: what the next test must find
    // as a fresh process would have it.
    System::Input::CBindManager::RemoveAllBindManagers();
    EngineSeedRand(1);
}
} // namespace TestEnvironment

int main(int argc, char** argv)
{
    std::setlocale(LC_CTYPE, "");
    setenv("GDK_BACKEND", "x11", 1);
    // No session bus. Given no address, the toolkit starts a helper process
    // to launch one at its first use of the bus (the file chooser's, the
    // accessibility bridge's), and given the desktop's, the tests would
    // reach the user's own session. The settings the toolkit's dialogs keep
    // stay in memory, rather than going over the bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    if (!getenv("ALSOFT_DRIVERS"))
        setenv("ALSOFT_DRIVERS", "null", 1);
    testing::InitGoogleTest(&argc, argv);
    gStartDir = std::filesystem::current_path();
    // Made here too: the child process of a death test of the "threadsafe"
    // style (the test program started again, in the directory it was first
    // started in) hears of no test start.
    new CSingletonCleaner();
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
    {
        gWorkingDir = std::make_unique<TempFolder>();
        std::filesystem::current_path(gWorkingDir->Path());
    }
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestEnvironment());
    const int result = RUN_ALL_TESTS();
    // A test may have replaced the cleaner; delete whichever is current.
    delete CSingletonCleaner::GetInstance();
    return result;
}
