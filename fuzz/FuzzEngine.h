#ifndef FUZZENGINE_H
#define FUZZENGINE_H

#include "FuzzInput.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "Utils/CSingletonCleaner.h"
#include "audio/CAudioManager.h"
#include "console/CConsole.h"

#include <cstdlib>

#include <SFML/Graphics/RenderWindow.hpp>

// The services every reader of game data needs, made once for the run from
// the repository root (the data files name each other under data/): the
// singleton cleaner, which lives as long as the process, a user folder in
// the fuzzer's own folder (the console keeps its history there), a window
// size for the screens, the console, and silence at exit.
inline void StartFuzzServices()
{
    new CSingletonCleaner();
    const std::filesystem::path user = FuzzFolder() / "user";
    std::filesystem::create_directories(user);
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetUserFolder(user.string());
    options->SetVideoSize(800, 600);
    CConsole::GetSingleton();
    // The cleaner never runs here: a song or sound an input started would
    // still be streaming when the audio library shuts down at exit.
    std::atexit(
        []
        {
            if (Audio::CAudioManager* audio = Audio::CAudioManager::GetSingletonIfExists())
                audio->Cleanup();
        });
}

// A game window of the configured size for the readers that build screens
// (cutscenes, the game's own screens); it lives as long as the process.
inline void StartFuzzWindow()
{
    static sf::RenderWindow window(sf::VideoMode(800, 600), "fuzz", sf::Style::None);
    CGame::GetSingleton()->mWindow = &window;
}

#endif
