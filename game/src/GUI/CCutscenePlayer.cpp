#include "GUI/CCutscenePlayer.h"

namespace GUI
{
bool CCutscenePlayer::Load(const std::string& /*file*/)
{
    return false;
}

void CCutscenePlayer::Stop() {}
} // namespace GUI
