/*
 * Reports a failed check through Diagnostics::Fatal, which flushes stderr before abort ends the
 * process.
 */
#include "Utils/EngineAssert.h"

#include "Utils/Diagnostics.h"
#include "Utils/WideFormat.h"

#include <cstdlib>

void EngineAssertFailed(const char* text, const char* file, int line)
{
    Diagnostics::Fatal(FormatNarrow("Assertion failed: %s, file %s, line %d\n", text, file, line));
    std::abort();
}
