#include "FileWatch.h"
#include "FuzzEngine.h"

#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"

#include <cstdio>
#include <memory>
#include <sstream>

// Console lines as data files carry them (map effects, quest actions), run at
// the "data" level in a game of the sample map, their blocks run out and the
// world stepped. Whatever they say, nothing is created, written, moved or
// removed in the working tree (only the user folder, which lies elsewhere
// here, may change), and the program neither exits nor asks to quit.

namespace
{
// Lines of one input, and their length: a data file's effect is short.
constexpr size_t kMaxLines = 64;
constexpr size_t kMaxLineLength = 512;
// A game that grew this large starts again.
constexpr size_t kMaxPhysicals = 400;

std::unique_ptr<FileWatch> gWatch;
bool gQuitAsked = false;

// Player 0 on the sample map, as "start-new-game" makes it; made again when
// the lines took the map or the player away.
void EnsureGame()
{
    const bool playing = Map::CMapManager::GetSingleton()->GetCurrentMap() &&
                         CPlayerManager::GetSingleton()->GetPlayer(0) &&
                         CPhysicalManager::GetSingleton()->GetPhysicals().size() < kMaxPhysicals;
    if (!playing)
        CLogic::GetSingleton()->StartNewGame(L"new-game", ECommandTrust::Full);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzServices();
    StartFuzzWindow();
    CGame::GetSingleton()->SetQuitHandler([] { gQuitAsked = true; });
    CCommands::GetSingleton()->Execute(L"add-effect-commands", ECommandTrust::Full);
    EnsureGame();
    gWatch = std::make_unique<FileWatch>(std::filesystem::current_path(),
                                         std::vector<std::filesystem::path>{"data", "editor"});
    gWatch->Changed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureGame();
    std::vector<std::wstring> lines;
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (lines.size() < kMaxLines && std::getline(text, line))
        // As typed (characters) and as read from a file (bytes) alike.
        lines.push_back(DecodeUtf8Text(line.substr(0, kMaxLineLength)));
    CCommands* commands = CCommands::GetSingleton();
    commands->ExecuteLines(lines, CommandVariables(), ECommandTrust::Data, L"fuzzed lines");

    CGame::GetSingleton()->mFrozen = false;
    for (int step = 0; step < 4; ++step)
    {
        commands->FrameStarted(0.5f);
        CLogic::GetSingleton()->FrameStarted(0.025f);
    }

    const std::string changed = gWatch->Changed();
    if (!changed.empty())
    {
        std::fprintf(stdout, "a data line changed %s\n", changed.c_str());
        std::fflush(stdout);
        __builtin_trap();
    }
    if (gQuitAsked)
    {
        std::fprintf(stdout, "a data line asked to quit\n");
        std::fflush(stdout);
        __builtin_trap();
    }
    return 0;
}
