#include "commands/GeneralCommands.h"

#include "commands/ScriptFile.h"
#include "CGame.h"
#include "CTimeManipulator.h"
#include "console/CConsole.h"

const CommandEntry gGeneralCommands[] = {
    {L"exec", "$MAN_EXEC", &CmdExec},
    {L"pause", "$MAN_PAUSE", &CmdPause},
    {L"unpause", "$MAN_UNPAUSE", &CmdUnpause},
    {L"freeze", "$MAN_FREEZE", &CmdFreeze},
    {L"unfreeze", "$MAN_UNFREEZE", &CmdFreeze},
    {L"time", "$MAN_TIME", &CmdTime},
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

void CmdPause(size_t argc, const std::vector<std::wstring>& argv)
{
    CGame::GetSingleton()->mPaused = true;
}

void CmdUnpause(size_t argc, const std::vector<std::wstring>& argv)
{
    CGame::GetSingleton()->mPaused = false;
}

void CmdFreeze(size_t argc, const std::vector<std::wstring>& argv)
{
    // Nothing in the engine lets the world run again once frozen: the editor
    // is a frozen world for good. Saying so beats pretending to unfreeze.
    CGame::GetSingleton()->mFrozen = true;
    if (argv[0] == L"unfreeze")
        CConsole::GetSingleton()->Printf(L"unfreeze: not available, the world stays frozen");
}

void CmdTime(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* usage = L"usage: time [<slower, faster, reverse (do NOT use reverse - it's just for fun ;p)>] - "
                           L"no args returns time to normal";
    CTimeManipulator* time = CTimeManipulator::GetSingleton();
    if (argc == 2)
    {
        if (argv[1] == L"slower")
        {
            time->SetMode(CTimeManipulator::Slower);
            CConsole::GetSingleton()->Printf(L"Bullet time ON!");
        }
        else if (argv[1] == L"faster")
        {
            time->SetMode(CTimeManipulator::Faster);
            CConsole::GetSingleton()->Printf(L"Shift time ON!");
        }
        else if (argv[1] == L"reverse")
        {
            time->SetMode(CTimeManipulator::Reverse);
            CConsole::GetSingleton()->Printf(L"Reverse time ON! What have you done, you fool!");
        }
        else
            CConsole::GetSingleton()->Printf(L"%ls", usage);
        return;
    }
    time->SetMode(CTimeManipulator::Normal);
    CConsole::GetSingleton()->Printf(L"Time is back to normal");
    CConsole::GetSingleton()->Printf(L"%ls", usage);
}
