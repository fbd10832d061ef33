#ifndef COMMANDENTRY_H
#define COMMANDENTRY_H

#include <cstddef>
#include <string>
#include <vector>

// A console command: token 0 is the command name as it stood on the line. It
// reports on the console; the interpreter never learns whether it succeeded.
typedef void (*CommandHandler)(size_t argc, const std::vector<std::wstring>& argv);

// One row of a static command table; a table ends with a row of three nulls.
// The help key is "$MAN_" and the name in upper case with "_" for "-".
struct CommandEntry
{
    const wchar_t* name;
    const char* help;
    CommandHandler handler;
};

#endif
