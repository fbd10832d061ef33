#ifndef GENERALCOMMANDS_H
#define GENERALCOMMANDS_H

#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

// The general table: scripts and the engine's services from the console. The
// registry registers it right after its own commands.
extern const CommandEntry gGeneralCommands[];
// What its commands may do below full trust.
extern const CommandTrustRule gGeneralTrustRules[];

void CmdExec(size_t argc, const std::vector<std::wstring>& argv);
void CmdPrintScreen(size_t argc, const std::vector<std::wstring>& argv);
void CmdCaptureScreen(size_t argc, const std::vector<std::wstring>& argv);
void CmdClean(size_t argc, const std::vector<std::wstring>& argv);
void CmdQuit(size_t argc, const std::vector<std::wstring>& argv);
void CmdClockInfo(size_t argc, const std::vector<std::wstring>& argv);
void CmdEcho(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddEffectCommands(size_t argc, const std::vector<std::wstring>& argv);
void CmdLoadResource(size_t argc, const std::vector<std::wstring>& argv);
void CmdPlayMusic(size_t argc, const std::vector<std::wstring>& argv);
void CmdStopMusic(size_t argc, const std::vector<std::wstring>& argv);
void CmdPause(size_t argc, const std::vector<std::wstring>& argv);
void CmdUnpause(size_t argc, const std::vector<std::wstring>& argv);
void CmdFreeze(size_t argc, const std::vector<std::wstring>& argv);
void CmdUnfreeze(size_t argc, const std::vector<std::wstring>& argv);
void CmdToggleFx(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetVideoMode(size_t argc, const std::vector<std::wstring>& argv);
void CmdParticlesInfo(size_t argc, const std::vector<std::wstring>& argv);
void CmdPlaySound(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowGui(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetLogicState(size_t argc, const std::vector<std::wstring>& argv);
void CmdClearLogic(size_t argc, const std::vector<std::wstring>& argv);
void CmdLoadPlaylist(size_t argc, const std::vector<std::wstring>& argv);
void CmdTime(size_t argc, const std::vector<std::wstring>& argv);
void CmdStartNewGame(size_t argc, const std::vector<std::wstring>& argv);
void CmdExitToMainMenu(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowCursor(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowLoadingScreen(size_t argc, const std::vector<std::wstring>& argv);
void CmdGuiShowMenu(size_t argc, const std::vector<std::wstring>& argv);

// The file "print-screen" writes without a path: the user folder,
// "/screenshot", the time stamp and ".jpg"; when that name is taken (a second
// shot within the same second), "-1", "-2" ... before the extension.
std::string FreeScreenshotPath(const std::string& userFolder, const std::string& timestamp);

#endif
