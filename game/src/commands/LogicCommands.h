#ifndef LOGICCOMMANDS_H
#define LOGICCOMMANDS_H

#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

// The logic table: physicals, AI schemes, players and their abilities,
// experience, aspects, god mode, quests, cutscenes, conversations, bosses,
// achievements, the bestiary, the difficulty factor, the score and the arcade
// mode. The game logic registers it when it is created, after the general
// and map tables. Saved games and the bestiary file are scripts of its lines.
extern const CommandEntry gLogicCommands[];
// Lines of data files (maps, effects, quests) name files inside the working
// tree only.
extern const CommandTrustRule gLogicTrustRules[];

// Registers the table and its trust rules, once per registry.
void RegisterLogicCommands();

class CPhysical;
// A physical of the template under the name, placed and turned; null when
// the template makes none, after the console's line when it is missing.
CPhysical* SpawnFromTemplate(const std::wstring& templateName, const std::wstring& name, float x, float y,
                             int rotation);

void CmdSetPhysicalCategory(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetPhysicalImage(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetPhysicalAnimation(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetPhysicalPosition(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetPhysicalVelocity(size_t argc, const std::vector<std::wstring>& argv);
void CmdSpawnPhysical(size_t argc, const std::vector<std::wstring>& argv);
void CmdSpawnPhysicalRot(size_t argc, const std::vector<std::wstring>& argv);
void CmdSpawnRawPhysical(size_t argc, const std::vector<std::wstring>& argv);
void CmdDestroyPhysical(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetAIScheme(size_t argc, const std::vector<std::wstring>& argv);
void CmdNewPlayer(size_t argc, const std::vector<std::wstring>& argv);
void CmdKillActor(size_t argc, const std::vector<std::wstring>& argv);
void CmdGetAspect(size_t argc, const std::vector<std::wstring>& argv);
void CmdGetBaseAspect(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetAspect(size_t argc, const std::vector<std::wstring>& argv);
void CmdClearPhysicals(size_t argc, const std::vector<std::wstring>& argv);
void CmdSwitchControls(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddXp(size_t argc, const std::vector<std::wstring>& argv);
void CmdGodMode(size_t argc, const std::vector<std::wstring>& argv);
void CmdDisplayEffectDebugData(size_t argc, const std::vector<std::wstring>& argv);
void CmdKillAll(size_t argc, const std::vector<std::wstring>& argv);
void CmdDisplayAbilities(size_t argc, const std::vector<std::wstring>& argv);
void CmdBuyAbility(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetAbility(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddSkillPoints(size_t argc, const std::vector<std::wstring>& argv);
void CmdForceBuyAbility(size_t argc, const std::vector<std::wstring>& argv);
void CmdPlayCutscene(size_t argc, const std::vector<std::wstring>& argv);
void CmdDefineQuestFlag(size_t argc, const std::vector<std::wstring>& argv);
void CmdUndefQuestFlag(size_t argc, const std::vector<std::wstring>& argv);
void CmdGetPinnedAbis(size_t argc, const std::vector<std::wstring>& argv);
void CmdDoDefaultAttack(size_t argc, const std::vector<std::wstring>& argv);
void CmdRandomizeDefaultAttack(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowFps(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetActiveAbility(size_t argc, const std::vector<std::wstring>& argv);
void CmdStartDialog(size_t argc, const std::vector<std::wstring>& argv);
void CmdStartBossFight(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowBoidDebug(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddAchievement(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetSlotAbility(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetDifficultyFactor(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetScore(size_t argc, const std::vector<std::wstring>& argv);
void CmdShowScore(size_t argc, const std::vector<std::wstring>& argv);
void CmdAddScore(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetArcadeMode(size_t argc, const std::vector<std::wstring>& argv);
void CmdBestiaryAdd(size_t argc, const std::vector<std::wstring>& argv);
void CmdSetBoss(size_t argc, const std::vector<std::wstring>& argv);

#endif
