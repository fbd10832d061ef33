#ifndef PLAYPROBLEMS_H
#define PLAYPROBLEMS_H

#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "support/CapturedStderr.h"
#include "support/ProblemLines.h"

#include <sstream>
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

// What the player was told of key sequences that came to nothing: a key
// lost on the way leaves one of these.
inline std::vector<std::string> LostSequences(const CapturedStderr& captured)
{
    std::vector<std::string> lost;
    std::istringstream lines(captured.Text());
    for (std::string line; std::getline(lines, line);)
        if (line.find("sequence time exceeded") != std::string::npos ||
            line.find("Sequence not found") != std::string::npos)
            lost.push_back(line);
    return lost;
}

#endif
