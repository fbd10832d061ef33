#include "FuzzInput.h"

#include "Rendering/animations/AnimationState.h"
#include "Rendering/animations/CAnimationManager.h"
#include "Utils/CSingletonCleaner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Engine services need their cleaner; it lives for the whole run.
    static CSingletonCleaner* cleaner = new CSingletonCleaner();
    (void)cleaner;
    CAnimationManager* manager = CAnimationManager::GetSingleton();

    const std::string path = WriteInput("input.anims", data, size);
    manager->ReadFromFile(path);
    // Whatever was read plays: every animation stepped and asked for frames.
    for (const auto& entry : manager->GetAnimations())
    {
        AnimationState state(entry.second.get());
        for (int step = 0; step < 4; ++step)
        {
            state.Update(0.07f);
            state.GetCurrentFrame();
        }
        state.SetProgress(0.5f);
    }
    return 0;
}
