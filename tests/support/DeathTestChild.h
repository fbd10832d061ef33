#ifndef DEATHTESTCHILD_H
#define DEATHTESTCHILD_H

#include <cstdio>
#include <cstdlib>

// Ends a death test's child process at once with the code. The leak check
// at a process's normal exit stops every thread, the GL driver's among them,
// which at times crashes the leak checker itself, and the parent would take
// that crash for the child's; the test program's own exit checks for leaks.
[[noreturn]] inline void EndDeathTestChild(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

#endif
