/*
 * Handlers that choose what the camera follows: a named target, the players, a fixed point or
 * nothing. Each sets the mode, the data that mode needs and the glide time straight on the CCamera
 * singleton, and checks its arguments first, so a usage error leaves the camera as it was.
 */
#include "commands/CameraCommands.h"

#include "Rendering/CCamera.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"

const CommandEntry gCameraCommands[] = {
    {L"trail-physical", "$MAN_TRAIL_PHYSICAL", &CmdTrailPhysical},
    {L"trail-stop", "$MAN_TRAIL_STOP", &CmdTrailStop},
    {L"set-camera-position", "$MAN_SET_CAMERA_POSITION", &CmdSetCameraPosition},
    {L"trail-players", "$MAN_TRAIL_PLAYERS", &CmdTrailPlayers},
    {L"camera-sway-to", "$MAN_CAMERA_SWAY_TO", &CmdCameraSwayTo},
    {nullptr, nullptr, nullptr},
};

namespace
{
// A token that is no number leaves the value as it was.
void ReadFloat(const std::wstring& token, float& value)
{
    TryStringToFloat(WStringToUtf8(token), value);
}
} // namespace

void CmdTrailPhysical(size_t argc, const std::vector<std::wstring>& argv)
{
    // The third token must be "sway", so "trail-physical bob 2" prints the usage while
    // "trail-physical bob sway 2" glides with 2.
    if (argc < 2 || (argc >= 3 && argv[2] != L"sway"))
    {
        CConsole::GetSingleton()->Printf(L"usage: %ls name [sway [t]]", argv[0].c_str());
        return;
    }
    CCamera* camera = CCamera::GetSingleton();
    ICameraTarget* target = camera->FindTarget(argv[1]);
    // An unknown name changes nothing, and this handler prints no message.
    if (!target)
        return;
    float glide = 0.0f;
    if (argc >= 3)
    {
        // Stands when "sway" has no time or one that is no number; without "sway" the glide stays
        // 0.
        glide = -1.0f;
        if (argc >= 4)
            ReadFloat(argv[3], glide);
    }
    camera->mMode = CCamera::ModePhysical;
    camera->mTargetPhysical = target;
    camera->mGlideTime = glide;
}

void CmdTrailStop(size_t argc, const std::vector<std::wstring>& argv)
{
    CCamera* camera = CCamera::GetSingleton();
    camera->mMode = CCamera::ModeStay;
    // Cleared with the mode so the camera keeps no pointer to a target it no longer follows.
    camera->mTargetPhysical = nullptr;
    camera->mGlideTime = 0.0f;
}

void CmdSetCameraPosition(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3)
    {
        CConsole::GetSingleton()->Printf(L"usage: %ls <x> <y>", argv[0].c_str());
        return;
    }
    CCamera* camera = CCamera::GetSingleton();
    sf::Vector2f point;
    // The point starts at (0, 0), so a coordinate that is no number becomes 0.
    ReadFloat(argv[1], point.x);
    ReadFloat(argv[2], point.y);
    camera->mMode = CCamera::ModePoint;
    camera->mTargetPoint = point;
    camera->mGlideTime = 0.0f;
}

void CmdTrailPlayers(size_t argc, const std::vector<std::wstring>& argv)
{
    CCamera* camera = CCamera::GetSingleton();
    camera->mMode = CCamera::ModePlayers;
    camera->mGlideTime = 0.0f;
    // A step of zero seconds applies the new mode at once, without letting time pass.
    camera->Update(0.0f);
}

void CmdCameraSwayTo(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 3)
    {
        CConsole::GetSingleton()->Printf(L"usage: %ls <x> <y> [time]", argv[0].c_str());
        return;
    }
    CCamera* camera = CCamera::GetSingleton();
    sf::Vector2f point;
    ReadFloat(argv[1], point.x);
    ReadFloat(argv[2], point.y);
    // Unlike set-camera-position, which sets 0, a missing or unreadable time leaves -1 here.
    float glide = -1.0f;
    if (argc >= 4)
        ReadFloat(argv[3], glide);
    camera->mMode = CCamera::ModePoint;
    camera->mTargetPoint = point;
    camera->mGlideTime = glide;
}
