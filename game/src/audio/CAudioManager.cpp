#include "audio/CAudioManager.h"

#include <cstdio>

namespace Audio
{
CAudioManager::CAudioManager()
{
    std::fprintf(stderr, "CAudioManager::CAudioManager()\n");
}

CAudioManager::~CAudioManager()
{
    std::fprintf(stderr, "CAudioManager::~CAudioManager()\n");
}

void CAudioManager::MuteAll()
{
    SetMusicVolume(0.0f);
    SetSoundVolume(0.0f);
}
} // namespace Audio
