#ifndef CCOMMANDS_H
#define CCOMMANDS_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"
#include "commands/CCommandTrustPolicy.h"
#include "commands/CommandBlock.h"
#include "commands/CommandEntry.h"
#include "commands/CommandTrust.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The engine's command language: the registry of console commands and the
// interpreter of one line. Every subsystem speaks it; blocks recorded between
// "[" and "]" run later, one line at a time, from the frame step.
//
// Every line runs at the trust level of its caller (ECommandTrust). A line the
// level does not allow prints "error: not allowed here: <command>" and runs
// nothing; the caller's next line runs as usual. A block keeps the level of
// the line that opened it (a line recorded from a less trusted caller keeps
// its own), and a script runs at the level of the line that ran it.
class CCommands : public CSingleton<CCommands>, public IFrameListener
{
    friend class CSingleton<CCommands>;

public:
    // Lines that blocks may run in one frame step. A block that re-runs a
    // script closing another block would otherwise never let the step end.
    static constexpr unsigned kMaxBlockLinesPerStep = 10000;

    void Cleanup() override {}

    // Appends a static table (up to its row of nulls) to the registry.
    void RegisterCommands(const CommandEntry* table);
    // Whether that table has been registered.
    bool IsRegistered(const CommandEntry* table) const;
    // The trust rules of a table's commands (see CCommandTrustPolicy).
    void AddTrustRules(const CommandTrustRule* rules) { mTrust.AddRules(rules); }
    // Adds commands to those the data or the bestiary level runs (see
    // CCommandTrustPolicy).
    void AllowCommands(ECommandTrust level, const std::vector<std::wstring>& names)
    {
        mTrust.AllowCommands(level, names);
    }
    const CCommandTrustPolicy& GetTrustPolicy() const { return mTrust; }

    // Runs one line from a caller of that trust, outside any block, without
    // variables.
    void Execute(const std::wstring& line, ECommandTrust trust);
    // `running` is the block whose line this is, or null.
    void ExecuteLine(CommandBlock* running, const CommandVariables& variables, const std::wstring& line,
                     ECommandTrust trust);
    void Dispatch(size_t argc, const std::vector<std::wstring>& argv, ECommandTrust trust);
    // Runs the lines in order, as a script or an effect does. A "[" the lines
    // leave open would swallow every later line of every caller: the block is
    // dropped with an error line naming `source`.
    void ExecuteLines(const std::vector<std::wstring>& lines, const CommandVariables& variables,
                      ECommandTrust trust, const std::wstring& source);

    // The scripts running now (and the script lines that ran them) run no
    // further line: a line refused to keep the designer's work ends the
    // script, so no part of what it was making is left behind.
    void StopScripts() { mScriptsStopped = true; }

    // Asked before each command runs, once its trust allows it, with the
    // command's registered entry (what it acts on) and the line's tokens:
    // false keeps it from running (the guard prints why). The game logic
    // keeps the editor's world to its map with it.
    using CommandGuard =
        std::function<bool(const CommandEntry& entry, const std::vector<std::wstring>& tokens)>;
    void SetCommandGuard(CommandGuard guard) { mGuard = std::move(guard); }

    // The trust of the line whose command is running now (Full between
    // lines); commands that run further lines ("exec") pass it on.
    ECommandTrust GetCurrentTrust() const { return mCurrentTrust; }

    static std::vector<std::wstring> Tokenize(const std::wstring& line);
    static void SubstituteVariables(std::vector<std::wstring>& tokens, const CommandVariables& variables);

    static void CmdHelp(size_t argc, const std::vector<std::wstring>& argv);
    static void CmdDelay(size_t argc, const std::vector<std::wstring>& argv);

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }

    const std::vector<CommandEntry>& GetCommands() const { return mCommands; }
    // The first entry of that name, or null.
    const CommandEntry* FindCommand(const std::wstring& name) const;
    size_t GetPendingBlockCount() const { return mPendingBlocks.size(); }
    bool IsRecording() const { return mRecordingBlock != nullptr; }
    // Forgets the block being recorded, for a script that ended without
    // closing the block it opened.
    void DropRecordingBlock();

private:
    CCommands();
    ~CCommands() override;

    void PrintHelp(const CommandEntry& entry);
    // False, with the refusal line, when the level does not allow the line;
    // `command` is the registered row that would run it, null for a bracket.
    bool CheckTrust(const std::vector<std::wstring>& tokens, const CommandEntry* command,
                    ECommandTrust trust);

    std::vector<CommandEntry> mCommands;
    std::vector<const CommandEntry*> mTables;
    CCommandTrustPolicy mTrust;
    ECommandTrust mCurrentTrust = ECommandTrust::Full;
    CommandGuard mGuard;
    std::vector<std::unique_ptr<CommandBlock>> mPendingBlocks;
    std::unique_ptr<CommandBlock> mRecordingBlock;
    int mBlockDepth = 0;
    // Scripts (ExecuteLines) running inside one another now.
    int mScriptDepth = 0;
    bool mScriptsStopped = false;
    // The per-step cap is reported once each time it starts to bite.
    bool mCapReported = false;
};

#endif
