#ifndef ENGINEASSERT_H
#define ENGINEASSERT_H

// Programming-error checks. They stay active in release builds: a broken
// invariant must stop the program with the expression, file and line, never
// carry on with corrupted state.
[[noreturn]] void EngineAssertFailed(const char* text, const char* file, int line);

#define HV_ASSERT_AT(cond, text, file, line)                                                                 \
    do                                                                                                       \
    {                                                                                                        \
        if (!(cond))                                                                                         \
            EngineAssertFailed(text, file, line);                                                            \
    } while (0)

#define HV_ASSERT(cond) HV_ASSERT_AT(cond, #cond, __FILE__, __LINE__)

#endif
