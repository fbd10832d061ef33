#include "FuzzEngine.h"

#include "GUI/CCutscenePlayer.h"
#include "Logic/CDialogTree.h"
#include "Logic/CLogic.h"
#include "Logic/Quests/CPhysicalDeathById.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CStatementDisplay.h"

// Any file read as a quest, as an NPC's dialogue and as a cutscene, the
// files of a game's story. The quest takes a few events (its actions run at
// the data level), the dialogue's links must name its nodes, the cutscene
// plays to its end or for ten seconds.

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzServices();
    StartFuzzWindow();
    CLogic::GetSingleton();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteInput("input.xml", data, size);

    Quests::CQuest quest;
    if (quest.LoadFromXml(path))
    {
        quest.HandleEvent(Quests::CStatementDisplay(L"hello"));
        quest.HandleEvent(Quests::CPhysicalDeathById(L"fuzzed"));
    }

    CDialogTree dialog;
    dialog.mFiles = {path, path};
    dialog.Restart();
    const auto named = [&dialog](int32_t id)
    { return id >= 0 && static_cast<size_t>(id) < dialog.GetNodes().size(); };
    for (int32_t child : dialog.GetStartNode().children)
        if (!named(child))
            __builtin_trap();
    for (const SDialogNode& node : dialog.GetNodes())
        for (int32_t child : node.children)
            if (!named(child))
                __builtin_trap();

    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    if (cutscene->Load(path))
        for (int step = 0; step < 400 && cutscene->IsPlaying(); ++step)
            cutscene->FrameStarted(0.025f);
    cutscene->Stop();
    return 0;
}
