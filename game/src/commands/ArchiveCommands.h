#ifndef ARCHIVECOMMANDS_H
#define ARCHIVECOMMANDS_H

#include "commands/CommandEntry.h"

// The commands of the general table that inspect and build the packed data
// archive. Changes stay in memory until "vfs-save" writes them.
void CmdListVfsContents(size_t argc, const std::vector<std::wstring>& argv);
void CmdForceLoadAll(size_t argc, const std::vector<std::wstring>& argv);
void CmdVfsExtract(size_t argc, const std::vector<std::wstring>& argv);
void CmdVfsAdd(size_t argc, const std::vector<std::wstring>& argv);
void CmdVfsRemove(size_t argc, const std::vector<std::wstring>& argv);
void CmdVfsSave(size_t argc, const std::vector<std::wstring>& argv);
void CmdVfsLoad(size_t argc, const std::vector<std::wstring>& argv);
void CmdVfsContains(size_t argc, const std::vector<std::wstring>& argv);
void CmdVfsClear(size_t argc, const std::vector<std::wstring>& argv);

#endif
