/*
 * Puts saved world and story state back into a running game through console commands. One table
 * ties command names to handlers, and a registration function passes it to the interpreter with
 * its trust rules. A handler checks its argument count, finds its target in the current map, the
 * quest manager or a singleton, and writes the state straight into the live object; most refusals
 * print a console line. Lair commands match a map object's serial against living physicals, so the
 * map must be loaded and its physicals made before they run.
 */
#include "commands/SaveGameCommands.h"

#include "GUI/CNotepad.h"
#include "Logic/CDoor.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/conditions/CCondition.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/SceneNode.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "commands/CommandToken.h"
#include "commands/LogicCommands.h"
#include "console/CConsole.h"

#include <cmath>
#include <cstdint>

// The row of nulls marks the end of the table, since registration is passed no count; a new
// command goes above it.
const CommandEntry gSaveGameCommands[] = {
    {L"set-lair-state", "$MAN_SET_LAIR_STATE", &CmdSetLairState, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"spawn-lair-monster", "$MAN_SPAWN_LAIR_MONSTER", &CmdSpawnLairMonster, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"set-condition-latch", "$MAN_SET_CONDITION_LATCH", &CmdSetConditionLatch, ECommandReach::WorldObjects,
     ECommandInSave::Restores},
    {L"set-quest-node", "$MAN_SET_QUEST_NODE", &CmdSetQuestNode, ECommandReach::Other,
     ECommandInSave::Restores},
    {L"set-quest-counter", "$MAN_SET_QUEST_COUNTER", &CmdSetQuestCounter, ECommandReach::Other,
     ECommandInSave::Restores},
    {L"add-notepad-page", "$MAN_ADD_NOTEPAD_PAGE", &CmdAddNotepadPage, ECommandReach::Other,
     ECommandInSave::Restores},
    {L"add-quest-item", "$MAN_ADD_QUEST_ITEM", &CmdAddQuestItem, ECommandReach::Other,
     ECommandInSave::Restores},
    {nullptr, nullptr, nullptr},
};

// The numbers line up with argv in CmdSpawnLairMonster, where 2 is the template and 3 the name.
// Reordering that command's arguments means changing these rules as well.
const CommandTrustRule gSaveGameTrustRules[] = {
    {L"spawn-lair-monster", CommandTrustRule::Path, 2},
    {L"spawn-lair-monster", CommandTrustRule::Plain, 3},
    {nullptr, CommandTrustRule::None, 0},
};

void RegisterSaveGameCommands()
{
    CCommands* commands = CCommands::GetSingleton();
    // Tested before either call below, so that a second registration adds neither the commands nor
    // the trust rules again.
    if (commands->IsRegistered(gSaveGameCommands))
        return;
    commands->RegisterCommands(gSaveGameCommands);
    commands->AddTrustRules(gSaveGameTrustRules);
}

namespace
{
// The most monsters a lair may keep alive at once: its template reads the
// limit as a 16-bit number.
constexpr int kMaxSpawnLimit = INT16_MAX;

CConsole* SaveConsole()
{
    return CConsole::GetSingleton();
}

// A number written in decimal digits only, below `count`.
bool ReadIndex(const std::wstring& token, size_t count, size_t& index)
{
    // At most nine digits pass, so the largest value is 999999999 and std::stoul cannot overflow;
    // an empty token, a sign or a blank is refused here, before the conversion could throw or skip
    // it.
    if (token.empty() || token.size() > 9 || token.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    index = static_cast<size_t>(std::stoul(token));
    // The index is written even when it is out of range: "12" against a count of 12 stores 12 and
    // returns false. Callers must test the result first, and a count of 0 refuses every token.
    return index < count;
}

// A whole number, sign and digits only, at least `least`.
bool ReadWhole(const std::wstring& token, int least, int& value)
{
    // This is where the digits start, 1 after a minus and 0 otherwise. A lone "-" has size 1 and
    // fails the size test below, "-5" passes, and "+5" fails because a plus is no digit.
    const size_t digits = !token.empty() && token[0] == L'-' ? 1 : 0;
    if (token.size() <= digits || token.size() > digits + 9 ||
        token.find_first_not_of(L"0123456789", digits) != std::wstring::npos)
        return false;
    // Nine digits fit an int with either sign, so this cannot throw. The value is stored even when
    // it turns out to be below the least one allowed.
    value = std::stoi(token);
    return value >= least;
}

// Free text of a token, as EscapeCommandText wrote it.
std::wstring TextOf(const std::wstring& token)
{
    // The escapes are undone on the UTF-8 bytes, and only the result is decoded to wide text.
    return DecodeUtf8Text(UnescapeCommandText(WStringToUtf8(token)));
}

// The living physical the object made; null when it has none.
CPhysical* PhysicalOf(const Map::CObjectDescriptor& object)
{
    // A linear walk over the physicals. The dead are passed over, and the scene node is tested for
    // null before its serial is read.
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (!physical->IsDead() && physical->mSceneNode &&
            physical->mSceneNode->mObjectSerial == object.mSerial)
            return physical;
    return nullptr;
}

// The lair the map object of that number made; null after a line saying why.
CLair* LairOf(const std::wstring& command, const std::wstring& token)
{
    const Map::CObjectDescriptor* object = MapObjectByNumber(command, token);
    if (!object)
        return nullptr;
    // The cast of a null pointer is null, so an object with no living physical and one that made
    // something other than a lair end in the same message.
    CLair* lair = dynamic_cast<CLair*>(PhysicalOf(*object));
    if (!lair)
        SaveConsole()->Printf(L"%ls: map object %ls is no living lair", command.c_str(), token.c_str());
    return lair;
}

// The quest read from that file; null after a line when none was.
Quests::CQuest* QuestOf(const std::wstring& command, const std::wstring& file)
{
    const std::string narrow = WStringToUtf8(file);
    // Names are compared exactly, letter case included. The manager keeps ownership of the quest
    // returned.
    for (const std::unique_ptr<Quests::CQuest>& quest : Quests::CQuestManager::GetSingleton()->GetQuests())
        if (quest->GetFile() == narrow)
            return quest.get();
    SaveConsole()->Printf(L"%ls: no quest was read from %ls", command.c_str(), file.c_str());
    return nullptr;
}
} // namespace

const Map::CObjectDescriptor* MapObjectByNumber(const std::wstring& command, const std::wstring& token)
{
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    size_t number = 0;
    // The map is tested before its object count is read, so having no current map ends in the same
    // message as a bad number. The object stays the map's own.
    if (map && ReadIndex(token, map->GetObjects().size(), number))
        return map->GetObjects()[number].get();
    SaveConsole()->Printf(L"%ls: the map has no object %ls", command.c_str(), token.c_str());
    return nullptr;
}

void CmdSetLairState(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 5)
    {
        SaveConsole()->Printf(L"usage: %ls lair-object spawns-left limit rate", argv[0].c_str());
        return;
    }
    int left = 0;
    int limit = 0;
    float rate = 0.0f;
    // All numbers are checked before the lair is looked up, so a bad one changes nothing. A limit
    // of 32767 passes and 32768 does not. The finite test is needed because NaN is not below zero
    // and would slip past the sign test alone.
    if (!ReadWhole(argv[2], -1, left) || !ReadWhole(argv[3], 0, limit) || limit > kMaxSpawnLimit ||
        !TryReadNumber(argv[4], rate) || !std::isfinite(rate) || rate < 0.0f)
    {
        SaveConsole()->Printf(L"%ls: spawns left (-1 or more), limit (0 to %d) and rate (0 or more) are "
                              L"numbers: %ls %ls %ls",
                              argv[0].c_str(), kMaxSpawnLimit, argv[2].c_str(), argv[3].c_str(),
                              argv[4].c_str());
        return;
    }
    CLair* lair = LairOf(argv[0], argv[1]);
    if (!lair)
        return;
    lair->mMonsterCount = left;
    lair->mSpawnLimit = limit;
    lair->mSpawnRate = rate;
    // The next wave comes as after any other, at this rate.
    lair->SetNewWaveDelay();
}

void CmdSpawnLairMonster(size_t argc, const std::vector<std::wstring>& argv)
{
    // Exactly the command word and six arguments; unlike the other handlers here, this one refuses
    // extra arguments too.
    if (argc != 7)
    {
        SaveConsole()->Printf(L"usage: %ls lair-object template name x y rot", argv[0].c_str());
        return;
    }
    // Without its lair the monster still comes, as one of no lair.
    CLair* lair = LairOf(argv[0], argv[1]);
    float x = 0.0f;
    float y = 0.0f;
    int rotation = 0;
    TryReadNumber(argv[4], x);
    TryReadNumber(argv[5], y);
    TryReadNumber(argv[6], rotation);
    CPhysical* physical = SpawnFromTemplate(argv[2], argv[3], x, y, rotation);
    // A missing lair has already been reported by LairOf, so the monster is simply left in the
    // world without one.
    if (!physical || !lair)
        return;
    // Only an actor can be adopted. Anything else the template made has already been spawned, and
    // nothing here takes it away again.
    CActor* monster = dynamic_cast<CActor*>(physical);
    if (!monster)
    {
        SaveConsole()->Printf(L"%ls: %ls makes no monster a lair could keep", argv[0].c_str(),
                              argv[2].c_str());
        return;
    }
    lair->Adopt(monster);
}

void CmdSetConditionLatch(size_t argc, const std::vector<std::wstring>& argv)
{
    // The count is tested first, because argv[1] may be read only when it exists.
    if (argc < 3 || (argv[1] != L"object" && argv[1] != L"region"))
    {
        SaveConsole()->Printf(L"usage: %ls object|region number", argv[0].c_str());
        return;
    }
    // Stays null when the object has no parameters or the object or region has no condition; both
    // branches meet at the null test further down.
    CCondition* condition = nullptr;
    if (argv[1] == L"object")
    {
        const Map::CObjectDescriptor* object = MapObjectByNumber(argv[0], argv[2]);
        if (!object)
            return;
        if (object->mParams)
            condition = object->mParams->GetCondition(CPhysicalTemplate::kCondParam);
    }
    else
    {
        const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        size_t number = 0;
        // ReadIndex prints nothing itself, unlike MapObjectByNumber, so this branch has to report
        // the bad number.
        if (!map || !ReadIndex(argv[2], map->GetRegions().size(), number))
        {
            SaveConsole()->Printf(L"%ls: the map has no region %ls", argv[0].c_str(), argv[2].c_str());
            return;
        }
        condition = map->GetRegions()[number]->mCondition.get();
    }
    if (!condition)
    {
        SaveConsole()->Printf(L"%ls: map %ls %ls has no condition", argv[0].c_str(), argv[1].c_str(),
                              argv[2].c_str());
        return;
    }
    // Held once: a "once" condition holds from now on, a "never" one fails.
    condition->mLatch = true;
    // A door it drives stands as it will, open or shut, from the start.
    if (argv[1] == L"object")
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (CDoor* door = dynamic_cast<CDoor*>(physical); door && door->mCondition.Get() == condition)
                door->Settle();
}

void CmdSetQuestNode(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3)
    {
        SaveConsole()->Printf(L"usage: %ls quest node", argv[0].c_str());
        return;
    }
    Quests::CQuest* quest = QuestOf(argv[0], argv[1]);
    if (!quest)
        return;
    int node = 0;
    // A number below the start node is refused before SetCurrentNode is asked; a node that the
    // quest itself turns down gets the same message.
    if (!ReadWhole(argv[2], Quests::CQuest::kStartNode, node) || !quest->SetCurrentNode(node))
        SaveConsole()->Printf(L"%ls: quest %ls has no node %ls", argv[0].c_str(), argv[1].c_str(),
                              argv[2].c_str());
}

void CmdSetQuestCounter(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 5)
    {
        SaveConsole()->Printf(L"usage: %ls quest node requirement count", argv[0].c_str());
        return;
    }
    Quests::CQuest* quest = QuestOf(argv[0], argv[1]);
    if (!quest)
        return;
    int node = 0;
    // IsNamed must pass before GetNode is called below, whose result is dereferenced without a
    // null test.
    if (!ReadWhole(argv[2], 0, node) || !quest->IsNamed(node))
    {
        SaveConsole()->Printf(L"%ls: quest %ls has no node %ls", argv[0].c_str(), argv[1].c_str(),
                              argv[2].c_str());
        return;
    }
    const auto& requirements = quest->GetNode(node)->requirements;
    // Requirements are numbered from 0 in the order the node holds them.
    size_t requirement = 0;
    if (!ReadIndex(argv[3], requirements.size(), requirement))
    {
        SaveConsole()->Printf(L"%ls: node %ls of quest %ls has no requirement %ls", argv[0].c_str(),
                              argv[2].c_str(), argv[1].c_str(), argv[3].c_str());
        return;
    }
    // A reference to the quest's own requirement, so the assignment at the end changes the quest
    // itself.
    Quests::SQuestRequirement& counted = *requirements[requirement];
    // A game only ever counts down from what the file asks.
    int count = 0;
    // The lower bound of 0 comes first, as a negative count would turn into a huge unsigned one in
    // the cast. With a loaded count of 5, the tokens 0 to 5 pass and 6 is refused.
    if (!ReadWhole(argv[4], 0, count) || static_cast<uint32_t>(count) > counted.loadedCount)
    {
        SaveConsole()->Printf(L"%ls: the count %ls is none from 0 to %u", argv[0].c_str(), argv[4].c_str(),
                              counted.loadedCount);
        return;
    }
    counted.count = static_cast<uint32_t>(count);
}

void CmdAddNotepadPage(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        SaveConsole()->Printf(L"usage: %ls caption [page]", argv[0].c_str());
        return;
    }
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    const std::wstring caption = TextOf(argv[1]);
    // With a page, the caption and text go in together. A caption alone is added only when it is
    // not found, so repeating the command does not double it.
    if (argc >= 3)
        notepad->AddPage(caption, TextOf(argv[2]));
    else if (!notepad->FindCaption(caption))
        notepad->AddCaption(caption);
}

void CmdAddQuestItem(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3)
    {
        SaveConsole()->Printf(L"usage: %ls id name", argv[0].c_str());
        return;
    }
    // Both tokens are unescaped, so the id as well as the name may hold characters that a command
    // line would otherwise split or interpret.
    CEquipment::GetSingleton()->AddItem(TextOf(argv[1]), TextOf(argv[2]));
}
