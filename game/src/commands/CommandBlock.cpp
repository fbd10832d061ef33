#include "commands/CommandBlock.h"

#include "commands/CCommands.h"
#include "console/CConsole.h"

#include "Utils/StringUtils.h"

bool CommandBlock::Update(float secondsElapsed, unsigned& budget)
{
    // What is left of the step after the wait is not carried over.
    mDelay -= secondsElapsed;
    if (mDelay < 0.0f)
        mDelay = 0.0f;
    if (mDelay != 0.0f)
        return true;
    while (mNextLine < mLines.size() && !(mDelay > 0.0f))
    {
        if (budget == 0)
            return false;
        --budget;
        // A copy: the line may record or close other blocks while it runs.
        const std::wstring line = mLines[mNextLine];
        const ECommandTrust trust = mNextLine < mLineTrust.size() ? mLineTrust[mNextLine] : mTrust;
        CCommands::GetSingleton()->ExecuteLine(this, mVariables, line, trust);
        ++mNextLine;
    }
    return true;
}

void CommandBlock::AddLine(const std::wstring& line, ECommandTrust callerTrust)
{
    mLines.push_back(line);
    mLineTrust.push_back(LessTrusted(mTrust, callerTrust));
}

void CommandBlock::AddDelay(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc != 2)
    {
        CConsole::GetSingleton()->Printf(L"usage: delay time; usable only from a block");
        return;
    }
    // Read in the classic locale whatever the toolkit set: "0.5" is half a
    // second everywhere.
    float value = 0.0f;
    if (!TryStringToFloat(WStringToUtf8(argv[1]), value))
    {
        CConsole::GetSingleton()->Printf(L"usage: delay time; unable to parse time value");
        return;
    }
    mDelay += value;
}
