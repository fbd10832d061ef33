#ifndef CCOMMANDTRUSTPOLICY_H
#define CCOMMANDTRUSTPOLICY_H

#include "commands/CommandTrust.h"

#include <string>
#include <vector>

// Which lines run at which trust level. Full runs everything. Data runs every
// command except those its rules refuse, and checks the tokens its rules
// name. The save-game and bestiary levels run only the commands listed for
// them (none until their owner lists them), under the rules of Data as well.
// "[" and "]" count as commands at the listed levels.
class CCommandTrustPolicy
{
public:
    // Appends the rules of a table (up to its row with a null name).
    void AddRules(const CommandTrustRule* table);
    // The commands a listed level runs; Full and Data have no list.
    void SetAllowedCommands(ECommandTrust level, const std::vector<std::wstring>& names);

    // Whether the line of these tokens (token 0 the command) runs at the level.
    bool Allows(ECommandTrust level, const std::vector<std::wstring>& tokens) const;

private:
    bool IsListed(ECommandTrust level, const std::wstring& name) const;

    std::vector<CommandTrustRule> mRules;
    std::vector<std::wstring> mSaveGameCommands;
    std::vector<std::wstring> mBestiaryCommands;
};

#endif
