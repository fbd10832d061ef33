#ifndef GAMEWINDOW_H
#define GAMEWINDOW_H

#include "CGame.h"
#include "CGameOptions.h"
#include "Rendering/IDrawable.h"
#include "support/DisplayReport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

// A real render window (under the test display) as the game window, with the
// configured video size given separately: the editor's canvas is rarely the
// size of the video mode.
class GameWindow
{
public:
    GameWindow(unsigned width, unsigned height, unsigned videoWidth = 0, unsigned videoHeight = 0)
        : mWindow(sf::VideoMode(width, height), "test", sf::Style::None)
    {
        CGameOptions::GetSingleton()->SetVideoSize(videoWidth ? videoWidth : width,
                                                   videoHeight ? videoHeight : height);
        CGame::GetSingleton()->mWindow = &mWindow;
        Clear();
    }
    ~GameWindow()
    {
        if (CGame* game = CGame::GetSingletonIfExists(); game && game->mWindow == &mWindow)
            game->mWindow = nullptr;
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    void Clear(const sf::Color& color = sf::Color::Black) { mWindow.clear(color); }

    // The drawable drawn alone on a black frame.
    sf::Image Render(IDrawable& drawable)
    {
        Clear();
        drawable.Draw(&mWindow);
        return Capture();
    }

    // What has been drawn since the last Clear, read back from the frame.
    sf::Image Capture()
    {
        sf::Texture texture;
        texture.create(mWindow.getSize().x, mWindow.getSize().y);
        texture.update(mWindow);
        return texture.copyToImage();
    }

    sf::RenderWindow& Window() { return mWindow; }

    // The window moved to that place of the screen; false when the display
    // does not report it there in time.
    bool PlaceAt(const sf::Vector2i& position)
    {
        mWindow.setPosition(position);
        return AwaitDisplay([&] { return mWindow.getPosition() == position; });
    }

private:
    sf::RenderWindow mWindow;
};

#endif
