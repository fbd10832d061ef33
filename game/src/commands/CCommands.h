#ifndef CCOMMANDS_H
#define CCOMMANDS_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"
#include "commands/CommandBlock.h"
#include "commands/CommandEntry.h"

#include <memory>
#include <string>
#include <vector>

// The engine's command language: the registry of console commands and the
// interpreter of one line. Every subsystem speaks it; blocks recorded between
// "[" and "]" run later, one line at a time, from the frame step.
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

    // Runs one line from any caller, outside any block, without variables.
    void Execute(const std::wstring& line);
    // `running` is the block whose line this is, or null.
    void ExecuteLine(CommandBlock* running, const CommandVariables& variables, const std::wstring& line);
    void Dispatch(size_t argc, const std::vector<std::wstring>& argv);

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

    std::vector<CommandEntry> mCommands;
    std::vector<std::unique_ptr<CommandBlock>> mPendingBlocks;
    std::unique_ptr<CommandBlock> mRecordingBlock;
    int mBlockDepth = 0;
    // The per-step cap is reported once each time it starts to bite.
    bool mCapReported = false;
};

#endif
