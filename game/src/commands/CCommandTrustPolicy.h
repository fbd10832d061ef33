#ifndef CCOMMANDTRUSTPOLICY_H
#define CCOMMANDTRUSTPOLICY_H

#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

#include <string>
#include <vector>

// Which lines run at which trust level. Full runs everything. The save-game
// level runs the commands whose registered rows say a save restores with
// them (ECommandInSave). Every other level runs only the commands listed for
// it ("[" and "]" count as commands). Each level below Full checks the tokens
// its rules name. The data level's list is the engine's own (see the source);
// the bestiary level lists nothing until its owner lists its commands. A
// command not listed or marked for a level, one added to a table later
// included, is refused there.
class CCommandTrustPolicy
{
public:
    CCommandTrustPolicy();

    // Appends the rules of a table (up to its row with a null name).
    void AddRules(const CommandTrustRule* table);
    // Adds commands to what the data or the bestiary level runs.
    void AllowCommands(ECommandTrust level, const std::vector<std::wstring>& names);

    // Whether the line of these tokens (token 0 the command) runs at the
    // level. `command` is the registered row of token 0, null for a bracket
    // or a name no table registers.
    bool Allows(ECommandTrust level, const std::vector<std::wstring>& tokens,
                const CommandEntry* command) const;

private:
    static constexpr size_t kLevels = static_cast<size_t>(ECommandTrust::Bestiary) + 1;

    bool IsListed(ECommandTrust level, const std::wstring& name, const CommandEntry* command) const;

    std::vector<CommandTrustRule> mRules;
    // By level; Full's and the save-game level's stay empty: the one runs
    // everything, the other what the rows mark.
    std::vector<std::wstring> mAllowed[kLevels];
};

#endif
