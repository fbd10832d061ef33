/*
 * Keeps the registry of console commands and turns text lines into handler calls. ExecuteLine
 * splits a line, then records it into the open block, hands a "delay" to the running block, or
 * substitutes variables and calls Dispatch, which finds the row, answers help requests, asks the
 * trust policy and the guard, and calls the handler. A block closed by "]" waits in mPendingBlocks
 * until FrameStarted runs its lines, which come back through ExecuteLine. The recording state is
 * shared by all callers, so an open "[" captures whatever line comes next.
 */
#include "commands/CCommands.h"

#include "CGame.h"
#include "CLocalizator.h"
#include "Utils/Diagnostics.h"
#include "Utils/ScopedValue.h"
#include "Utils/StringUtils.h"
#include "commands/DisplayableCommands.h"
#include "commands/EffectCommands.h"
#include "commands/GeneralCommands.h"
#include "commands/MapCommands.h"
#include "console/CConsole.h"

#include <algorithm>
#include <utility>

namespace
{
// The rows leave out reach and inSave, which default to Other and Refused.
const CommandEntry gRegistryCommands[] = {
    {L"help", "$MAN_HELP", &CCommands::CmdHelp},
    {L"man", "$MAN_MAN", &CCommands::CmdHelp},
    {L"delay", "$MAN_DELAY", &CCommands::CmdDelay},
    {nullptr, nullptr, nullptr},
};
} // namespace

CCommands::CCommands()
{
    Diagnostics::Line("CCommands::CCommands()");
    // Order counts: FindCommand returns the first row of a name, so a row registered earlier hides
    // a later one of the same name.
    RegisterCommands(gRegistryCommands);
    RegisterCommands(gGeneralCommands);
    RegisterCommands(gMapCommands);
    AddTrustRules(gGeneralTrustRules);
    AddTrustRules(gMapTrustRules);
    // The effects and displayable tables come later, by "add-effect-commands"
    // and the animation manager; their rules wait.
    AddTrustRules(gEffectTrustRules);
    AddTrustRules(gDisplayableTrustRules);
    CGame::GetSingleton()->AddFrameListener(this);
}

CCommands::~CCommands()
{
    Diagnostics::Line("CCommands::~CCommands()");
}

// Copies the rows and keeps the table's address for IsRegistered. Growth may move mCommands, so a
// pointer from FindCommand must not be used after this call.
void CCommands::RegisterCommands(const CommandEntry* table)
{
    if (!table)
        return;
    for (const CommandEntry* entry = table; entry->name; ++entry)
        mCommands.push_back(*entry);
    mTables.push_back(table);
}

bool CCommands::IsRegistered(const CommandEntry* table) const
{
    return std::find(mTables.begin(), mTables.end(), table) != mTables.end();
}

const CommandEntry* CCommands::FindCommand(const std::wstring& name) const
{
    for (const CommandEntry& entry : mCommands)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

void CCommands::Execute(const std::wstring& line, ECommandTrust trust)
{
    // With no running block, a "delay" that is not being recorded goes on to Dispatch and
    // CmdDelay, which only prints its usage.
    ExecuteLine(nullptr, CommandVariables(), line, trust);
}

void CCommands::ExecuteLines(const std::vector<std::wstring>& lines, const CommandVariables& variables,
                             ECommandTrust trust, const std::wstring& source)
{
    // Remembered so that a block the caller had already opened survives; with one open, these
    // lines are recorded into it instead of run.
    const bool wasRecording = IsRecording();
    // A stop asked before belongs to a run that has ended, or to a line typed
    // at the console outside any script: only a run's own stop ends it.
    if (mScriptDepth == 0)
        mScriptsStopped = false;
    ++mScriptDepth;
    for (const std::wstring& line : lines)
    {
        // The flag stays set while nested runs unwind: if script A runs script B and B is stopped,
        // B's loop ends here and then A's does too.
        if (mScriptsStopped)
            break;
        ExecuteLine(nullptr, variables, line, trust);
    }
    --mScriptDepth;
    if (!wasRecording && IsRecording())
    {
        DropRecordingBlock();
        CConsole::GetSingleton()->Printf(L"ERROR: %ls: '[' without ']', block dropped", source.c_str());
    }
}

bool CCommands::CheckTrust(const std::vector<std::wstring>& tokens, const CommandEntry* command,
                           ECommandTrust trust)
{
    if (mTrust.Allows(trust, tokens, command))
        return true;
    CConsole::GetSingleton()->Printf(L"error: not allowed here: %ls",
                                     tokens.empty() ? L"" : tokens[0].c_str());
    return false;
}

// For example, `say "b c" d` gives say, b c and d, while `""` gives one empty token. A quote
// inside a token is an ordinary character, so `ab"c d` gives ab"c and d.
std::vector<std::wstring> CCommands::Tokenize(const std::wstring& line)
{
    // Only the blank separates tokens; a double quote opens a token only at
    // its start, and there is no escape character.
    std::vector<std::wstring> tokens;
    bool open = false;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const wchar_t c = line[i];
        if (!open)
        {
            if (c == L' ')
                continue;
            open = true;
            quoted = c == L'"';
            // For a quote that ends the line, start equals line.size(), which substr accepts and
            // answers with an empty token.
            start = quoted ? i + 1 : i;
        }
        else if ((quoted && c == L'"') || (!quoted && c == L' '))
        {
            tokens.push_back(line.substr(start, i - start));
            open = false;
            quoted = false;
        }
    }
    // The last token has no closing character after it; an unclosed quote takes the rest of the
    // line.
    if (open)
        tokens.push_back(line.substr(start));
    return tokens;
}

// Replaces whole tokens only, token 0 included, in one pass: a value that is itself a key is not
// looked up again. A value with blanks stays one token, since the line is already split.
void CCommands::SubstituteVariables(std::vector<std::wstring>& tokens, const CommandVariables& variables)
{
    for (std::wstring& token : tokens)
    {
        const CommandVariables::const_iterator found = variables.find(token);
        if (found != variables.end())
            token = found->second;
    }
}

void CCommands::ExecuteLine(CommandBlock* running, const CommandVariables& variables,
                            const std::wstring& line, ECommandTrust trust)
{
    const std::wstring trimmed = TrimWString(line);
    std::vector<std::wstring> tokens = Tokenize(trimmed);
    const bool bracket = tokens.size() == 1 && (tokens[0] == L"[" || tokens[0] == L"]");
    // Checked before any state changes, so a refused bracket alters neither the depth nor the
    // recording.
    if (bracket && !CheckTrust(tokens, nullptr, trust))
        return;

    if (tokens.size() == 1 && tokens[0] == L"[")
    {
        // Only the outermost "[" makes a block. Inner brackets just move the depth and are not
        // recorded, so "[", a, "[", b, "]", c, "]" becomes one block of a, b, c.
        if (!mRecordingBlock)
            mRecordingBlock = std::make_unique<CommandBlock>(trust);
        ++mBlockDepth;
        return;
    }
    if (tokens.size() == 1 && tokens[0] == L"]")
    {
        if (mBlockDepth > 1)
            --mBlockDepth;
        else if (mRecordingBlock)
        {
            // The variables given with the closing line are the block's for
            // all its lines, whenever they run.
            mRecordingBlock->mVariables = variables;
            // The move leaves mRecordingBlock null, and that is what ends the recording.
            mPendingBlocks.push_back(std::move(mRecordingBlock));
            mBlockDepth = 0;
        }
        else
            CConsole::GetSingleton()->Printf(L"ERROR: found unmatched ']'");
        return;
    }
    // Comes before the delay, substitution and dispatch steps, so the line is stored as written;
    // its variables and the trust of its command are dealt with when the block runs it.
    if (mRecordingBlock)
    {
        mRecordingBlock->AddLine(trimmed, trust);
        return;
    }
    // Taken before substitution, so the time is read as it stands on the line.
    if (running && mBlockDepth == 0 && !tokens.empty() && tokens[0] == L"delay")
    {
        running->AddDelay(tokens.size(), tokens);
        return;
    }
    if (!variables.empty())
        SubstituteVariables(tokens, variables);
    if (!tokens.empty())
        Dispatch(tokens.size(), tokens, trust);
}

void CCommands::Dispatch(size_t argc, const std::vector<std::wstring>& argv, ECommandTrust trust)
{
    if (argc == 0 || argv.empty())
        return;
    // Keeps the iterator range below inside argv.
    argc = std::min(argc, argv.size());
    const CommandEntry* found = FindCommand(argv[0]);
    if (!found)
    {
        // A name starting with "#" is skipped silently, so a line such as "# note" works as a
        // remark.
        if (argv[0].empty() || argv[0][0] != L'#')
            CConsole::GetSingleton()->Printf(L"Unrecognized command: %ls", argv[0].c_str());
        return;
    }
    // A copy: a handler may register further tables and move the registry.
    const CommandEntry entry = *found;
    // Reading a command's help is allowed at every level.
    if (argc >= 2 && (argv[1] == L"?" || argv[1] == L"--help"))
    {
        PrintHelp(entry);
        return;
    }
    const std::vector<std::wstring> tokens(argv.begin(), argv.begin() + static_cast<std::ptrdiff_t>(argc));
    // The guard is asked only after trust has allowed the line, and only if one is set, because
    // calling an empty std::function throws.
    if (!CheckTrust(tokens, &entry, trust) || (mGuard && !mGuard(entry, tokens)))
        return;
    if (entry.handler)
    {
        // The level of its line while it runs, the caller's again when it
        // returns to the command that ran it.
        const ScopedValue<ECommandTrust> running(mCurrentTrust, trust);
        entry.handler(argc, argv);
    }
}

void CCommands::PrintHelp(const CommandEntry& entry)
{
    const std::wstring text = CLocalizator::GetSingleton()->Translate(entry.help ? entry.help : "");
    if (text == L"???")
        CConsole::GetSingleton()->Printf(L"This command has no mercy nor help page.");
    else
        CConsole::GetSingleton()->Printf(L"%ls", text.c_str());
}

void CCommands::CmdHelp(size_t argc, const std::vector<std::wstring>& argv)
{
    CCommands* commands = CCommands::GetSingleton();
    CConsole* console = CConsole::GetSingleton();
    if (argc >= 2)
    {
        // "help delay" becomes "delay ?", which Dispatch answers before its trust check; an
        // unknown name gets the usual error.
        commands->Dispatch(2, {argv[1], L"?"}, commands->GetCurrentTrust());
        return;
    }
    console->Printf(L"Printing commands:");
    const size_t width = console->GetLineWidth();
    std::wstring line;
    for (const CommandEntry& entry : commands->mCommands)
    {
        const std::wstring name = std::wstring(entry.name) + L" ";
        // With a width of 12, "help man " takes 9 and "delay " would make 15, so the line is
        // printed first. The empty test lets a name wider than the console stand on its own line.
        if (!line.empty() && line.size() + name.size() > width)
        {
            console->Printf(L"%ls", line.c_str());
            line.clear();
        }
        line += name;
    }
    if (!line.empty())
        console->Printf(L"%ls", line.c_str());
}

void CCommands::CmdDelay(size_t argc, const std::vector<std::wstring>& argv)
{
    CConsole::GetSingleton()->Printf(L"usage: delay time; usable only from a block");
}

// One budget is shared by all the blocks of a step, in list order.
void CCommands::FrameStarted(float secondsElapsed)
{
    // Walked by index: lines that run here may close new blocks, which join
    // the end of the list and run in this same step.
    unsigned budget = kMaxBlockLinesPerStep;
    bool capped = false;
    for (size_t i = 0; i < mPendingBlocks.size();)
    {
        // The list may grow while the block runs, but the block itself stays put on the heap, so
        // this pointer holds.
        CommandBlock* block = mPendingBlocks[i].get();
        // When the budget runs out, this block and those after it stay queued. The later ones are
        // not updated in this step, so their waits do not shrink either.
        if (!block->Update(secondsElapsed, budget))
        {
            capped = true;
            break;
        }
        // Erasing moves the next block to index i, hence no increment. A "delay" on the last line
        // does not keep a block alive.
        if (block->IsFinished())
            mPendingBlocks.erase(mPendingBlocks.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (capped && !mCapReported)
        CConsole::GetSingleton()->Printf(L"ERROR: over %u block lines in one step; the rest runs later",
                                         kMaxBlockLinesPerStep);
    mCapReported = capped;
}

// Both are reset together: a depth left at 1 would make the next "[" count 2, and its "]" would
// not close the block.
void CCommands::DropRecordingBlock()
{
    mRecordingBlock.reset();
    mBlockDepth = 0;
}
