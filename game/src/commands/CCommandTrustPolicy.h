#ifndef CCOMMANDTRUSTPOLICY_H
#define CCOMMANDTRUSTPOLICY_H

#include "commands/CommandTrust.h"

#include <string>
#include <vector>

// Which lines run at which trust level. Full runs everything. Every other
// level runs only the commands listed for it ("[" and "]" count as commands),
// and checks the tokens its rules name. The data level's list is the
// engine's own (see the source); the save-game and bestiary levels list
// nothing until their owner lists their commands. A command not listed for a
// level, one added to a table later included, is refused there.
class CCommandTrustPolicy
{
public:
    CCommandTrustPolicy();

    // Appends the rules of a table (up to its row with a null name).
    void AddRules(const CommandTrustRule* table);
    // Adds commands to what a level below Full runs.
    void AllowCommands(ECommandTrust level, const std::vector<std::wstring>& names);

    // Whether the line of these tokens (token 0 the command) runs at the level.
    bool Allows(ECommandTrust level, const std::vector<std::wstring>& tokens) const;

private:
    static constexpr size_t kLevels = static_cast<size_t>(ECommandTrust::Bestiary) + 1;

    bool IsListed(ECommandTrust level, const std::wstring& name) const;

    std::vector<CommandTrustRule> mRules;
    // By level; Full's stays empty, it runs everything.
    std::vector<std::wstring> mAllowed[kLevels];
};

#endif
