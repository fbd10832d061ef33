#include "CGameOptions.h"

#include "CGame.h"
#include "CLocalizator.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

CGameOptions::CGameOptions() : mUserFolder(gBasePath + "user")
{
    std::fprintf(stderr, "CGameOptions::CGameOptions()\n");
    // Nothing may assume the user folder exists.
    std::error_code ec;
    std::filesystem::create_directories(mUserFolder, ec);
}

bool CGameOptions::Load()
{
    LoadLocales();
    return false;
}

void CGameOptions::LoadLocales()
{
    // The files directly in "data/locale/", then those of the language, each
    // folder in sorted order so later files override earlier keys the same
    // way on every machine.
    namespace fs = std::filesystem;
    const std::string folders[] = {"data/locale", "data/locale/" + mLang};
    for (const std::string& folder : folders)
    {
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
        {
            std::fprintf(stderr, "warning: CGameOptions::Load: no locale folder %s\n", folder.c_str());
            continue;
        }
        std::vector<std::string> files;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() != ".svn" && it->is_regular_file(ec))
                files.push_back(folder + "/" + it->path().filename().string());
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
            CLocalizator::GetSingleton()->LoadLocale(file);
    }
}

void CGameOptions::UpdateResolution()
{
    CGame* game = CGame::GetSingleton();
    if (game->mWindow)
        SetVideoSize(game->mWindow->getSize().x, game->mWindow->getSize().y);
}
