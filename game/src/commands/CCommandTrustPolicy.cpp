#include "commands/CCommandTrustPolicy.h"

#include "Utils/StringUtils.h"

#include <algorithm>

void CCommandTrustPolicy::AddRules(const CommandTrustRule* table)
{
    if (!table)
        return;
    for (const CommandTrustRule* rule = table; rule->name; ++rule)
        mRules.push_back(*rule);
}

void CCommandTrustPolicy::SetAllowedCommands(ECommandTrust level, const std::vector<std::wstring>& names)
{
    if (level == ECommandTrust::SaveGame)
        mSaveGameCommands = names;
    else if (level == ECommandTrust::Bestiary)
        mBestiaryCommands = names;
}

bool CCommandTrustPolicy::IsListed(ECommandTrust level, const std::wstring& name) const
{
    const std::vector<std::wstring>& list =
        level == ECommandTrust::SaveGame ? mSaveGameCommands : mBestiaryCommands;
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool CCommandTrustPolicy::Allows(ECommandTrust level, const std::vector<std::wstring>& tokens) const
{
    if (level == ECommandTrust::Full || tokens.empty())
        return true;
    if (level != ECommandTrust::Data && !IsListed(level, tokens[0]))
        return false;
    for (const CommandTrustRule& rule : mRules)
    {
        if (tokens[0] != rule.name)
            continue;
        const bool present = rule.token < tokens.size();
        switch (rule.kind)
        {
        case CommandTrustRule::FullOnly:
            return false;
        case CommandTrustRule::Path:
            if (present && !IsContainedPath(WStringToUtf8(tokens[rule.token])))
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
        case CommandTrustRule::None:
            break;
        }
    }
    return true;
}
