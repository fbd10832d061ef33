#ifndef PLAYPROBLEMS_H
#define PLAYPROBLEMS_H

#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "support/CapturedStderr.h"
#include "support/ProblemLines.h"

#include <string>
#include <vector>

// The lines that report a fault, printed during a play in the editor's
// canvas: on the standard error stream while it was captured, and on the
// engine's console.
inline std::vector<std::string> PlayProblems(const CapturedStderr& captured)
{
    std::vector<std::string> problems = ProblemLines(captured.Text());
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutput())
        for (const std::string& problem : ProblemLines(WStringToUtf8(line)))
            problems.push_back(problem);
    return problems;
}

#endif
