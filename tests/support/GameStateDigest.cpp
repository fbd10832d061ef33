/*
 * Turns the running game's state into plain text, one fact a line, so that two states can be
 * compared as strings. GameStateDigest opens one stream and hands it to a helper for each area in
 * a fixed order: players, physicals, map conditions, then, after the bosses, the story. Cross
 * references are written as object numbers, codes or names instead of addresses, and abilities and
 * physicals are sorted, so neither memory layout nor the order of those two lists shows in the
 * result. The state is read from the engine's singletons, which must already hold the game to
 * describe.
 */
#include "support/GameStateDigest.h"

#include "GUI/CNotepad.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/CDoor.h"
#include "Logic/CEquipment.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/boss/CBossManager.h"
#include "Logic/conditions/CCondition.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/SceneNode.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/StringUtils.h"
#include "input/CPlayerController.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <vector>

namespace
{
// A stream that writes numbers as a save does.
struct Text
{
    Text() : classic(out) {}
    std::ostringstream out;
    // Declared after the stream it works on: members are built in this order and destroyed in
    // reverse, so the stream is there for the scope's whole life.
    ClassicStreamScope classic;
};

std::string Narrow(const std::wstring& text)
{
    return WStringToUtf8(text);
}

// Appends to the line the caller has begun and never ends it; a null condition adds nothing.
void Condition(std::ostream& out, const CCondition* condition)
{
    if (!condition)
        return;
    out << " cond=" << ConditionCheckText(condition->mCheck) << '/' << ConditionTypeText(condition->mType)
        << '/' << condition->mName << '/' << condition->mSeconds << '/' << condition->mFilter;
    // The latch is written for these two checks only, so a differing latch on a condition with
    // another check does not show in the digest.
    if (condition->mCheck == CCondition::Once || condition->mCheck == CCondition::Never)
        out << " latched=" << condition->mLatch;
}

// The number of the map object that made the physical, "-" for none.
std::string ObjectOf(const CPhysical& physical, const Map::CMap* map)
{
    // Both a missing map and a physical without a scene node give -1, which is written as "-" just
    // like a serial the map does not find.
    const int number =
        map && physical.mSceneNode ? map->FindObjectNumber(physical.mSceneNode->mObjectSerial) : -1;
    return number < 0 ? "-" : std::to_string(number);
}

// Where the player learnt the ability: tree code and node code.
std::string NodeOf(const CPlayer& player, const SAbilityRecord& record)
{
    if (!record.node)
        return "-";
    // The node is found by its address within the trees, so the record must point into the
    // player's own trees. The index stops at the shorter of the two lists, since a tree without a
    // code at its position could not be named.
    for (size_t t = 0; t < player.mAbilityTrees.size() && t < player.mAbilityTreeCodes.size(); ++t)
        for (const SAbilityTreeNode& node : player.mAbilityTrees[t]->mNodes)
            if (&node == record.node)
                return player.mAbilityTreeCodes[t] + "/" + node.code;
    // Kept apart from "-": the record does have a node, but none of the player's coded trees holds
    // it.
    return "?";
}

std::string AbilityName(const CAbility* ability)
{
    return ability ? ability->GetName() : std::string("-");
}

void Players(std::ostream& out)
{
    for (int number : {0, 1})
    {
        const CPlayer* player = CPlayerManager::GetSingleton()->GetPlayer(number);
        if (!player)
            continue;
        // Nine digits keep small differences in a large floating xp visible: at six, 1234567 would
        // read 1.23457e+06. The precision is set back to six because the stream is shared with
        // everything written after it.
        out << "player " << number << " xp=" << std::setprecision(9) << player->mXp << std::setprecision(6)
            << " level=" << player->mStats.mBase.Get(aLevel) << " maxhp=" << player->mStats.mBase.Get(aMaxHP)
            << " skill-points=" << player->mSkillPoints << " at=" << player->mPosition.x << ','
            << player->mPosition.y << '\n';
        std::vector<std::string> abilities;
        for (const SAbilityRecord& record : player->mAbilities)
        {
            std::ostringstream line;
            line << "player " << number << " ability " << AbilityName(record.ability.Get())
                 << " level=" << record.level << " active=" << record.active
                 << " node=" << NodeOf(*player, record) << " trigger=" << record.GetTrigger() << '\n';
            abilities.push_back(line.str());
        }
        // Sorted as finished text, so the order in which abilities were learnt makes no
        // difference. A slot refers to its ability by index into that unsorted list, which is why
        // the slots below print the name and not the index.
        std::sort(abilities.begin(), abilities.end());
        for (const std::string& line : abilities)
            out << line;
        if (const CPlayerController* controller = player->GetController())
            for (size_t slot = 0; slot < controller->mSlotAbility.size(); ++slot)
            {
                const int index = controller->mSlotAbility[slot];
                // The sign is tested before the cast, as a negative index would become a huge
                // size_t. An index outside the list is written as "-", for example 5 with only 3
                // abilities.
                const bool valid = index >= 0 && static_cast<size_t>(index) < player->mAbilities.size();
                out << "player " << number << " slot " << slot << ' '
                    << (valid ? AbilityName(player->mAbilities[static_cast<size_t>(index)].ability.Get())
                              : "-")
                    << '\n';
            }
    }
}

void Physicals(std::ostream& out, const Map::CMap* map)
{
    std::vector<std::string> lines;
    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
    {
        // Players have lines of their own from Players, and bullets are left out altogether. The
        // template check also guards the file name read below.
        if (physical->IsDead() || !physical->mTemplate || physical->mCategory == PHYSICAL_PLAYER ||
            physical->mCategory == PHYSICAL_BULLET)
            continue;
        Text line;
        line.out << "physical " << physical->mTemplate->mFileName << " name=" << Narrow(physical->mName)
                 << " at=" << physical->mPosition.x << ',' << physical->mPosition.y
                 << " rot=" << physical->mRotation << " category=" << physical->mCategory
                 << " object=" << ObjectOf(*physical, map);
        if (const CActor* actor = dynamic_cast<const CActor*>(physical))
        {
            Condition(line.out, actor->mCondition.Get());
            // The spawner is identified by its object number and name, which say the same thing in
            // two runs where its address would not.
            if (actor->mSpawner)
                line.out << " spawner=" << ObjectOf(*actor->mSpawner, map) << '/'
                         << Narrow(actor->mSpawner->mName);
        }
        // Each cast is tried on its own and not as an else branch, so an object that matches
        // several types gets the details of each on its one line.
        if (const CLair* lair = dynamic_cast<const CLair*>(physical))
            line.out << " lair left=" << lair->mMonsterCount << " limit=" << lair->mSpawnLimit
                     << " rate=" << lair->mSpawnRate << " alive=" << lair->mAlive
                     << " spawned=" << lair->mSpawned.size();
        if (const CDoor* door = dynamic_cast<const CDoor*>(physical))
        {
            Condition(line.out, door->mCondition.Get());
            line.out << " door=" << door->mState << " opening-effect=" << (door->mOnOpen != nullptr);
        }
        line.out << '\n';
        lines.push_back(line.out.str());
    }
    // The manager's order does not count, but the number does: two physicals with identical text
    // leave two identical lines.
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        out << line;
}

void MapConditions(std::ostream& out, const Map::CMap* map)
{
    if (!map)
        return;
    for (size_t i = 0; i < map->GetObjects().size(); ++i)
        if (const PhysicalParams* params = map->GetObjects()[i]->mParams.get())
        {
            // An object with params gets its line even without a condition, so "map object 3
            // params" alone is a valid entry. Regions below appear only when they have a
            // condition.
            out << "map object " << i << " params";
            Condition(out, params->GetCondition(CPhysicalTemplate::kCondParam));
            out << '\n';
        }
    for (size_t i = 0; i < map->GetRegions().size(); ++i)
        if (const CCondition* condition = map->GetRegions()[i]->mCondition.get())
        {
            out << "map region " << i;
            Condition(out, condition);
            out << '\n';
        }
}

void Story(std::ostream& out)
{
    for (const std::unique_ptr<Quests::CQuest>& quest : Quests::CQuestManager::GetSingleton()->GetQuests())
    {
        out << "quest " << quest->GetFile() << " node=" << quest->GetCurrentNode() << '\n';
        const std::vector<Quests::SQuestNode>& nodes = quest->GetNodes();
        // Covers every node of the quest, not just the current one, so counts left in other nodes
        // are compared too.
        for (size_t id = 0; id < nodes.size(); ++id)
            for (size_t i = 0; i < nodes[id].requirements.size(); ++i)
                out << "quest " << quest->GetFile() << " node " << id << " requirement " << i
                    << " count=" << nodes[id].requirements[i]->count << '\n';
    }
    for (const auto& [flag, marked] : Quests::CQuestManager::GetSingleton()->GetFlags())
        out << "flag " << Narrow(flag) << '=' << marked << '\n';
    // The notepad and the equipment may not exist; their lines are then simply absent.
    if (const GUI::CNotepad* notepad = GUI::CNotepad::GetSingletonIfExists())
        for (const GUI::CNotepad::SCaption& caption : notepad->GetCaptions())
        {
            out << "notepad caption " << Narrow(caption.caption) << '\n';
            for (const std::wstring& page : caption.pages)
                out << "notepad page " << Narrow(page) << '\n';
        }
    if (const CEquipment* equipment = CEquipment::GetSingletonIfExists())
        for (const SEquipmentItem& item : equipment->GetItems())
            out << "item " << Narrow(item.id) << " named " << Narrow(item.name) << '\n';
}
} // namespace

std::string GameStateDigest()
{
    Text text;
    std::ostream& out = text.out;
    const CLogic* logic = CLogic::GetSingleton();
    out << "difficulty=" << logic->GetDifficultyFactor() << " score=" << logic->mScore
        << " arcade=" << logic->mArcadeMode << '\n';
    // May be null when no map is current: the name is then "-", physicals get no object number and
    // the map conditions are skipped.
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    out << "map " << (map ? map->GetFileName() : std::string("-")) << '\n';
    Players(out);
    Physicals(out, map);
    MapConditions(out, map);
    for (const CBossManager::SBoss& boss : CBossManager::GetSingleton()->GetBosses())
        out << "boss " << Narrow(boss.name) << ' ' << boss.aiScheme << ' ' << boss.radius << ' '
            << boss.playlist << '\n';
    Story(out);
    return text.out.str();
}
