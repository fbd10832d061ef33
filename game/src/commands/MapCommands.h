#ifndef MAPCOMMANDS_H
#define MAPCOMMANDS_H

#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

// The map table: loading, saving and writing maps, regions and scene
// statistics. The registry registers it right after the general table.
extern const CommandEntry gMapCommands[];
extern const CommandTrustRule gMapTrustRules[];

void CmdLoadMap(size_t argc, const std::vector<std::wstring>& argv);
void CmdUnloadMap(size_t argc, const std::vector<std::wstring>& argv);
void CmdPrintSceneStats(size_t argc, const std::vector<std::wstring>& argv);
void CmdCreateWall(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowRegion(size_t argc, const std::vector<std::wstring>& argv);
void CmdEditorHelp(size_t argc, const std::vector<std::wstring>& argv);
void CmdSaveMap(size_t argc, const std::vector<std::wstring>& argv);
void CmdSaveEmptyMap(size_t argc, const std::vector<std::wstring>& argv);
void CmdDeleteRegion(size_t argc, const std::vector<std::wstring>& argv);
void CmdGenerateRandomMap(size_t argc, const std::vector<std::wstring>& argv);

// A map name without "/" is a file of data/maps/; any other is a path.
std::string MapPathFromName(const std::wstring& name);

#endif
