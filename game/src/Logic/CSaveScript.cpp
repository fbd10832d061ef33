#include "Logic/CSaveScript.h"

#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Abilities/SAbilityTreeNode.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/ClassicStreamScope.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "commands/CommandToken.h"
#include "input/CPlayerController.h"

#include <iomanip>
#include <vector>

namespace
{
// The players a save holds: both numbers, whichever of them exist.
constexpr int kPlayerNumbers[] = {0, 1};

bool IsSavedCategory(uint32_t category)
{
    return category == PHYSICAL_MONSTER || category == PHYSICAL_LAIR || category == PHYSICAL_OBSTACLE ||
           category == PHYSICAL_ITEM;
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
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    std::string line = "#";
    line += stamp;
    return line;
}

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

void CSaveScript::Name(const std::string& name, const char* what)
{
    std::string token;
    if (Token(name, what, token))
        mOut << ' ' << token;
}

bool CSaveScript::Build(const CLogic& logic, bool positions, std::time_t now)
{
    mOut.str(std::string());
    mOut.clear();
    mText.clear();
    mError.clear();
    ClassicStreamScope classic(mOut);

    mOut << StampLine(now) << '\n';
    mOut << "exec pre-new-game\n";
    mOut << "set-arcade-mode " << (logic.mArcadeMode ? "on" : "off") << '\n';

    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (int number : kPlayerNumbers)
        if (const CPlayer* player = players->GetPlayer(number))
            WritePlayer(*player, number);

    // Each player's own experience: one line each, naming the player.
    bool anyPlayer = false;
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

    WriteWorld();

    if (positions)
        for (int number : kPlayerNumbers)
            if (const CPlayer* player = players->GetPlayer(number))
                mOut << "set-physical-position player" << number << ' ' << player->mPosition.x << ' '
                     << player->mPosition.y << '\n';
    mOut << "exec post-new-game\n";

    if (!mError.empty())
        return false;
    mText = mOut.str();
    return true;
}

void CSaveScript::WritePlayer(const CPlayer& player, int number)
{
    mOut << "new-player " << number << '\n';
    mOut << "add-skill-points player" << number << ' ' << player.mSkillPoints << '\n';
    Diagnostics::Printf("skillpoints = %d\n", player.mSkillPoints);

    std::vector<std::string> activeLines;
    for (size_t t = 0; t < player.mAbilityTrees.size() && t < player.mAbilityTreeCodes.size(); ++t)
    {
        const CAbilityTree* tree = player.mAbilityTrees[t];
        if (!tree)
            continue;
        for (const SAbilityTreeNode& node : tree->mNodes)
        {
            const int record = FindRecord(player, &node);
            if (record < 0)
                continue;
            const SAbilityRecord& learnt = player.mAbilities[static_cast<size_t>(record)];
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

    // An empty slot ends nothing: the slots after it are written too, so a
    // bar with a gap loads as it was.
    const CPlayerController* controller = player.GetController();
    for (size_t slot = 0; controller && slot < controller->mSlotAbility.size(); ++slot)
    {
        const int index = controller->mSlotAbility[slot];
        if (index < 0 || static_cast<size_t>(index) >= player.mAbilities.size())
            continue;
        const SAbilityRecord& record = player.mAbilities[static_cast<size_t>(index)];
        if (!record.node)
            continue;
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

void CSaveScript::WriteWorld()
{
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    mOut << "preload-map";
    Name(map ? map->GetFileName() : std::string(), "map file");
    mOut << " entry false\n";

    for (const auto& [flag, marked] : Quests::CQuestManager::GetSingleton()->GetFlags())
        if (marked)
        {
            mOut << "define-quest-flag";
            Name(WStringToUtf8(flag), "quest flag");
            mOut << '\n';
        }

    for (const CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
    {
        if (physical->IsDead() || !IsSavedCategory(physical->mCategory) || !physical->mTemplate)
            continue;
        mOut << "spawn-physical-rot";
        Name(physical->mTemplate->mFileName, "template file");
        Name(WStringToUtf8(physical->mName), "physical name");
        mOut << ' ' << physical->mPosition.x << ' ' << physical->mPosition.y << ' ' << physical->mRotation
             << '\n';
    }

    const CBossManager* bosses = CBossManager::GetSingleton();
    for (const CBossManager::SBoss& boss : bosses->GetBosses())
    {
        std::string token;
        Token(WStringToUtf8(boss.name), "boss", token);
        Token(boss.aiScheme, "boss scheme", token);
        Token(boss.playlist, "boss playlist", token);
    }
    mOut << bosses->Serialize();
}
