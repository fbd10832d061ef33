#ifndef SCRIPTFILE_H
#define SCRIPTFILE_H

#include "commands/CommandTrust.h"

#include <string>
#include <vector>

// Scripts: text files of command lines, found as named or as
// "data/console/<name>.console".

// Deepest nesting of scripts that run scripts; a script that runs itself
// stops here instead of exhausting the stack.
constexpr int kMaxScriptNesting = 32;

// The path of the script and its lines (line feeds removed), read whole; false
// when neither place holds a readable file. With `scriptsOnly` the name is
// looked up only as "data/console/<name>.console".
bool ReadScriptFile(const std::string& name, std::string& path, std::vector<std::string>& lines,
                    bool scriptsOnly = false);

// Runs every line of the script through the interpreter at the caller's
// trust, as if typed. Below Full only a bare name of data/console runs. A
// missing script is reported unless `ignoreWarnings` is set.
void RunScriptFile(const std::wstring& name, bool ignoreWarnings, ECommandTrust trust);

#endif
