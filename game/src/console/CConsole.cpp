#include "console/CConsole.h"

#include "Utils/StringUtils.h"
#include "Utils/WideFormat.h"
#include "commands/CCommands.h"

#include <cstdarg>
#include <cstdio>

CConsole::CConsole()
{
    std::fprintf(stderr, "CConsole::CConsole()\n");
    CCommands::GetSingleton();
}

void CConsole::Printf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::wstring text = FormatWideV(format, args);
    va_end(args);
    Print(text);
}

void CConsole::Print(const std::wstring& text)
{
    const std::string bytes = WStringToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}
