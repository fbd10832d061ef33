/*
 * Writes the running game as a text of commands, one to a line, which make the game again when
 * they are run from top to bottom. Build clears the old result, has WritePlayer and WriteWorld
 * append to mOut, and copies the text to mText only when nothing failed. Names pass through Token,
 * which keeps the first failure in mError, so the writers can carry on and Build decides at the
 * end. The order of the lines matters, since later ones refer to players, map objects and lairs
 * that earlier ones make.
 */
#include "Logic/CSaveScript.h"

#include "GUI/CNotepad.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/SAbilityTreeNode.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/boss/CBossManager.h"
#include "Logic/conditions/CCondition.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/SceneNode.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "commands/CommandToken.h"
#include "input/CPlayerController.h"

#include <algorithm>
#include <iomanip>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
// The players a save holds: both numbers, whichever of them exist.
constexpr int kPlayerNumbers[] = {0, 1};

// The world objects a save keeps, made again from their templates: every
// kind a map places (players are made by their own lines; bullets, detectors
// and regions belong to what made them).
bool IsSaved(const CPhysical& physical)
{
    // A dead object gets no line and so stays gone after a load. One without a template could not
    // be named in a spawn line, and WriteSpawnTail reads the template without testing it.
    if (physical.IsDead() || !physical.mTemplate)
        return false;
    switch (physical.mCategory)
    {
    case PHYSICAL_MONSTER:
    case PHYSICAL_LAIR:
    case PHYSICAL_OBSTACLE:
    case PHYSICAL_ITEM:
    case PHYSICAL_NPC:
    case PHYSICAL_DOOR:
    case PHYSICAL_WALL:
    case PHYSICAL_HOOK:
        return true;
    default:
        return false;
    }
}

// Whether a save must tell the condition it held: only "once" and "never"
// remember; the others are asked afresh.
bool IsLatched(const CCondition* condition)
{
    // A missing condition counts as not latched, so callers may pass on whatever pointer they
    // hold.
    return condition && condition->mLatch &&
           (condition->mCheck == CCondition::Once || condition->mCheck == CCondition::Never);
}

// The index of the player's record learnt from that node; -1 when none.
int FindRecord(const CPlayer& player, const SAbilityTreeNode* node)
{
    for (size_t i = 0; i < player.mAbilities.size(); ++i)
        if (player.mAbilities[i].node == node)
            return static_cast<int>(i);
    return -1;
}
} // namespace

std::string CSaveScript::StampLine(std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp is local time from year down to second: 14 digits and the ending zero, which fit
    // in 32 bytes.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    std::string line = "#";
    line += stamp;
    return line;
}

// Puts the name in token in the form a command line can carry. On failure only the first bad name
// is described, as later ones find mError already filled; the caller leaves the name out.
bool CSaveScript::Token(const std::string& name, const char* what, std::string& token)
{
    if (QuoteCommandToken(name, token))
        return true;
    if (mError.empty())
    {
        mError = what;
        mError += " \"";
        mError += name;
        mError += "\" holds a double quote or a line break";
    }
    return false;
}

// Writes the leading space itself, so callers add none before it. A refused name leaves the line
// one argument short, which does no harm because Build then gives out no text at all.
void CSaveScript::Name(const std::string& name, const char* what)
{
    std::string token;
    if (Token(name, what, token))
        mOut << ' ' << token;
}

bool CSaveScript::Build(const CLogic& logic, bool positions, std::time_t now)
{
    // Emptying the text does not reset the stream's error flags; clear() does that. Both are
    // needed for one object to build several saves.
    mOut.str(std::string());
    mOut.clear();
    mText.clear();
    mError.clear();
    ClassicStreamScope classic(mOut);

    mOut << StampLine(now) << '\n';
    mOut << "exec pre-new-game\n";
    mOut << "set-arcade-mode " << (logic.mArcadeMode ? "on" : "off") << '\n';

    // Each player is made before the lines below that name it, and before the map is loaded.
    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (int number : kPlayerNumbers)
        if (const CPlayer* player = players->GetPlayer(number))
            WritePlayer(*player, number);

    // Each player's own experience: one line each, naming the player.
    bool anyPlayer = false;
    // Taking this experience raises the levels again, and ignore-skill-points keeps them from
    // paying their points twice: the unspent points are already in add-skill-points and the spent
    // ones in force-buy-ability. Nine digits bring a float back exactly, where six would turn
    // 1234567 into 1.23457e+06. The precision stays set on a stream, so it goes back to six for
    // the numbers that follow.
    for (int number : kPlayerNumbers)
        if (const CPlayer* player = players->GetPlayer(number))
        {
            anyPlayer = true;
            // Experience grows past a million; six digits would round it.
            mOut << "add-xp " << std::setprecision(9) << player->mXp << std::setprecision(6)
                 << " ignore-skill-points silent player" << number << '\n';
        }
    if (!anyPlayer)
        mOut << "add-xp 0 ignore-skill-points silent\n";

    mOut << "set-difficulty-factor " << logic.GetDifficultyFactor() << '\n';
    mOut << "set-score " << logic.mScore << '\n';

    WriteWorld(positions);

    // Comes after the world, when both the players and the map they stand on exist.
    if (positions)
        for (int number : kPlayerNumbers)
            if (const CPlayer* player = players->GetPlayer(number))
                mOut << "set-physical-position player" << number << ' ' << player->mPosition.x << ' '
                     << player->mPosition.y << '\n';
    mOut << "exec post-new-game\n";

    // One bad name anywhere fails the whole save. mText was emptied at the start, so the caller
    // finds no half-written script in it.
    if (!mError.empty())
        return false;
    mText = mOut.str();
    return true;
}

void CSaveScript::WritePlayer(const CPlayer& player, int number)
{
    // Must be the player's first line, since the others address a player that already exists.
    mOut << "new-player " << number << '\n';
    mOut << "add-skill-points player" << number << ' ' << player.mSkillPoints << '\n';
    Diagnostics::Printf("skillpoints = %d\n", player.mSkillPoints);

    // The choices among abilities with a shared trigger are held back until every purchase is
    // written. Choosing one switches off the others of its trigger, so all of them should be
    // learnt by then.
    std::vector<std::string> activeLines;
    for (size_t t = 0; t < player.mAbilityTrees.size() && t < player.mAbilityTreeCodes.size(); ++t)
    {
        const CAbilityTree* tree = player.mAbilityTrees[t];
        if (!tree)
            continue;
        // The node is taken by reference because FindRecord compares addresses; a copy would match
        // no record.
        for (const SAbilityTreeNode& node : tree->mNodes)
        {
            const int record = FindRecord(player, &node);
            if (record < 0)
                continue;
            const SAbilityRecord& learnt = player.mAbilities[static_cast<size_t>(record)];
            // A new player learns the start levels by itself when its trees are set, so only the
            // levels beyond them are written. Level 4 with a start level of 1 gives 3; an ability
            // still at its start level gets no line.
            const int bought = learnt.level - node.startLevel;
            if (bought >= 1)
            {
                mOut << "force-buy-ability player" << number;
                Name(player.mAbilityTreeCodes[t], "ability tree code");
                Name(node.code, "ability code");
                mOut << ' ' << bought << '\n';
            }
            if (node.sharedTrigger && learnt.active)
            {
                // Token is used in place of Name because this line is gathered in a string and not
                // written to mOut. If either name is refused, the line is dropped and the error
                // remains.
                std::string treeToken;
                std::string codeToken;
                if (Token(player.mAbilityTreeCodes[t], "ability tree code", treeToken) &&
                    Token(node.code, "ability code", codeToken))
                {
                    std::string line = "set-active-ability ";
                    line += std::to_string(number);
                    line += ' ';
                    line += treeToken;
                    line += ' ';
                    line += codeToken;
                    line += '\n';
                    activeLines.push_back(line);
                }
            }
        }
    }
    for (const std::string& line : activeLines)
        mOut << line;

    // Abilities given under a trigger of the player's own ("set-ability"),
    // not learnt from a tree.
    for (const SAbilityRecord& record : player.mAbilities)
        if (!record.node && record.ability && !record.trigger.empty())
        {
            mOut << "set-ability player" << number;
            Name(record.ability->GetName(), "ability file");
            Name(record.trigger, "ability trigger");
            mOut << " silent\n";
        }

    // An empty slot ends nothing: the slots after it are written too, so a
    // bar with a gap loads as it was.
    const CPlayerController* controller = player.GetController();
    for (size_t slot = 0; controller && slot < controller->mSlotAbility.size(); ++slot)
    {
        // A slot holds an index into the player's records, and that order need not be the same
        // after a load. The line therefore names the ability by tree code and ability code. A
        // negative index or one past the end means there is nothing to write.
        const int index = controller->mSlotAbility[slot];
        if (index < 0 || static_cast<size_t>(index) >= player.mAbilities.size())
            continue;
        const SAbilityRecord& record = player.mAbilities[static_cast<size_t>(index)];
        // An ability that came from no tree has no tree code to name it by.
        if (!record.node)
            continue;
        // The record points to its node but not to the tree around it, so the trees are searched
        // for the code the line needs.
        for (size_t t = 0; t < player.mAbilityTrees.size() && t < player.mAbilityTreeCodes.size(); ++t)
        {
            const CAbilityTree* tree = player.mAbilityTrees[t];
            if (!tree)
                continue;
            for (const SAbilityTreeNode& node : tree->mNodes)
                if (node.code == record.node->code && node.ability == record.ability)
                {
                    mOut << "set-slot-ability " << number << ' ' << slot;
                    Name(player.mAbilityTreeCodes[t], "ability tree code");
                    Name(node.code, "ability code");
                    mOut << '\n';
                    break;
                }
        }
    }
}

void CSaveScript::WriteWorld(bool positions)
{
    // No object of the map comes by itself: the lines below make each one
    // that is still there, and what was killed stays dead.
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    mOut << "preload-map";
    Name(map ? map->GetFileName() : std::string(), "map file");
    mOut << " entry none\n";

    for (const auto& [flag, marked] : Quests::CQuestManager::GetSingleton()->GetFlags())
        if (marked)
        {
            mOut << "define-quest-flag";
            Name(WStringToUtf8(flag), "quest flag");
            mOut << '\n';
        }
    // The object and latch lines name map objects by index, so they can only follow the
    // preload-map line.
    WriteStory();
    WritePhysicals(positions);
    WriteConditionLatches();

    const CBossManager* bosses = CBossManager::GetSingleton();
    // Serialize writes the boss lines by itself. This loop throws its tokens away and only checks
    // the names, so that one that cannot be quoted still fails the save.
    for (const CBossManager::SBoss& boss : bosses->GetBosses())
    {
        std::string token;
        Token(WStringToUtf8(boss.name), "boss", token);
        Token(boss.aiScheme, "boss scheme", token);
        Token(boss.playlist, "boss playlist", token);
    }
    mOut << bosses->Serialize();
}

void CSaveScript::WriteStory()
{
    for (const std::unique_ptr<Quests::CQuest>& quest : Quests::CQuestManager::GetSingleton()->GetQuests())
    {
        std::string file;
        if (!Token(quest->GetFile(), "quest file", file))
            continue;
        // Only what differs from a freshly loaded quest is written; one still at its start node
        // needs no line.
        if (quest->GetCurrentNode() != Quests::CQuest::kStartNode)
            mOut << "set-quest-node " << file << ' ' << quest->GetCurrentNode() << '\n';
        const std::vector<Quests::SQuestNode>& nodes = quest->GetNodes();
        for (size_t id = 0; id < nodes.size(); ++id)
            for (size_t i = 0; i < nodes[id].requirements.size(); ++i)
            {
                // A counter is found again by its node's index and its place in that node. One
                // loaded as 5 and now at 3 is written with 3, and one still at 5 is left out.
                const Quests::SQuestRequirement& requirement = *nodes[id].requirements[i];
                if (requirement.count != requirement.loadedCount)
                    mOut << "set-quest-counter " << file << ' ' << id << ' ' << i << ' ' << requirement.count
                         << '\n';
            }
    }

    // The notepad and the equipment may not exist; saving then writes nothing for them and does
    // not create them.
    if (const GUI::CNotepad* notepad = GUI::CNotepad::GetSingletonIfExists())
        for (const GUI::CNotepad::SCaption& caption : notepad->GetCaptions())
        {
            // Captions and pages are free text, so they are escaped. Token would refuse a double
            // quote or a line break and fail the save.
            const std::string captionToken = EscapeCommandText(WStringToUtf8(caption.caption));
            // A caption without pages would otherwise leave no line and be lost.
            if (caption.pages.empty())
                mOut << "add-notepad-page " << captionToken << '\n';
            for (const std::wstring& page : caption.pages)
                mOut << "add-notepad-page " << captionToken << ' ' << EscapeCommandText(WStringToUtf8(page))
                     << '\n';
        }

    if (const CEquipment* equipment = CEquipment::GetSingletonIfExists())
        for (const SEquipmentItem& item : equipment->GetItems())
            mOut << "add-quest-item " << EscapeCommandText(WStringToUtf8(item.id)) << ' '
                 << EscapeCommandText(WStringToUtf8(item.name)) << '\n';
}

void CSaveScript::WriteSpawnTail(const CPhysical& physical)
{
    WriteSpawnTail(physical, physical.mPosition.x, physical.mPosition.y, physical.mRotation);
}

// The shared end of the spawn lines: template, name, x, y and rotation. The place is passed in so
// that a monster can be written somewhere other than where it stands. No line end is written,
// because a placed object still adds its number.
void CSaveScript::WriteSpawnTail(const CPhysical& physical, float x, float y, int rotation)
{
    Name(physical.mTemplate->mFileName, "template file");
    Name(WStringToUtf8(physical.mName), "physical name");
    mOut << ' ' << x << ' ' << y << ' ' << rotation;
}

void CSaveScript::WritePhysicals(bool positions)
{
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    // Leads from a map object's serial to its index in the map's list. The save lines carry the
    // index. Without a map this stays empty and every object counts as one of the others.
    std::unordered_map<int, int> numbers;
    if (map)
        for (size_t i = 0; i < map->GetObjects().size(); ++i)
            numbers[map->GetObjects()[i]->mSerial] = static_cast<int>(i);

    // What the map placed first, in the order of its file, each with the
    // number of its object; a lair with its state and the monsters it made.
    std::vector<std::pair<int, const CPhysical*>> placed;
    std::vector<const CPhysical*> others;
    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
    {
        if (!IsSaved(*physical))
            continue;
        // An object without a scene node, or with a serial the current map does not know, was not
        // placed by this map.
        const auto number =
            physical->mSceneNode ? numbers.find(physical->mSceneNode->mObjectSerial) : numbers.end();
        if (number != numbers.end())
            placed.emplace_back(number->second, physical);
        else
            others.push_back(physical);
    }
    // Objects that share a number keep the order the registry gave them.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Without the players' places the monsters go back to theirs.
    const auto backHome = [positions](const CPhysical& physical)
    { return !positions && physical.mCategory == PHYSICAL_MONSTER; };
    // The others come from the whole registry, so a lair's monster can be among them as well. This
    // set keeps it from being spawned a second time.
    std::unordered_set<const CPhysical*> written;
    for (const auto& [number, physical] : placed)
    {
        mOut << "spawn-physical-rot";
        if (backHome(*physical))
        {
            // The map cannot be null here: placed has entries only when the map supplied numbers,
            // and each number is an index into this same list.
            const Map::CObjectDescriptor& object = *map->GetObjects()[static_cast<size_t>(number)];
            WriteSpawnTail(*physical, object.mX, object.mY, object.mRotation);
        }
        else
            WriteSpawnTail(*physical);
        // The number at the end ties the new object to its map object. Objects the map did not
        // place are written without one.
        mOut << ' ' << number << '\n';
        const CLair* lair = dynamic_cast<const CLair*>(physical);
        if (!lair)
            continue;
        // Follows the line that makes the lair, and the monsters come after it, since both kinds
        // of line refer to the lair by its number.
        mOut << "set-lair-state " << number << ' ' << lair->mMonsterCount << ' ' << lair->mSpawnLimit << ' '
             << lair->mSpawnRate << '\n';
        for (const CActor* monster : lair->mSpawned)
            if (IsSaved(*monster))
            {
                mOut << "spawn-lair-monster " << number;
                if (backHome(*monster))
                {
                    // A lair's monster has no place of its own in the map file, so its home is the
                    // lair's spawn point, facing as the lair does.
                    const sf::Vector2f spawnPoint = lair->GetSpawnPoint();
                    WriteSpawnTail(*monster, spawnPoint.x, spawnPoint.y, lair->mRotation);
                }
                else
                    WriteSpawnTail(*monster);
                mOut << '\n';
                written.insert(monster);
            }
    }
    // When positions are not kept, a monster with neither a map object nor a lair has no home to
    // return to and is left out. Other kinds of object are written where they stand.
    for (const CPhysical* physical : others)
        if (!written.count(physical) && !backHome(*physical))
        {
            mOut << "spawn-physical-rot";
            WriteSpawnTail(*physical);
            mOut << '\n';
        }
}

void CSaveScript::WriteConditionLatches()
{
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (!map)
        return;
    // The index is the same number the spawn lines use for the object. Regions are counted
    // separately, so each line says which of the two lists it means.
    for (size_t i = 0; i < map->GetObjects().size(); ++i)
    {
        const PhysicalParams* params = map->GetObjects()[i]->mParams.get();
        if (params && IsLatched(params->GetCondition(CPhysicalTemplate::kCondParam)))
            mOut << "set-condition-latch object " << i << '\n';
    }
    for (size_t i = 0; i < map->GetRegions().size(); ++i)
        if (IsLatched(map->GetRegions()[i]->mCondition.get()))
            mOut << "set-condition-latch region " << i << '\n';
}
