#include "FileWatch.h"
#include "FuzzEngine.h"

#include "Logic/CLogic.h"

#include <cstdio>
#include <memory>

// Any file loaded as a saved game, as the save screen loads one: it rebuilds
// a game or says it made none, and the game it made plays a few steps. A
// save runs only the commands a save writes: it changes nothing in the
// working tree and never asks to quit.

namespace
{
std::unique_ptr<FileWatch> gWatch;
bool gQuitAsked = false;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzServices();
    StartFuzzWindow();
    CGame::GetSingleton()->SetQuitHandler([] { gQuitAsked = true; });
    CLogic::GetSingleton();
    gWatch = std::make_unique<FileWatch>(std::filesystem::current_path(),
                                         std::vector<std::filesystem::path>{"data", "editor"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.save", data, size);
    CLogic* logic = CLogic::GetSingleton();
    if (logic->LoadGame(path))
    {
        CGame::GetSingleton()->mFrozen = false;
        for (int step = 0; step < 4; ++step)
            logic->FrameStarted(0.025f);
    }
    const std::string changed = gWatch->Changed();
    if (!changed.empty() || gQuitAsked)
    {
        std::fprintf(stdout, "a saved game changed \"%s\" or asked to quit\n", changed.c_str());
        std::fflush(stdout);
        __builtin_trap();
    }
    return 0;
}
