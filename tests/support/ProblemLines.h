#ifndef PROBLEMLINES_H
#define PROBLEMLINES_H

#include <sstream>
#include <string>
#include <vector>

// The lines of printed text that report a fault: a warning or an error in
// any of the engine's spellings, and a command the console does not know.
// "No Error", as the audio library reports success, is none.
inline std::vector<std::string> ProblemLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        for (const char* word : {"error", "warning", "ERROR", "WARNING", "Unrecognized command"})
            if (line.find(word) != std::string::npos)
            {
                lines.push_back(line);
                break;
            }
    return lines;
}

#endif
