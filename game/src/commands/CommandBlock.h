#ifndef COMMANDBLOCK_H
#define COMMANDBLOCK_H

#include "commands/CommandTrust.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// Variables in force for a line: a token equal to a key becomes its value.
typedef std::map<std::wstring, std::wstring> CommandVariables;

// The lines recorded between "[" and "]", run one after another in later frame
// steps and paced by "delay".
class CommandBlock
{
public:
    // `trust` is the level of the line that opened the block.
    explicit CommandBlock(ECommandTrust trust = ECommandTrust::Full) : mTrust(trust) {}

    // Records a line from a caller of that trust; it will run at the less
    // trusted of that level and the block's.
    void AddLine(const std::wstring& line, ECommandTrust callerTrust);
    // One frame step of the block: the wait shrinks by the step, then lines run
    // until one of them sets a new wait or the lines are exhausted. Each line
    // run takes one unit of `budget`; false when the budget ran out while a
    // line was ready to run.
    bool Update(float secondsElapsed, unsigned& budget);
    // The "delay" line of a running block.
    void AddDelay(size_t argc, const std::vector<std::wstring>& argv);

    bool IsFinished() const { return mNextLine >= mLines.size(); }

    std::vector<std::wstring> mLines;
    // The level each line runs at, beside mLines.
    std::vector<ECommandTrust> mLineTrust;
    ECommandTrust mTrust;
    float mDelay = 0.0f;
    size_t mNextLine = 0;
    CommandVariables mVariables;
};

#endif
