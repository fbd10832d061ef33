/*
 * Carries out the console commands that act on the game world and its players: physicals, aspects,
 * abilities, experience, score, quest flags, bosses. RegisterLogicCommands hands the command table
 * and its trust rules to CCommands; a handler then gets the line as words, with the command's name
 * in argv[0]. The usual path through a handler is to count the words, look up the target named by
 * argv[1], read the remaining words and call the singleton or object concerned. The helpers in the
 * unnamed namespace do the first steps and print the complaint themselves, so a handler that gets
 * null or false from them just returns. The handlers keep no state of their own between lines, and
 * the same ones serve typed lines, scripts and saved games.
 */
#include "commands/LogicCommands.h"

#include "CGame.h"
#include "CTimeManipulator.h"
#include "GUI/CCutscenePlayer.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CMessageSystem.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CActor.h"
#include "Logic/CActorTemplate.h"
#include "Logic/CBestiary.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Effects/SEffectCounters.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CObjectDescriptor.h"
#include "Utils/NumberLimits.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "commands/SaveGameCommands.h"
#include "console/CConsole.h"
#include "input/CBindManager.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A row gives the typed name, the key of the help text, the handler, and then what the command
// reaches and whether it restores a save; rows that stop earlier take the defaults of CommandEntry
// for the rest. The table is handed over as a bare pointer without a length, so the null row must
// stay last and new commands go above it.
const CommandEntry gLogicCommands[] = {
    {L"set-physical-category", "$MAN_SET_PHYSICAL_CATEGORY", &CmdSetPhysicalCategory,
     ECommandReach::WorldObjects},
    {L"set-physical-image", "$MAN_SET_PHYSICAL_IMAGE", &CmdSetPhysicalImage, ECommandReach::WorldObjects},
    {L"set-physical-animation", "$MAN_SET_PHYSICAL_ANIMATION", &CmdSetPhysicalAnimation,
     ECommandReach::WorldObjects},
    {L"set-physical-position", "$MAN_SET_PHYSICAL_POSITION", &CmdSetPhysicalPosition,
     ECommandReach::WorldObjects, ECommandInSave::Restores},
    {L"set-physical-velocity", "$MAN_SET_PHYSICAL_VELOCITY", &CmdSetPhysicalVelocity,
     ECommandReach::WorldObjects},
    {L"spawn-physical", "$MAN_SPAWN_PHYSICAL", &CmdSpawnPhysical, ECommandReach::WorldObjects},
    // Both spawning commands share one help page.
    {L"spawn-physical-rot", "$MAN_SPAWN_PHYSICAL", &CmdSpawnPhysicalRot, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"spawn-raw-physical", "$MAN_SPAWN_RAW_PHYSICAL", &CmdSpawnRawPhysical, ECommandReach::WorldObjects},
    {L"destroy-physical", "$MAN_DESTROY_PHYSICAL", &CmdDestroyPhysical, ECommandReach::WorldObjects},
    {L"set-ai-scheme", "$MAN_SET_AI_SCHEME", &CmdSetAIScheme, ECommandReach::WorldObjects},
    {L"new-player", "$MAN_NEW_PLAYER", &CmdNewPlayer, ECommandReach::Other, ECommandInSave::Restores},
    {L"kill-actor", "$MAN_KILL_ACTOR", &CmdKillActor, ECommandReach::WorldObjects},
    {L"get-aspect", "$MAN_GET_ASPECT", &CmdGetAspect},
    {L"get-base-aspect", "$MAN_GET_BASE_ASPECT", &CmdGetBaseAspect},
    {L"set-aspect", "$MAN_SET_ASPECT", &CmdSetAspect, ECommandReach::WorldObjects},
    {L"clear-physicals", "$MAN_CLEAR_PHYSICALS", &CmdClearPhysicals, ECommandReach::WorldObjects},
    {L"switch-controls", "$MAN_SWITCH_CONTROLS", &CmdSwitchControls},
    {L"add-xp", "$MAN_ADD_XP", &CmdAddXp, ECommandReach::WorldObjects, ECommandInSave::Restores},
    {L"god-mode", "$MAN_GOD_MODE", &CmdGodMode, ECommandReach::WorldObjects},
    {L"display-effect-debug-data", "$MAN_DISPLAY_EFFECT_DEBUG_DATA", &CmdDisplayEffectDebugData},
    {L"kill-all", "$MAN_KILL_ALL", &CmdKillAll, ECommandReach::WorldObjects},
    {L"display-abilities", "$MAN_DISPLAY_ABILITIES", &CmdDisplayAbilities},
    {L"buy-ability", "$MAN_BUY_ABILITY", &CmdBuyAbility, ECommandReach::WorldObjects},
    {L"set-ability", "$MAN_SET_ABILITY", &CmdSetAbility, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"add-skill-points", "$MAN_ADD_SKILL_POINTS", &CmdAddSkillPoints, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"force-buy-ability", "$MAN_FORCE_BUY_ABILITY", &CmdForceBuyAbility, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"play-cutscene", "$MAN_PLAY_CUTSCENE", &CmdPlayCutscene},
    {L"define-quest-flag", "$MAN_DEFINE_QUEST_FLAG", &CmdDefineQuestFlag, ECommandReach::Other,
     ECommandInSave::Restores},
    {L"undef-quest-flag", "$MAN_UNDEF_QUEST_FLAG", &CmdUndefQuestFlag},
    {L"get-pinned-abis", "$MAN_GET_PINNED_ABIS", &CmdGetPinnedAbis},
    {L"do-default-attack", "$MAN_DO_DEFAULT_ATTACK", &CmdDoDefaultAttack, ECommandReach::WorldObjects},
    {L"randomize-default-attack", "$MAN_RANDOMIZE_DEFAULT_ATTACK", &CmdRandomizeDefaultAttack,
     ECommandReach::WorldObjects},
    {L"show-fps", "$MAN_SHOW_FPS", &CmdShowFps},
    {L"set-active-ability", "$MAN_SET_ACTIVE_ABILITY", &CmdSetActiveAbility, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"start-dialog", "$MAN_START_DIALOG", &CmdStartDialog, ECommandReach::WorldObjects},
    {L"start-boss-fight", "$MAN_START_BOSS_FIGHT", &CmdStartBossFight, ECommandReach::WorldObjects},
    {L"show-boid-debug", "$MAN_SHOW_BOID_DEBUG", &CmdShowBoidDebug},
    {L"add-achievement", "$MAN_ADD_ACHIEVEMENT", &CmdAddAchievement},
    {L"set-slot-ability", "$MAN_SET_SLOT_ABILITY", &CmdSetSlotAbility, ECommandReach::Other,
     ECommandInSave::Restores},
    {L"set-difficulty-factor", "$MAN_SET_DIFFICULTY_FACTOR", &CmdSetDifficultyFactor, ECommandReach::Other,
     ECommandInSave::Restores},
    {L"set-score", "$MAN_SET_SCORE", &CmdSetScore, ECommandReach::Other, ECommandInSave::Restores},
    {L"show-score", "$MAN_SHOW_SCORE", &CmdShowScore},
    {L"add-score", "$MAN_ADD_SCORE", &CmdAddScore},
    {L"set-arcade-mode", "$MAN_SET_ARCADE_MODE", &CmdSetArcadeMode, ECommandReach::Other,
     ECommandInSave::Restores},
    {L"bestiary-add", "$MAN_BESTIARY_ADD", &CmdBestiaryAdd},
    {L"set-boss", "$MAN_SET_BOSS", &CmdSetBoss, ECommandReach::WorldObjects, ECommandInSave::Restores},
    {nullptr, nullptr, nullptr},
};

// A row names a command, a kind of check and the word it applies to, counted as in argv: 1 is the
// first argument. So "set-ability" has its ability file (word 2) as Path and its trigger (word 3)
// as Plain. A command may have several rows, and an index may point at an optional word, as the
// playlist of "set-boss" (4) does. When a handler's word order or a command's name changes, its
// rows here must change with it.
const CommandTrustRule gLogicTrustRules[] = {
    {L"spawn-physical", CommandTrustRule::Path, 1},
    {L"spawn-physical", CommandTrustRule::Plain, 2},
    {L"spawn-physical-rot", CommandTrustRule::Path, 1},
    {L"spawn-physical-rot", CommandTrustRule::Plain, 2},
    {L"set-ability", CommandTrustRule::Path, 2},
    {L"set-ability", CommandTrustRule::Plain, 3},
    {L"play-cutscene", CommandTrustRule::Path, 1},
    {L"bestiary-add", CommandTrustRule::Path, 1},
    {L"define-quest-flag", CommandTrustRule::Plain, 1},
    {L"set-boss", CommandTrustRule::Plain, 1},
    {L"set-boss", CommandTrustRule::Plain, 4},
    {L"set-physical-image", CommandTrustRule::Path, 2},
    {nullptr, CommandTrustRule::None, 0},
};

// Adds the table and its trust rules to the registry together, so that the commands do not end up
// registered without their rules.
void RegisterLogicCommands()
{
    CCommands* commands = CCommands::GetSingleton();
    // A second call finds the table already there and leaves, so neither the commands nor the
    // rules are added twice.
    if (commands->IsRegistered(gLogicCommands))
        return;
    commands->RegisterCommands(gLogicCommands);
    commands->AddTrustRules(gLogicTrustRules);
}

namespace
{
// The most lessons one "force-buy-ability" gives an ability without a
// maximum level: a count of billions would hang the game.
constexpr uint32_t kMaxForcedLevels = 100;
// The largest aspect value a line sets, either way.
constexpr double kMaxAspectValue = 1e9;

// The console the handlers print to. It is fetched anew for each use, so no pointer to it is kept
// here.
CConsole* LogicConsole()
{
    return CConsole::GetSingleton();
}

// Whether the line was typed at the open console rather than run by a
// script while the console was closed.
bool LogicConsoleOpen()
{
    // A console that does not exist counts as a closed one, so the question can be asked before
    // there is any console.
    const CConsole* console = CConsole::GetSingletonIfExists();
    return console && console->IsShown();
}

// Physicals are named in a line by their registered name, and the lookup gives null when there is
// none. Callers must test the result.
CPhysical* FindLogicPhysical(const std::wstring& name)
{
    return CPhysicalManager::GetSingleton()->FindPhysical(name);
}

// The cast gives null both when no physical has the name and when the one that has it is of
// another class. A line such as "player %ls not found" therefore also appears for the name of an
// existing monster.
template <typename T>
T* FindLogicPhysicalAs(const std::wstring& name)
{
    return dynamic_cast<T*>(FindLogicPhysical(name));
}

// Whether the line has at least `words` words, the command's name among
// them; else false after the usage line (its %ls takes the name), or
// silently without one.
bool HasWords(size_t argc, const std::vector<std::wstring>& argv, size_t words, const wchar_t* usage)
{
    // The name itself counts: a command with one required argument asks for 2 words, and passing
    // this test makes argv[1] readable.
    if (argc >= words)
        return true;
    if (usage)
        LogicConsole()->Printf(usage, argv[0].c_str());
    return false;
}

// How most commands open: the line's words counted as HasWords does, then
// what `find` makes of the first argument (by default the physical of that
// name, when it is a T), or null after the line `missing` says (its %ls
// takes the argument), or silently without one.
template <typename T>
T* CommandTarget(size_t argc, const std::vector<std::wstring>& argv, size_t words, const wchar_t* usage,
                 const wchar_t* missing, T* (*find)(const std::wstring&) = &FindLogicPhysicalAs<T>)
{
    // This must come before the lookup, which reads argv[1], so `words` has to be at least 2. It
    // should also cover each further word the handler reads without a test of its own.
    if (!HasWords(argc, argv, words, usage))
        return nullptr;
    // `find` may be replaced: the commands that take a player's number instead of a name pass
    // PlayerByNumber here and keep the rest of the procedure.
    T* target = find(argv[1]);
    if (!target && missing)
        LogicConsole()->Printf(missing, argv[1].c_str());
    return target;
}

// Both are formats for CommandTarget, which fills the one %ls with the word that was looked up.
const wchar_t* const kNoPlayer = L"player %ls not found";
const wchar_t* const kNoActor = L"actor %ls not found";

// For coordinates and velocities. It has no way to report a failure, so a handler that must refuse
// a bad number uses TryReadNumber or ReadAmount instead.
float LogicFloat(const std::wstring& token)
{
    return WStringToFloat(token);
}

// The two failures are kept apart because callers treat them differently: "set-score" takes a word
// as 0 and "force-buy-ability" takes it as the default count, but both refuse a number out of
// range.
enum class EAmount
{
    Read,
    NotANumber,
    OutOfRange
};

// An amount of a line (a save's or a data file's as much as a typed one):
// the number at the start of the token, read as `R` (long long for whole
// numbers, double otherwise), from 0 to `max`. Anything else would corrupt
// the game: infinite experience, negative points, overflowing sums.
template <typename R, typename T>
EAmount ReadAmount(const std::wstring& token, T max, T& out)
{
    // `R` cannot be deduced from the arguments, so the caller names it, as in ReadAmount<long
    // long>. It should be wide enough to hold `max` and values beyond it, or the range test below
    // could not see them.
    R value{};
    if (!TryReadNumber(WStringToUtf8(token), value))
        return EAmount::NotANumber;
    // The comparison is made in `R`, before any narrowing: with long long and a `max` of
    // 4294967295, both -1 and 4294967296 are refused instead of wrapping round to a valid unsigned
    // number. The first half is written as a negation so that a NaN, which compares false with
    // everything, is refused too.
    if (!(value >= R{}) || value > static_cast<R>(max))
        return EAmount::OutOfRange;
    // `out` is written here and nowhere else, so after either failure it still holds what the
    // caller put in it. Callers rely on that for their defaults.
    out = static_cast<T>(value);
    return EAmount::Read;
}

// ReadAmount of the line's word `index`; false after `notANumber` (its %ls
// takes the word) or, when out of range, the usage line.
template <typename R, typename T>
bool ReadLineAmount(const std::vector<std::wstring>& argv, size_t index, T max, T& out,
                    const wchar_t* notANumber, const wchar_t* usage)
{
    // The two complaints take different words: `notANumber` quotes the argument that could not be
    // read, `usage` the command's name. Swapping the formats would print the wrong word.
    switch (ReadAmount<R>(argv[index], max, out))
    {
    case EAmount::NotANumber:
        LogicConsole()->Printf(notANumber, argv[index].c_str());
        return false;
    case EAmount::OutOfRange:
        LogicConsole()->Printf(usage, argv[0].c_str());
        return false;
    case EAmount::Read:
        break;
    }
    return true;
}

// The player of that number; the token is an unsigned number, 0 when it is
// none.
CPlayer* PlayerByNumber(const std::wstring& token)
{
    const uint32_t number = WStringToUInt(token);
    // The number is unsigned, so the upper bound is the one test needed, and the cast to int below
    // it cannot overflow. A number within the range may still have no player, so the result can be
    // null either way.
    if (number >= static_cast<uint32_t>(CPlayerManager::kMaxPlayers))
        return nullptr;
    return CPlayerManager::GetSingleton()->GetPlayer(static_cast<int>(number));
}

// The tree and node a player's command names by their codes, the line's
// words `first` and `first` + 1; false after `noTree` (its %ls take the
// tree's code and the player's word) or `noNode` (the ability's code, the
// player's word and the tree's code).
bool FindTreeAndNode(const CPlayer* player, const std::vector<std::wstring>& argv, size_t first,
                     const wchar_t* noTree, const wchar_t* noNode, int& tree, int& node)
{
    const std::wstring& treeCode = argv[first];
    const std::wstring& abilityCode = argv[first + 1];
    // Trees and nodes are handled as indices into the player's mAbilityTrees and the tree's
    // mNodes; a negative index means the code was not found.
    tree = player->FindAbilityTree(WStringToUtf8(treeCode));
    if (tree < 0)
    {
        // The words are passed whether or not the format uses them. Some callers give a plain
        // sentence such as "Invalid tree name", which prints without them.
        LogicConsole()->Printf(noTree, treeCode.c_str(), argv[1].c_str());
        return false;
    }
    // The ability is looked for inside the tree just found, so a code that exists in another tree
    // of the player is still reported as missing.
    node = player->FindAbility(tree, WStringToUtf8(abilityCode));
    if (node < 0)
    {
        LogicConsole()->Printf(noNode, abilityCode.c_str(), argv[1].c_str(), treeCode.c_str());
        return false;
    }
    return true;
}

// The player named by the first argument and the tree and node the next two
// name; false after the usage line or the line saying which is missing.
bool FindPlayerAbility(size_t argc, const std::vector<std::wstring>& argv, const wchar_t* usage,
                       CPlayer*& player, int& tree, int& node)
{
    // Four words: the command, the player, the tree and the ability. The outputs can be used only
    // after a true result: on a missing tree or ability `player` is already set while `tree` or
    // `node` is negative.
    player = CommandTarget<CPlayer>(argc, argv, 4, usage, kNoPlayer);
    return player && FindTreeAndNode(player, argv, 2, L"ability tree %ls not found in player %ls\n",
                                     L"ability %ls not found in player's %ls tree %ls\n", tree, node);
}

// Nothing is checked here: both indices must come from a successful FindTreeAndNode for this same
// player, since a negative one would become a huge size_t. The reference points into the player's
// own tree.
const SAbilityTreeNode& NodeOf(const CPlayer* player, int tree, int node)
{
    return player->mAbilityTrees[static_cast<size_t>(tree)]->mNodes[static_cast<size_t>(node)];
}

// The level the player knows the ability at; 0 when it does not.
int KnownLevel(const CPlayer* player, const CAbility* ability)
{
    // A tree node may have no ability; it then counts as not known, so callers can pass a node's
    // pointer without testing it.
    if (!ability)
        return 0;
    // The level is kept in the performer's record of the ability, not in the tree node, so an
    // ability missing from that list has no level to read.
    const int index = player->mAbilityPerformer.FindAbilityIndex(ability);
    return index < 0 ? 0 : (*player->mAbilityPerformer.mAbilities)[static_cast<size_t>(index)].level;
}

// The actor named by the first argument and the aspect the second names;
// false after the usage line or the line saying which is missing.
bool FindActorAspect(size_t argc, const std::vector<std::wstring>& argv, size_t words, const wchar_t* usage,
                     CActor*& actor, int& aspect)
{
    // `words` differs by caller, 3 for reading an aspect and 4 for setting one, but must be at
    // least 3 because argv[2] is read next.
    actor = CommandTarget<CActor>(argc, argv, words, usage, kNoActor);
    if (!actor)
        return false;
    aspect = ParseAspect(argv[2]);
    if (aspect == noAspect)
    {
        // The names that would have been accepted follow the complaint, so that the line can be
        // corrected without the help page.
        LogicConsole()->Printf(L"unrecognised aspect: %ls", argv[2].c_str());
        LogicConsole()->Printf(L"Available aspects: %ls", GetAspectNamesList().c_str());
        return false;
    }
    return true;
}

// "get-aspect" and "get-base-aspect".
void PrintAspect(size_t argc, const std::vector<std::wstring>& argv, bool base)
{
    CActor* actor = nullptr;
    int aspect = noAspect;
    if (!FindActorAspect(argc, argv, 3, L"usage: %ls id aspect", actor, aspect))
        return;
    // Both batches belong to the actor's stats: mBase is the one "set-aspect" writes to through
    // SetBaseAspect, mCurrent is the one shown as the current value. Nothing is changed by the
    // reading.
    const CAspectBatch& aspects = base ? actor->mStats.mBase : actor->mStats.mCurrent;
    // The two formats take the same arguments in the same order, which lets one call serve both; a
    // change to one must be made to the other.
    LogicConsole()->Printf(base ? L"%ls base value: %lf" : L"%ls current value: %lf", argv[2].c_str(),
                           static_cast<double>(aspects.Get(aspect)));
}

// The actor of "do-default-attack" and "randomize-default-attack", or null
// after its line.
CActor* DefaultAttackActor(size_t argc, const std::vector<std::wstring>& argv)
{
    // The lookup takes any physical first and casts it afterwards, so that a missing name and a
    // physical that is no actor get different messages. Asking for a CActor at once would merge
    // the two.
    CPhysical* physical = CommandTarget<CPhysical>(argc, argv, 2, L"usage: do-default-attack physical",
                                                   L"physical %ls not found");
    if (!physical)
        return nullptr;
    CActor* actor = dynamic_cast<CActor*>(physical);
    if (!actor)
        LogicConsole()->Printf(L"physical %s is not an actor", argv[1].c_str());
    return actor;
}
} // namespace

// Creates a physical from the template and puts it at the position and rotation. The result is
// null in two cases: the template was not found, which is printed, or the template created
// nothing, which is not. Callers without an id pass an empty name.
CPhysical* SpawnFromTemplate(const std::wstring& templateName, const std::wstring& name, float x, float y,
                             int rotation)
{
    CPhysicalTemplate* physicalTemplate =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate(WStringToUtf8(templateName));
    if (!physicalTemplate)
    {
        LogicConsole()->Printf(L"Couldn't find template %ls.\n", templateName.c_str());
        return nullptr;
    }
    // Creation comes first and placing second, because Place works on a finished physical; when
    // none was made there is nothing to place.
    CPhysical* physical = physicalTemplate->CreatePhysical(name);
    if (physical)
        Map::CObjectDescriptor::Place(physical, sf::Vector2f(x, y), rotation);
    return physical;
}

// Like the other "set-physical-" commands it passes no messages to CommandTarget, so a short line
// or an unknown name does nothing and says nothing. ParsePhysicalCategory gets the physical and
// applies the category to it itself.
void CmdSetPhysicalCategory(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CPhysical* physical = CommandTarget<CPhysical>(argc, argv, 3, nullptr, nullptr))
        ParsePhysicalCategory(argv[2], physical);
}

// The image's file is the second argument, which is why the trust rule for this command checks
// word 2 as a path.
void CmdSetPhysicalImage(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CPhysical* physical = CommandTarget<CPhysical>(argc, argv, 3, nullptr, nullptr))
        physical->SetImage(WStringToUtf8(argv[2]));
}

void CmdSetPhysicalAnimation(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CPhysical* physical = CommandTarget<CPhysical>(argc, argv, 3, nullptr, nullptr))
        physical->SetAnimationByName(WStringToUtf8(argv[2]));
}

// Both coordinates are required: with 3 words the line is ignored and the physical stays where it
// is, rather than moving with a missing y.
void CmdSetPhysicalPosition(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CPhysical* physical = CommandTarget<CPhysical>(argc, argv, 4, nullptr, nullptr))
        physical->SetPosition(sf::Vector2f(LogicFloat(argv[2]), LogicFloat(argv[3])));
}

// Replaces the whole velocity and does not add to it, so a line with "0 0" stops the motion the
// physical had.
void CmdSetPhysicalVelocity(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CPhysical* physical = CommandTarget<CPhysical>(argc, argv, 4, nullptr, nullptr))
        physical->mVelocity = sf::Vector2f(LogicFloat(argv[2]), LogicFloat(argv[3]));
}

void CmdSpawnPhysical(size_t argc, const std::vector<std::wstring>& argv)
{
    // The number of words alone decides what they mean. "spawn-physical a.xml imp" (3) puts a
    // named physical at 0, 0; "spawn-physical a.xml 10 20" (4) puts a nameless one at 10, 20;
    // "spawn-physical a.xml imp 10 20" (5) gives both. With 4 words the second argument is x, so
    // an id there would be read as a number.
    switch (argc)
    {
    case 3:
        SpawnFromTemplate(argv[1], argv[2], 0.0f, 0.0f, 0);
        return;
    case 4:
        SpawnFromTemplate(argv[1], L"", LogicFloat(argv[2]), LogicFloat(argv[3]), 0);
        return;
    case 5:
        SpawnFromTemplate(argv[1], argv[2], LogicFloat(argv[3]), LogicFloat(argv[4]), 0);
        return;
    default:
        LogicConsole()->Printf(L"usage: %ls scheme [id]", argv[0].c_str());
        LogicConsole()->Printf(L"usage: %ls scheme [x y]", argv[0].c_str());
    }
}

void CmdSpawnPhysicalRot(size_t argc, const std::vector<std::wstring>& argv)
{
    // Five words have no id: template, x, y, rotation. With six the id comes second and the others
    // move up by one, so the same argv index means different things in the two forms.
    if (argc == 5)
    {
        SpawnFromTemplate(argv[1], L"", LogicFloat(argv[2]), LogicFloat(argv[3]),
                          StringToInt(WStringToUtf8(argv[4])));
        return;
    }
    if (argc != 6 && argc != 7)
    {
        LogicConsole()->Printf(L"usage: %ls scheme [id] x y rot [map-object]", argv[0].c_str());
        return;
    }
    // Shared by the six-word and the seven-word form; the seventh word matters only once the
    // physical exists.
    CPhysical* physical = SpawnFromTemplate(argv[1], argv[2], LogicFloat(argv[3]), LogicFloat(argv[4]),
                                            StringToInt(WStringToUtf8(argv[5])));
    if (!physical || argc != 7)
        return;
    // The map object it stands for: a wrong number leaves the physical
    // without parameters.
    const Map::CObjectDescriptor* object = MapObjectByNumber(argv[0], argv[6]);
    // The physical has been created and placed by now, so leaving here or at the class check below
    // keeps it in the world, just without the object's parameters.
    if (!object)
        return;
    // Parameters belong to their object's template class.
    if (object->mTemplate != physical->mTemplate)
    {
        LogicConsole()->Printf(L"map object %ls is no %ls: spawned without its parameters", argv[6].c_str(),
                               argv[1].c_str());
        return;
    }
    object->Attach(physical);
}

// Makes a bare CPhysical directly in the manager, with no template, image or position given to it
// here. Without an argument its name is empty; further words are ignored.
void CmdSpawnRawPhysical(size_t argc, const std::vector<std::wstring>& argv)
{
    CPhysicalManager::GetSingleton()->Create<CPhysical>(argc >= 2 ? argv[1] : L"");
}

// Removes a physical without calling Kill, unlike "kill-actor", so what a death would set off is
// not started from here. A player with a negative mNumber holds no number and skips the
// unregistering.
void CmdDestroyPhysical(size_t argc, const std::vector<std::wstring>& argv)
{
    CPhysical* physical = CommandTarget<CPhysical>(argc, argv, 2, L"usage: %ls [physicalId]", nullptr);
    if (!physical)
        return;
    // Marked dead, gone at the registry's next sweep: the line may come from
    // an effect on this very physical, or from a block the world step runs.
    // A player also leaves its number, or the player manager would keep
    // handing it out.
    if (CPlayer* player = dynamic_cast<CPlayer*>(physical); player && player->mNumber >= 0)
        CPlayerManager::GetSingleton()->UnregisterPlayer(player->mNumber);
    physical->mDead = true;
}

void CmdSetAIScheme(size_t argc, const std::vector<std::wstring>& argv)
{
    CEnemy* enemy = CommandTarget<CEnemy>(argc, argv, 3, L"usage: %ls id scheme", L"enemy %ls not found");
    if (!enemy)
        return;
    // The scheme is looked up before the enemy is touched, so a misspelt name leaves the enemy
    // with the scheme it had.
    CAIScheme* scheme = CAISchemeManager::GetSingleton()->GetScheme(argv[2]);
    if (!scheme)
    {
        LogicConsole()->Printf(L"scheme %ls not found", argv[2].c_str());
        return;
    }
    CActorAI::SetScheme(enemy->GetAI(), scheme, 1.0f);
}

void CmdNewPlayer(size_t argc, const std::vector<std::wstring>& argv)
{
    // Only players 0 and 1 have a template and a HUD.
    int number = 0;
    // Without an argument the line creates player 0.
    if (argc >= 2)
    {
        // The word is compared as text, so "2", "01" or a name is refused here instead of being
        // turned into some number that has no template.
        if (argv[1] != L"0" && argv[1] != L"1")
        {
            LogicConsole()->Printf(L"usage: new-player [0|1]");
            return;
        }
        number = argv[1] == L"1" ? 1 : 0;
    }
    CPlayerManager::GetSingleton()->CreatePlayer(number);
}

// Runs the actor's own death through Kill, where "destroy-physical" merely marks the physical for
// removal.
void CmdKillActor(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CActor* actor = CommandTarget<CActor>(argc, argv, 2, L"usage: %ls id", kNoActor))
        actor->Kill();
}

void CmdGetAspect(size_t argc, const std::vector<std::wstring>& argv)
{
    PrintAspect(argc, argv, false);
}

void CmdGetBaseAspect(size_t argc, const std::vector<std::wstring>& argv)
{
    PrintAspect(argc, argv, true);
}

// Sets the base value of one aspect. "get-base-aspect" reads that batch back, while "get-aspect"
// reads the current one and may show a different number.
void CmdSetAspect(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* const usage = L"usage: %ls id aspect value";
    CActor* actor = nullptr;
    int aspect = noAspect;
    if (!FindActorAspect(argc, argv, 4, usage, actor, aspect))
        return;
    double value = 0.0;
    // The value is read as a double and narrowed to float at the end, after the range check, so
    // the check sees the number as it was typed.
    if (!TryReadNumber(WStringToUtf8(argv[3]), value))
    {
        LogicConsole()->Printf(L"failed to parse value: %ls", argv[3].c_str());
        return;
    }
    // Every aspect is a float and many count whole levels or points.
    if (!(std::fabs(value) <= kMaxAspectValue))
    {
        // A NaN also ends up here: it is not <= the limit, and the negated test turns that into a
        // refusal. Negative values down to -1e9 are accepted, which is why ReadLineAmount, whose
        // range starts at 0, is not used.
        LogicConsole()->Printf(usage, argv[0].c_str());
        return;
    }
    actor->mStats.SetBaseAspect(aspect, static_cast<float>(value));
}

void CmdClearPhysicals(size_t argc, const std::vector<std::wstring>& argv)
{
    CPhysicalManager::GetSingleton()->KillAll(false);
}

// Steps to the next set of bindings and returns to the first after the last, so repeated lines go
// through all of them.
void CmdSwitchControls(size_t argc, const std::vector<std::wstring>& argv)
{
    using System::Input::CBindManager;
    const size_t count = CBindManager::GetBindManagerCount(0);
    // The count is the divisor of the remainder below, so with no bind managers the command must
    // stop here.
    if (count == 0)
        return;
    // Any negative index, meaning none is chosen, is raised to -1 so that adding 1 gives 0. With 3
    // managers, index 1 leads to 2, index 2 to 3 % 3 = 0, and -1 to 0.
    const int index = std::max(CBindManager::GetActualBindManagerIndex(0), -1);
    CBindManager::SetActualBindManager(static_cast<unsigned>((static_cast<size_t>(index + 1)) % count), 0);
}

void CmdAddXp(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* const usage = L"usage: %ls value [ignore-skill-points] [silent] [player0|player1]";
    if (!HasWords(argc, argv, 2, usage))
        return;
    // The amount must be the first argument. It is read as a double and may lie between 0 and
    // CPlayer::kMaxXp, so experience cannot be taken away with a negative number.
    float amount = 0.0f;
    if (!ReadLineAmount<double>(argv, 1, CPlayer::kMaxXp, amount, L"failed to parse value: %ls", usage))
        return;
    bool ignorePoints = false;
    bool silent = false;
    // A saved game gives each player its own experience.
    int onlyPlayer = -1;
    // The options may stand in any order after the amount, and words that are none of them are
    // skipped. If both player words are given, the later one wins.
    for (size_t i = 1; i < argc; ++i)
    {
        if (argv[i] == L"ignore-skill-points")
            ignorePoints = true;
        else if (argv[i] == L"silent")
            silent = true;
        else if (argv[i] == L"player0")
            onlyPlayer = 0;
        else if (argv[i] == L"player1")
            onlyPlayer = 1;
    }
    CPlayerManager* players = CPlayerManager::GetSingleton();
    if (onlyPlayer < 0)
    {
        // The manager takes ignorePoints before the amount, while CPlayer::AddXp below takes the
        // amount first. A bool and a float convert to each other silently, so a mixed-up order
        // would still compile.
        players->AddXp(ignorePoints, amount, silent);
        return;
    }
    // A named player that is not in the game is reported and gets nothing; the experience does not
    // go to the other one.
    if (CPlayer* player = players->GetPlayer(onlyPlayer))
        player->AddXp(amount, ignorePoints, silent);
    else
        LogicConsole()->Printf(L"player %ls not found", onlyPlayer == 0 ? L"player0" : L"player1");
}

void CmdGodMode(size_t argc, const std::vector<std::wstring>& argv)
{
    // The usage line does not end the command: without an argument, or with any word other than
    // "off", god mode is turned on below.
    if (argc < 2)
        LogicConsole()->Printf(L"usage: god-mode [on|off]");
    if (argc >= 2 && argv[1] == L"off")
    {
        CPlayerManager::GetSingleton()->SetGodMode(false);
        LogicConsole()->Printf(L"immortality lost");
        return;
    }
    CPlayerManager::GetSingleton()->SetGodMode(true);
    LogicConsole()->Printf(L"immortality acquired");
    // Typed by the player, not run by a game script.
    if (LogicConsoleOpen())
    {
        // The achievement goes through the command "add-achievement" with the trust of the line
        // now running, so the nested line gets no more rights than the one that caused it. Turning
        // god mode off has returned before this point.
        CCommands* commands = CCommands::GetSingleton();
        commands->Execute(L"add-achievement $ACH_CHEATER", commands->GetCurrentTrust());
    }
}

void CmdDisplayEffectDebugData(size_t argc, const std::vector<std::wstring>& argv)
{
    CConsole* console = LogicConsole();
    // The counts are cast to int because %d reads exactly an int from the variable arguments;
    // passing a size_t there would be undefined.
    console->Printf(L"Total CPhysical instances: %d",
                    static_cast<int>(CPhysicalManager::GetSingleton()->GetPhysicals().size()));
    console->Printf(L"Total CEffectSource instances: %d", static_cast<int>(gEffectCounters.sources));
    console->Printf(L"Total CAppliedEffect instances: %d", static_cast<int>(gEffectCounters.appliedEffects));
    console->Printf(L"Total CExecutionContext instances: %d", static_cast<int>(gEffectCounters.contexts));
}

void CmdKillAll(size_t argc, const std::vector<std::wstring>& argv)
{
    if (!HasWords(argc, argv, 2, L"usage: %ls filter"))
    {
        LogicConsole()->Printf(L"example: %ls monster", argv[0].c_str());
        return;
    }
    // The filter becomes a set of category bits, and a physical is killed when it shares at least
    // one of them. With a mask of 6, categories 2 and 4 match and 1 does not; a mask of 0 kills
    // nothing.
    const uint32_t mask = ParsePhysicalFilter(WStringToUtf8(argv[1]));
    // A reference to the manager's own list, not a copy, so size() in the loop is read anew each
    // time. A physical appended during the loop is reached as well, and is killed too if its
    // category matches.
    const std::vector<CPhysical*>& all = CPhysicalManager::GetSingleton()->GetPhysicals();
    // By index: a death may create physicals (a drop, a corpse's effect).
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->mCategory & mask)
            all[i]->Kill();
}

void CmdDisplayAbilities(size_t argc, const std::vector<std::wstring>& argv)
{
    const CPlayer* player = CommandTarget<CPlayer>(argc, argv, 2, L"usage: %ls id", kNoPlayer);
    if (!player)
        return;
    // Prints one line for each tree, in the form "Tree: Name[code]: 2; Other[code]: 0". The code
    // in brackets is the one the ability commands expect, and 0 means the player does not know the
    // ability.
    for (const CAbilityTree* tree : player->mAbilityTrees)
    {
        // A slot in the player's list may have no tree, and its name must not be read then.
        if (!tree)
            continue;
        std::wstring line = tree->mName;
        line += L": ";
        for (size_t i = 0; i < tree->mNodes.size(); ++i)
        {
            const SAbilityTreeNode& node = tree->mNodes[i];
            if (i > 0)
                line += L"; ";
            // A node without an ability keeps its place in the line: the name is left out, but the
            // code and the level 0 are still printed.
            if (node.ability)
                line += node.ability->mDisplayName;
            line += L"[";
            line += StringToWString(node.code);
            line += L"]: ";
            line += std::to_wstring(KnownLevel(player, node.ability.Get()));
        }
        LogicConsole()->Print(line);
    }
}

void CmdBuyAbility(size_t argc, const std::vector<std::wstring>& argv)
{
    CPlayer* player = nullptr;
    int tree = -1;
    int node = -1;
    if (!FindPlayerAbility(argc, argv, L"usage: %ls id tree-code abi-code", player, tree, node))
        return;
    // BuyAbility both checks and buys, so apAvailable here means that the purchase has already
    // been made. The other results say what prevented it.
    switch (player->BuyAbility(tree, node))
    {
    case apAvailable:
        LogicConsole()->Printf(L"ability bought!");
        break;
    case apNoSkillPoints:
        LogicConsole()->Printf(L"not enough skill points available");
        break;
    case apLevelTooLow:
        LogicConsole()->Printf(L"player level not high enough");
        break;
    case apRequirementsMissing:
        LogicConsole()->Printf(L"too low prequisitive level");
        break;
    default:
        // At its maximum level, or not for sale: nothing to say.
        break;
    }
}

void CmdSetAbility(size_t argc, const std::vector<std::wstring>& argv)
{
    CPlayer* player =
        CommandTarget<CPlayer>(argc, argv, 4, L"usage: %ls id ability.xml trigger [silent]", kNoPlayer);
    if (!player)
        return;
    // The argument is the ability's resource path, not a tree code as in "buy-ability", so the
    // ability need not be in any of the player's trees.
    CAbility* ability =
        System::Resource::CResourceManager::GetSingleton()->GetAbility(WStringToUtf8(argv[2]));
    if (!ability)
    {
        LogicConsole()->Printf(L"ability %s not found", argv[2].c_str());
        return;
    }
    // The ability is shared by every actor that knows it: the trigger is
    // this player's own.
    SAbilityRecord record;
    // Only the ability and the trigger are filled in; the record's other fields, the level among
    // them, keep the values a new record starts with.
    record.ability = ability;
    record.trigger = WStringToUtf8(argv[3]);
    player->mAbilityPerformer.SetAbilityByTrigger(record, record.trigger);
    // A saved game gives its players their abilities back without a word.
    if (argc >= 5 && argv[4] == L"silent")
        return;
    // The message joins the trigger and the ability's path as they stood in the line: for
    // "set-ability hero a.xml key" it reads "key a.xml". Word 4 must be exactly "silent" to
    // suppress it.
    std::wstring message = argv[3];
    message += L" ";
    message += argv[2];
    CMessageSystem::GetSingleton()->AddMessage(message);
}

void CmdAddSkillPoints(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* const usage = L"usage: %ls id amount";
    CPlayer* player = CommandTarget<CPlayer>(argc, argv, 3, usage, kNoPlayer);
    if (!player)
        return;
    // Read as a whole number from 0 to CPlayer::kMaxPoints, so a line can add points but not take
    // them away. On a failure the message has been printed and the player is left unchanged.
    int amount = 0;
    if (ReadLineAmount<long long>(argv, 2, CPlayer::kMaxPoints, amount, L"failed to parse %ls as integer",
                                  usage))
        player->AddSkillPoints(amount);
}

void CmdForceBuyAbility(size_t argc, const std::vector<std::wstring>& argv)
{
    const wchar_t* const usage = L"usage: %ls id tree-code abi-code [count]";
    CPlayer* player = nullptr;
    int tree = -1;
    int node = -1;
    if (!FindPlayerAbility(argc, argv, usage, player, tree, node))
        return;
    // One lesson is the default, and it also holds when the word is no number, because ReadAmount
    // leaves `count` alone then. A negative or too large count is refused, and a count of 0 gives
    // no lessons.
    uint32_t count = 1;
    if (argc >= 5 && ReadAmount<long long>(argv[4], UINT32_MAX, count) == EAmount::OutOfRange)
    {
        LogicConsole()->Printf(usage, argv[0].c_str());
        return;
    }
    // A saved or typed count never takes the ability past its maximum
    // level, and never runs the game into billions of lessons.
    const CAbility* ability = NodeOf(player, tree, node).ability.Get();
    // An ability read without a maximum level has INT_MAX.
    const int maxLevel = ability ? ability->mMaxLevel : -1;
    // The test for a negative value comes first, since -1, the mark of a node without an ability,
    // would become 4294967295 in the cast.
    const bool bounded = maxLevel >= 0 && static_cast<uint32_t>(maxLevel) < kMaxForcedLevels;
    // The limit is the smaller of the two maxima. With a maximum level of 5, a count of 1000
    // becomes 5; with INT_MAX it becomes 100.
    count = std::min(count, bounded ? static_cast<uint32_t>(maxLevel) : kMaxForcedLevels);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The level is read again before each lesson because LearnAbility changes it. If a lesson
        // adds one level, a player at level 3 of 5 gets two lessons even when the count is 5.
        if (bounded && KnownLevel(player, ability) >= maxLevel)
            break;
        // Teaches the node directly instead of going through BuyAbility, so none of the refusals
        // "buy-ability" reports are looked at here.
        player->LearnAbility(tree, node);
    }
}

void CmdPlayCutscene(size_t argc, const std::vector<std::wstring>& argv)
{
    if (!HasWords(argc, argv, 2, L"usage: %ls cutscene-path"))
        return;
    GUI::CCutscenePlayer::GetSingleton()->Load(WStringToUtf8(argv[1]));
}

void CmdDefineQuestFlag(size_t argc, const std::vector<std::wstring>& argv)
{
    if (!HasWords(argc, argv, 2, L"usage: define-quest-flag flag"))
        return;
    // A defined flag is a raised one: saved games keep only raised flags.
    Quests::CQuestManager::GetSingleton()->DefineFlag(argv[1]) = true;
}

// Removes the flag through the quest manager instead of setting it to false, in keeping with the
// rule that a defined flag is a raised one.
void CmdUndefQuestFlag(size_t argc, const std::vector<std::wstring>& argv)
{
    if (!HasWords(argc, argv, 2, L"usage: undef-quest-flag flag"))
        return;
    Quests::CQuestManager::GetSingleton()->UndefineFlag(argv[1]);
}

void CmdGetPinnedAbis(size_t argc, const std::vector<std::wstring>& argv)
{
    // This looks at player 0 alone and takes no argument; when that player is not in the game,
    // nothing is printed.
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(0);
    if (!player)
        return;
    for (const SAbiCode& entry : player->mAbilityCodes.mEntries)
    {
        // An entry may have no ability: its line then starts with an empty name, as in " - 0", so
        // the number of lines still equals the number of entries.
        std::wstring line = entry.ability ? entry.ability->mDisplayName : std::wstring();
        line += L" - ";
        line += std::to_wstring(static_cast<long long>(entry.level));
        LogicConsole()->Print(line);
    }
}

// Makes the actor use whatever its performer holds as the default attack at that moment, so a line
// with "randomize-default-attack" before it can change which attack is used.
void CmdDoDefaultAttack(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CActor* actor = DefaultAttackActor(argc, argv))
        actor->mAbilityPerformer.UseAbility(actor->mAbilityPerformer.mDefaultAttack, 0.0f);
}

void CmdRandomizeDefaultAttack(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CActor* actor = DefaultAttackActor(argc, argv))
        actor->mAbilityPerformer.RandomizeDefaultAttack();
}

void CmdShowFps(size_t argc, const std::vector<std::wstring>& argv)
{
    CGame* game = CGame::GetSingleton();
    // Without an argument the display is switched over. With one, exactly "on" shows it and any
    // other word hides it.
    game->ShowFPS(argc < 2 ? !game->IsShowingFPS() : argv[1] == L"on");
    // The state is asked from the game again after the change, so the line tells what is in effect
    // and not what was requested.
    LogicConsole()->Printf(L"Showing FPS: %s", game->IsShowingFPS() ? L"on" : L"off");
}

void CmdSetActiveAbility(size_t argc, const std::vector<std::wstring>& argv)
{
    // The first argument is a player's number here, not a physical's name, hence PlayerByNumber in
    // place of the usual lookup. A word that is no number reads as 0 and so means player 0.
    CPlayer* player =
        CommandTarget<CPlayer>(argc, argv, 4, L"Usage: set-active-ability player-number tree ability-id",
                               L"Invalid player number", &PlayerByNumber);
    int tree = -1;
    int node = -1;
    if (player && FindTreeAndNode(player, argv, 2, L"Invalid tree name", L"Invalid ability id", tree, node))
        player->SetActiveAbility(tree, node);
}

void CmdStartDialog(size_t argc, const std::vector<std::wstring>& argv)
{
    // One message covers both a missing name and a physical of another class, because the cast in
    // the lookup gives null for either.
    if (CNPC* npc = CommandTarget<CNPC>(argc, argv, 2, L"Usage: start-dialog npc-id",
                                        L"%ls doesn't exist, or it is not a NPC"))
        GUI::CDialogDisplayer::GetSingleton()->StartDialog(npc);
}

void CmdStartBossFight(size_t argc, const std::vector<std::wstring>& argv)
{
    // Makes the enemy the active boss at once. "set-boss", by contrast, hands the boss manager a
    // name and a trigger radius.
    if (CEnemy* enemy = CommandTarget<CEnemy>(argc, argv, 2, L"Usage: start-boss-fight enemy-id",
                                              L"%ls doesn't exist, or it is not an enemy"))
        CBossManager::GetSingleton()->SetActiveBoss(enemy);
}

void CmdShowBoidDebug(size_t argc, const std::vector<std::wstring>& argv)
{
    // The word must be exactly "on" or "off"; there is no toggling as in "show-fps", and a wrong
    // word leaves the setting as it was.
    if (argc < 2 || (argv[1] != L"on" && argv[1] != L"off"))
    {
        LogicConsole()->Printf(L"Usage: show-boid-debug on|off");
        return;
    }
    CAISchemeManager::GetSingleton()->SetBoidDebugLines(argv[1] == L"on");
}

void CmdAddAchievement(size_t argc, const std::vector<std::wstring>& argv)
{
    // The whole line is passed on, the command's name included, and the number of words is not
    // checked here. "god-mode" reaches this point too, through the line it executes.
    CAchievementManager::GetSingleton()->Unlock(argc, argv);
}

void CmdSetSlotAbility(size_t argc, const std::vector<std::wstring>& argv)
{
    const CPlayer* player =
        CommandTarget<CPlayer>(argc, argv, 5, L"usage: %ls player-number slot-number tree ability",
                               L"Invalid player number!", &PlayerByNumber);
    if (!player)
        return;
    // Slots are numbered 0 to 2. The number is unsigned, so the one comparison with 3 is enough,
    // and the cast to int further down is then harmless.
    const uint32_t slot = WStringToUInt(argv[2]);
    if (slot >= 3)
    {
        LogicConsole()->Printf(L"Invalid slot number!");
        return;
    }
    int tree = -1;
    int node = -1;
    // The slot number stands before the codes, so the tree is word 3 and the ability word 4, one
    // later than in "set-active-ability".
    if (!FindTreeAndNode(player, argv, 3, L"Invalid tree name!", L"Invalid ability code!", tree, node))
        return;
    CLogic::GetSingleton()->mGameScreens.SetSlotAbility(player->mNumber, static_cast<int>(slot),
                                                        NodeOf(player, tree, node).ability.Get());
}

void CmdSetDifficultyFactor(size_t argc, const std::vector<std::wstring>& argv)
{
    // 0 would divide monster damage by zero, a negative turn damage into
    // healing, and a word would read as 0.
    float factor = 0.0f;
    // The tests run from left to right and stop at the first failure: argv[1] is read only when it
    // exists, and SetDifficultyFactor is called only with a number that could be read. That call
    // both judges and stores the factor, and its false leads to the same usage line as the other
    // failures.
    if (argc < 2 || !TryStringToFloat(WStringToUtf8(argv[1]), factor) ||
        !CLogic::GetSingleton()->SetDifficultyFactor(factor))
        LogicConsole()->Printf(L"usage: %s factor", argv[0].c_str());
}

void CmdSetScore(size_t argc, const std::vector<std::wstring>& argv)
{
    // The remark is all that differs for a line given at the open console: the score is still set
    // below.
    if (LogicConsoleOpen())
        LogicConsole()->Printf(L"What are you doing?\n");
    uint32_t score = 0;
    // The score is read as long long so that numbers outside 0 to 4294967295 are noticed and
    // refused, leaving the old score in place.
    if (argc < 2 || ReadAmount<long long>(argv[1], UINT32_MAX, score) == EAmount::OutOfRange)
    {
        LogicConsole()->Printf(L"usage: %s score", argv[0].c_str());
        return;
    }
    // A word is no score: 0.
    CLogic::GetSingleton()->mScore = score;
}

void CmdShowScore(size_t argc, const std::vector<std::wstring>& argv)
{
    LogicConsole()->Printf(L"%u", static_cast<unsigned>(CLogic::GetSingleton()->mScore));
}

void CmdAddScore(size_t argc, const std::vector<std::wstring>& argv)
{
    // Adds points multiplied by the difficulty factor, where "set-score" stores its number as
    // given.
    CLogic* logic = CLogic::GetSingleton();
    // Typed scores are not earned.
    if (LogicConsoleOpen())
    {
        LogicConsole()->Printf(L"Me no english, no touch.\n");
        // The score is wiped before the points are read, so at the open console even a line
        // without a valid number resets it. Valid points are then added to 0.
        logic->mScore = 0;
    }
    // A word that is no number leaves 0 here and so adds nothing, without a message.
    uint32_t points = 0;
    if (argc < 2 || ReadAmount<long long>(argv[1], UINT32_MAX, points) == EAmount::OutOfRange)
    {
        LogicConsole()->Printf(L"usage: %s points", argv[0].c_str());
        return;
    }
    // The product is made in double, which holds every 32-bit whole number exactly, and its
    // fraction is cut off below: 25 points at a factor of 1.5 give 37.5 and add 37. A product of
    // 5000000000 is first lowered to 4294967295.
    const double earned = static_cast<double>(logic->GetDifficultyFactor()) * points;
    // Past the largest score the conversion would be undefined.
    logic->mScore = AddSaturated(
        logic->mScore, static_cast<uint32_t>(std::min(std::trunc(earned), static_cast<double>(UINT32_MAX))));
}

void CmdSetArcadeMode(size_t argc, const std::vector<std::wstring>& argv)
{
    // As in "god-mode", the usage line does not end the command: with no argument, or any word but
    // "off", arcade mode is turned on.
    if (argc < 2)
        LogicConsole()->Printf(L"usage: %s [on|off]", argv[0].c_str());
    const bool on = argc < 2 || argv[1] != L"off";
    // The flag and the speed of time are changed together, and both have to follow `on`, or the
    // game would run at a speed that does not fit its mode.
    CLogic::GetSingleton()->mArcadeMode = on;
    CTimeManipulator::GetSingleton()->SetMode(on ? CTimeManipulator::Faster : CTimeManipulator::Normal);
    LogicConsole()->Printf(L"Arcade mode %ls", on ? L"on" : L"off");
}

void CmdBestiaryAdd(size_t argc, const std::vector<std::wstring>& argv)
{
    if (!HasWords(argc, argv, 2, L"usage: %ls template-path"))
        return;
    // A path without a template and a template of something other than an actor both give null in
    // the cast below, so the line then does nothing and prints nothing.
    const CPhysicalTemplate* physicalTemplate =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate(WStringToUtf8(argv[1]));
    if (const CActorTemplate* monster = dynamic_cast<const CActorTemplate*>(physicalTemplate))
        CBestiary::GetSingleton()->EnableMonster(monster);
}

void CmdSetBoss(size_t argc, const std::vector<std::wstring>& argv)
{
    // Only a monster fights: the boss bar and the fighting scheme need one.
    if (!CommandTarget<CEnemy>(argc, argv, 4, L"usage: %ls physical-id ai-scheme trigger-radius [playlist]",
                               L"invalid physical id: %ls"))
        return;
    // A saved boss without a scheme of its own is written as "".
    if (!argv[2].empty() && !CAISchemeManager::GetSingleton()->GetScheme(argv[2]))
    {
        LogicConsole()->Printf(L"invalid ai scheme: %s", argv[2].c_str());
        return;
    }
    // A word that cannot be read has no error of its own here; if it comes out as 0 the next test
    // refuses it. That test is a negation so that a NaN is refused along with 0 and negative
    // numbers.
    const float radius = WStringToFloat(argv[3]);
    if (!(radius > 0.0f))
    {
        LogicConsole()->Printf(L"invalid trigger radius: %f", static_cast<double>(radius));
        return;
    }
    // The boss is passed on by its name in argv[1] and the scheme by its name too; the enemy and
    // the scheme looked up above served as checks and are not kept. A line without a playlist
    // gives an empty one.
    CBossManager::GetSingleton()->AddBoss(WStringToUtf8(argv[2]), argv[1], radius,
                                          argc >= 5 ? WStringToUtf8(argv[4]) : std::string());
    LogicConsole()->Printf(L"ok!");
}
