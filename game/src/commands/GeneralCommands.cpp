#include "commands/GeneralCommands.h"

#include "commands/ScriptFile.h"
#include "console/CConsole.h"

const CommandEntry gGeneralCommands[] = {
    {L"exec", "$MAN_EXEC", &CmdExec},
    {nullptr, nullptr, nullptr},
};

void CmdExec(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        CConsole::GetSingleton()->Printf(L"usage: %ls folder_name/file_name", argv[0].c_str());
        return;
    }
    const bool ignoreWarnings = argc >= 3 && argv[2] == L"ignore_warnings";
    RunScriptFile(argv[1], ignoreWarnings);
}
