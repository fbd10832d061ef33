#ifndef CAMERACOMMANDS_H
#define CAMERACOMMANDS_H

#include "commands/CommandEntry.h"

// The camera table: what the view follows. The camera registers it when it
// is created.
extern const CommandEntry gCameraCommands[];

void CmdTrailPhysical(size_t argc, const std::vector<std::wstring>& argv);
void CmdTrailStop(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetCameraPosition(size_t argc, const std::vector<std::wstring>& argv);
void CmdTrailPlayers(size_t argc, const std::vector<std::wstring>& argv);
void CmdCameraSwayTo(size_t argc, const std::vector<std::wstring>& argv);

#endif
