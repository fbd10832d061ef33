#ifndef DISPLAYABLECOMMANDS_H
#define DISPLAYABLECOMMANDS_H

#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

class CDisplayable;

// The displayable table: a free-standing world sprite for scripts, the
// current displayable. The animation manager registers it when it is created.
extern const CommandEntry gDisplayableCommands[];
// The image its lines name stays inside the working tree below full trust.
extern const CommandTrustRule gDisplayableTrustRules[];

// The displayable the commands work on; null before the first
// "spawn-displayable" and once the world is cleared or the map unloaded.
// Replaced ones stay on screen until then.
CDisplayable* GetCurrentDisplayable();

void CmdSpawnDisplayable(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableImage(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayablePosition(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableCenter(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableScale(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableRect(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableAnimation(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableAnimationPlay(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableAnimationStop(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableAnimationLoop(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDisplayableAnimationRewindTo(size_t argc, const std::vector<std::wstring>& argv);

#endif
