#ifndef CCONSOLE_H
#define CCONSOLE_H

#include "Utils/CSingleton.h"

#include <string>

// The engine's log of user-facing messages. Every line is echoed to the
// standard error stream.
class CConsole : public CSingleton<CConsole>
{
    friend class CSingleton<CConsole>;

public:
    // Wide printf: "%s" and "%ls" take wide strings, "%S" narrow ones.
    void Printf(const wchar_t* format, ...);
    void Print(const std::wstring& text);

private:
    CConsole();
};

#endif
