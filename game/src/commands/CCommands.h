#ifndef CCOMMANDS_H
#define CCOMMANDS_H

#include "Utils/CSingleton.h"

#include <string>

// The registry of console commands and their line interpreter.
class CCommands : public CSingleton<CCommands>
{
    friend class CSingleton<CCommands>;

public:
    void Execute(const std::wstring& line);

private:
    CCommands();
};

#endif
