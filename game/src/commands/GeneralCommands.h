#ifndef GENERALCOMMANDS_H
#define GENERALCOMMANDS_H

#include "commands/CommandEntry.h"

// The general table: scripts and the engine's services from the console. The
// registry registers it right after its own commands.
extern const CommandEntry gGeneralCommands[];

void CmdExec(size_t argc, const std::vector<std::wstring>& argv);
void CmdPause(size_t argc, const std::vector<std::wstring>& argv);
void CmdUnpause(size_t argc, const std::vector<std::wstring>& argv);
void CmdFreeze(size_t argc, const std::vector<std::wstring>& argv);
void CmdTime(size_t argc, const std::vector<std::wstring>& argv);

#endif
