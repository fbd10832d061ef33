#ifndef SAVEGAMECOMMANDS_H
#define SAVEGAMECOMMANDS_H

#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

namespace Map
{
class CObjectDescriptor;
}

// The commands a saved game restores its world and its story with, beyond
// those of the logic table: the state of the map's lairs and the monsters
// they made, the latched conditions of the map's objects and regions, each
// quest's place and counters, the notepad and the quest items. The game
// logic registers the table with its own. Map objects and regions are named
// by their number in the current map's file (0 for the first), which holds
// however the registry renames or forgets their physicals.
extern const CommandEntry gSaveGameCommands[];
extern const CommandTrustRule gSaveGameTrustRules[];

// Registers the table and its trust rules, once per registry.
void RegisterSaveGameCommands();

// The current map's object of the number the token gives; null, after a line
// naming the command, when the token is no such number.
const Map::CObjectDescriptor* MapObjectByNumber(const std::wstring& command, const std::wstring& token);

void CmdSetLairState(size_t argc, const std::vector<std::wstring>& argv);
void CmdSpawnLairMonster(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetConditionLatch(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetQuestNode(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetQuestCounter(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddNotepadPage(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddQuestItem(size_t argc, const std::vector<std::wstring>& argv);

#endif
