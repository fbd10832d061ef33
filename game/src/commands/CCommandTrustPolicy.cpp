#include "commands/CCommandTrustPolicy.h"

#include "Utils/StringUtils.h"

#include <algorithm>
#include <iterator>

namespace
{
// What lines of data files (maps, templates, quests, conversations, bosses,
// effects) may run: commands that act on the game world and on how it is
// shown and heard, which is what those files are made to do. Left out, so
// refused: whatever writes files, quits, changes the video mode or the
// user's settings and choices (players, controls, difficulty, the slots and
// the abilities a player buys), drops or rebuilds the game being played (new
// game, main menu, clearing the world, unloading the map), edits what the
// editor saves, opens menus or the program's screens, pauses, restores saved
// games (their own commands), or reports debug state; cheats too. Paths the
// listed commands take stay inside the working tree (the tables' rules).
const wchar_t* const kDataCommands[] = {
    // Blocks and their pacing.
    L"[",
    L"]",
    L"delay",
    // Texts for the players: the console and on-screen messages.
    L"echo",
    L"msg",
    // The game's own scripts of data/console, their lines at this level too.
    L"exec",
    // Sounds and music; bosses start their playlists.
    L"play-sound",
    L"play-music",
    L"stop-music",
    L"load-playlist",
    L"load-resource",
    // Graphical effects, particles, post-processing and the drops.
    L"add-effect-commands",
    L"effects-init",
    L"show-graphical-effect",
    L"add-to-pm",
    L"toggle-fx",
    L"load-items",
    L"clear-items",
    // The camera.
    L"trail-physical",
    L"trail-stop",
    L"set-camera-position",
    L"trail-players",
    L"camera-sway-to",
    // Pictures shown in the world, as cutscene-like scripts do.
    L"spawn-displayable",
    L"set-displayable-image",
    L"set-displayable-position",
    L"set-displayable-center",
    L"set-displayable-scale",
    L"set-displayable-rect",
    L"set-displayable-animation",
    L"set-displayable-animation-play",
    L"set-displayable-animation-stop",
    L"set-displayable-animation-loop",
    L"set-displayable-animation-rewind-to",
    // The pace of the game.
    L"time",
    // Maps and what lives on them; bosses give their monsters a scheme.
    L"load-map",
    L"preload-map",
    L"create-wall",
    L"spawn-physical",
    L"spawn-physical-rot",
    L"destroy-physical",
    L"kill-actor",
    L"kill-all",
    L"set-physical-category",
    L"set-physical-image",
    L"set-physical-animation",
    L"set-physical-position",
    L"set-physical-velocity",
    L"set-ai-scheme",
    L"set-aspect",
    L"do-default-attack",
    L"randomize-default-attack",
    // Rewards: experience, skill points, abilities taught, the score.
    L"add-xp",
    L"add-skill-points",
    L"force-buy-ability",
    L"set-ability",
    L"set-score",
    L"add-score",
    // The story: cutscenes, conversations, quest flags, achievements, the
    // bestiary and boss fights.
    L"play-cutscene",
    L"start-dialog",
    L"define-quest-flag",
    L"undef-quest-flag",
    L"add-achievement",
    L"bestiary-add",
    L"set-boss",
    L"start-boss-fight",
};
} // namespace

CCommandTrustPolicy::CCommandTrustPolicy()
{
    AllowCommands(ECommandTrust::Data,
                  std::vector<std::wstring>(std::begin(kDataCommands), std::end(kDataCommands)));
}

void CCommandTrustPolicy::AddRules(const CommandTrustRule* table)
{
    if (!table)
        return;
    for (const CommandTrustRule* rule = table; rule->name; ++rule)
        mRules.push_back(*rule);
}

void CCommandTrustPolicy::AllowCommands(ECommandTrust level, const std::vector<std::wstring>& names)
{
    if (level == ECommandTrust::Full || level == ECommandTrust::SaveGame)
        return;
    std::vector<std::wstring>& list = mAllowed[static_cast<size_t>(level)];
    list.insert(list.end(), names.begin(), names.end());
}

bool CCommandTrustPolicy::IsListed(ECommandTrust level, const std::wstring& name,
                                   const CommandEntry* command) const
{
    // The row that runs says it, so no list beside the tables can fall
    // behind them.
    if (level == ECommandTrust::SaveGame)
        return command && command->inSave == ECommandInSave::Restores;
    const std::vector<std::wstring>& list = mAllowed[static_cast<size_t>(level)];
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool CCommandTrustPolicy::Allows(ECommandTrust level, const std::vector<std::wstring>& tokens,
                                 const CommandEntry* command) const
{
    if (level == ECommandTrust::Full || tokens.empty())
        return true;
    if (!IsListed(level, tokens[0], command))
        return false;
    for (const CommandTrustRule& rule : mRules)
    {
        if (tokens[0] != rule.name)
            continue;
        const bool present = rule.token < tokens.size();
        switch (rule.kind)
        {
        case CommandTrustRule::Path:
            if (present && !IsContainedPath(rule.opens ? rule.opens(tokens[rule.token])
                                                       : WStringToUtf8(tokens[rule.token])))
                return false;
            break;
        case CommandTrustRule::Paths:
            for (size_t i = rule.token; i < tokens.size(); ++i)
                if (!IsContainedPath(WStringToUtf8(tokens[i])))
                    return false;
            break;
        case CommandTrustRule::BareName:
            if (present && !IsBareName(WStringToUtf8(tokens[rule.token])))
                return false;
            break;
        case CommandTrustRule::Plain:
            if (present && !IsPlainToken(tokens[rule.token]))
                return false;
            break;
        case CommandTrustRule::NotWord:
            if (present && rule.word && tokens[rule.token] == rule.word)
                return false;
            break;
        case CommandTrustRule::None:
            break;
        }
    }
    return true;
}
