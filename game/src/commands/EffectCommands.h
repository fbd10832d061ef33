#ifndef EFFECTCOMMANDS_H
#define EFFECTCOMMANDS_H

#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

// The effects table ("effects-init", "show-graphical-effect", "load-items",
// "clear-items", "add-to-pm", "msg"). It is not registered at start-up:
// "add-effect-commands" appends it, once.
extern const CommandEntry gEffectCommands[];
// The files its lines name stay inside the working tree below full trust.
extern const CommandTrustRule gEffectTrustRules[];

void CmdEffectsInit(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowGraphicalEffect(size_t argc, const std::vector<std::wstring>& argv);
void CmdLoadItems(size_t argc, const std::vector<std::wstring>& argv);
void CmdClearItems(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddToPm(size_t argc, const std::vector<std::wstring>& argv);
void CmdMsg(size_t argc, const std::vector<std::wstring>& argv);

#endif
