#ifndef TESTENVIRONMENT_H
#define TESTENVIRONMENT_H

#include <filesystem>

// What the test program sets up around every test (see TestMain.cpp): a fresh
// working directory of the test's own, and an engine with no services. After
// the test every service is cleaned up and deleted, the engine's process-wide
// state is reset and the working directory is removed, so tests pass alone,
// all in one process, in any order and repeated.
namespace TestEnvironment
{
// The working directory the current test started in.
const std::filesystem::path& WorkingDir();

// Cleans up and deletes every engine service (the newest first) and resets
// the engine's process-wide state, as between two tests; the next accessor
// call starts a service afresh.
void RestartEngine();
} // namespace TestEnvironment

#endif
