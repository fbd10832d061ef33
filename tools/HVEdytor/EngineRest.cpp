/*
 * Tells whether the engine's picture would stay the same without input, by asking each part that
 * can move it. The parts are reached through GetSingletonIfExists, so asking creates nothing.
 * EngineAtRest needs all the checks to agree and stops at the first that does not. A missing
 * editor or game means not at rest, while the other parts count as still when they do not exist.
 */
#include "EngineRest.h"

#include "CGame.h"
#include "GUI/CCutscenePlayer.h"
#include "GUI/CRoot.h"
#include "Rendering/CCamera.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Rendering/animations/CAnimationManager.h"
#include "audio/CAudioManager.h"
#include "commands/CCommands.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"

#include <algorithm>

namespace
{
bool EditorStill()
{
    const CEditor* editor = CEditor::GetSingletonIfExists();
    return editor && editor->IsEditing() && !editor->IsTurningOrScaling();
}

bool ConsoleAway()
{
    const CConsole* console = CConsole::GetSingletonIfExists();
    const CGame* game = CGame::GetSingletonIfExists();
    // Still open, or sliding up: the console's open state clears once it is
    // all the way up.
    return (!console || !console->IsShown()) && game && !game->mConsoleOpen;
}

// Looks only at the root's direct children; one visible child is enough to deny rest.
bool NoEngineWindow()
{
    const GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists();
    if (!root)
        return true;
    const auto& children = root->GetChildren();
    return std::none_of(children.begin(), children.end(), [](const auto& child) { return child->mVisible; });
}

bool CameraStill()
{
    // A glide counts while its time is above zero, whatever the mode; with no glide, any mode
    // other than ModeStay and ModePoint still counts as moving.
    const CCamera* camera = CCamera::GetSingletonIfExists();
    return !camera || (camera->mGlideTime <= 0.0f &&
                       (camera->mMode == CCamera::ModeStay || camera->mMode == CCamera::ModePoint));
}

bool NothingTimed()
{
    const GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingletonIfExists();
    const CCommands* commands = CCommands::GetSingletonIfExists();
    const CAnimationManager* animations = CAnimationManager::GetSingletonIfExists();
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingletonIfExists();
    // The player hangs off the audio manager, so either may be missing. Both its current and its
    // previous track must be gone before the music counts as over.
    const Audio::CMusicPlayer* music = audio ? audio->GetMusicPlayer() : nullptr;
    const pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingletonIfExists();
    const part::CParticleManager* particles = part::CParticleManager::GetSingletonIfExists();
    return (!cutscene || !cutscene->IsPlaying()) && (!commands || commands->GetPendingBlockCount() == 0) &&
           (!animations || !animations->HasRunningStates()) &&
           (!music || (!music->GetCurrent() && !music->GetPrevious())) &&
           (!post || post->mMode == pfx::CPostProcessing::ModeOff) &&
           (!particles || particles->GetSystems().empty());
}
} // namespace

bool EngineAtRest()
{
    return EditorStill() && ConsoleAway() && NoEngineWindow() && CameraStill() && NothingTimed();
}
