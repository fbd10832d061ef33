/*
 * Lets script lines spawn a free-standing sprite in the world and change it afterwards.
 * "spawn-displayable" asks CSpawnedDisplayables for a new sprite, and the handlers that change one
 * fetch it again on every line through Current or CurrentState. What lasts from one line to the
 * next therefore lives in CSpawnedDisplayables, not here. A line that is too short, or that comes
 * before the first spawn, does nothing and prints nothing.
 */
#include "commands/DisplayableCommands.h"

#include "Rendering/CDisplayable.h"
#include "Rendering/CSpawnedDisplayables.h"
#include "Rendering/animations/AnimationState.h"
#include "Utils/StringUtils.h"

const CommandEntry gDisplayableCommands[] = {
    {L"spawn-displayable", "$MAN_SPAWN_DISPLAYABLE", &CmdSpawnDisplayable, ECommandReach::WorldObjects},
    {L"set-displayable-image", "$MAN_SET_DISPLAYABLE_IMAGE", &CmdSetDisplayableImage,
     ECommandReach::WorldObjects},
    {L"set-displayable-position", "$MAN_SET_DISPLAYABLE_POSITION", &CmdSetDisplayablePosition,
     ECommandReach::WorldObjects},
    {L"set-displayable-center", "$MAN_SET_DISPLAYABLE_CENTER", &CmdSetDisplayableCenter,
     ECommandReach::WorldObjects},
    {L"set-displayable-scale", "$MAN_SET_DISPLAYABLE_SCALE", &CmdSetDisplayableScale,
     ECommandReach::WorldObjects},
    {L"set-displayable-rect", "$MAN_SET_DISPLAYABLE_RECT", &CmdSetDisplayableRect,
     ECommandReach::WorldObjects},
    {L"set-displayable-animation", "$MAN_SET_DISPLAYABLE_ANIMATION", &CmdSetDisplayableAnimation,
     ECommandReach::WorldObjects},
    {L"set-displayable-animation-play", "$MAN_SET_DISPLAYABLE_ANIMATION_PLAY",
     &CmdSetDisplayableAnimationPlay, ECommandReach::WorldObjects},
    {L"set-displayable-animation-stop", "$MAN_SET_DISPLAYABLE_ANIMATION_STOP",
     &CmdSetDisplayableAnimationStop, ECommandReach::WorldObjects},
    {L"set-displayable-animation-loop", "$MAN_SET_DISPLAYABLE_ANIMATION_LOOP",
     &CmdSetDisplayableAnimationLoop, ECommandReach::WorldObjects},
    {L"set-displayable-animation-rewind-to", "$MAN_SET_DISPLAYABLE_ANIMATION_REWIND_TO",
     &CmdSetDisplayableAnimationRewindTo, ECommandReach::WorldObjects},
    {nullptr, nullptr, nullptr},
};

// Token 1 is the image file, the same argv[1] that CmdSetDisplayableImage narrows and opens. A new
// command whose token names a file needs a row here as well as one in the command table.
const CommandTrustRule gDisplayableTrustRules[] = {
    {L"set-displayable-image", CommandTrustRule::Path, 1},
    {nullptr, CommandTrustRule::None, 0},
};

namespace
{
// Every spawn passes this one value; no token of the line can change it.
constexpr int kSpawnedZ = 50;

// Numbers read like "%f" and "%d": a token that is no number gives 0.
float Float(const std::wstring& token)
{
    return WStringToFloat(token);
}

// Reading as "%d" stops at the first character that does not fit, so "12.7" gives 12.
int Int(const std::wstring& token)
{
    return WStringToInt(token);
}

// The current displayable when the line has at least `tokens` tokens.
CDisplayable* Current(size_t argc, size_t tokens)
{
    // The count includes the command's own name: "set-displayable-position 10 20" has 3 tokens.
    // Handlers may read argv up to tokens - 1 once this returns a displayable; tokens beyond that
    // are ignored.
    return argc >= tokens ? GetCurrentDisplayable() : nullptr;
}

// The current displayable's animation state, if it plays one.
AnimationState* CurrentState(size_t argc, size_t tokens)
{
    CDisplayable* displayable = Current(argc, tokens);
    // Null has three causes here: a short line, no current displayable, or one without an
    // animation state. Callers treat them alike.
    return displayable ? displayable->GetAnimationState() : nullptr;
}
} // namespace

CDisplayable* GetCurrentDisplayable()
{
    // Asks for the singleton only if it exists, so a mere query does not create it;
    // CmdSpawnDisplayable is the one that may.
    const CSpawnedDisplayables* spawned = CSpawnedDisplayables::GetSingletonIfExists();
    return spawned ? spawned->GetCurrent() : nullptr;
}

void CmdSpawnDisplayable(size_t argc, const std::vector<std::wstring>& argv)
{
    CSpawnedDisplayables::GetSingleton()->Spawn(kSpawnedZ);
}

void CmdSetDisplayableImage(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CDisplayable* displayable = Current(argc, 2))
        displayable->SetStaticImage(WStringToUtf8(argv[1]), -1);
}

void CmdSetDisplayablePosition(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CDisplayable* displayable = Current(argc, 3))
        displayable->SetPosition(Float(argv[1]), Float(argv[2]));
}

void CmdSetDisplayableCenter(size_t argc, const std::vector<std::wstring>& argv)
{
    // Accepted and without effect: a displayable's centre comes from its image
    // cell or from its animation's frames, which set it on every change.
}

void CmdSetDisplayableScale(size_t argc, const std::vector<std::wstring>& argv)
{
    // Both numbers go to SetSize as read, and a token that is no number passes 0 for its side.
    if (CDisplayable* displayable = Current(argc, 3))
        displayable->SetSize(Float(argv[1]), Float(argv[2]));
}

void CmdSetDisplayableRect(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CDisplayable* displayable = Current(argc, 5))
        displayable->SetSubRect(Int(argv[1]), Int(argv[2]), Int(argv[3]), Int(argv[4]));
}

void CmdSetDisplayableAnimation(size_t argc, const std::vector<std::wstring>& argv)
{
    if (CDisplayable* displayable = Current(argc, 2))
        displayable->SetAnimation(WStringToUtf8(argv[1]));
}

void CmdSetDisplayableAnimationPlay(size_t argc, const std::vector<std::wstring>& argv)
{
    if (AnimationState* state = CurrentState(argc, 1))
        state->stopped = false;
}

void CmdSetDisplayableAnimationStop(size_t argc, const std::vector<std::wstring>& argv)
{
    if (AnimationState* state = CurrentState(argc, 1))
        state->stopped = true;
}

void CmdSetDisplayableAnimationLoop(size_t argc, const std::vector<std::wstring>& argv)
{
    // Any number but 0 turns looping on, so "1" and "-1" both do. A word such as "true" reads as 0
    // and turns it off.
    if (AnimationState* state = CurrentState(argc, 2))
        state->looping = Int(argv[1]) != 0;
}

void CmdSetDisplayableAnimationRewindTo(size_t argc, const std::vector<std::wstring>& argv)
{
    // A token that is no number reads as 0 and so sets the progress to 0.
    if (AnimationState* state = CurrentState(argc, 2))
        state->SetProgress(Float(argv[1]));
}
