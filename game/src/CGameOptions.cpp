#include "CGameOptions.h"

#include "CGame.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdio>
#include <filesystem>

CGameOptions::CGameOptions() : mUserFolder(gBasePath + "user")
{
    std::fprintf(stderr, "CGameOptions::CGameOptions()\n");
    // Nothing may assume the user folder exists.
    std::error_code ec;
    std::filesystem::create_directories(mUserFolder, ec);
}

bool CGameOptions::Load()
{
    return false;
}

void CGameOptions::UpdateResolution()
{
    CGame* game = CGame::GetSingleton();
    if (game->mWindow)
        SetVideoSize(game->mWindow->getSize().x, game->mWindow->getSize().y);
}
