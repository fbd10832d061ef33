#include "commands/CCommands.h"

#include <cstdio>

CCommands::CCommands()
{
    std::fprintf(stderr, "CCommands::CCommands()\n");
}

void CCommands::Execute(const std::wstring& line)
{
}
