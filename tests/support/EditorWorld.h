#ifndef EDITORWORLD_H
#define EDITORWORLD_H

#include "CGame.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "editor/CEditor.h"
#include "input/Event.h"
#include "support/GameWindow.h"
#include "support/MapTestSupport.h"

#include <SFML/Graphics/View.hpp>

#include <cmath>
#include <memory>
#include <string>

// The in-world editor as the editor program runs it, without the frame: the
// engine in its editor state (world frozen) on a real window, a map loaded
// through the map manager (the camera keeps the view on it), and input
// queued as the canvas queues it and handed out by whole engine steps.
class EditorWorld
{
public:
    // Larger than the sample map, which is then shown whole, centred.
    static constexpr unsigned kWidth = 800;
    static constexpr unsigned kHeight = 600;

    explicit EditorWorld(const std::string& mapFile = "data/maps/test.xml")
    {
        MapTest::Start();
        mWindow = std::make_unique<GameWindow>(kWidth, kHeight);
        game = CGame::GetSingleton();
        // The window's own events (focus) must not reach the engine.
        game->SetHostFeedsInput(true);
        game->SetFrameTimeSource([] { return 0.03f; });
        CLogic::GetSingleton()->EnterEditor();
        editor = CEditor::GetSingleton();
        mWindow->Window().setView(
            sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight))));
        loaded = Map::CMapManager::GetSingleton()->LoadMap(mapFile, true, "");
        Step();
    }

    // One engine step: the frame listeners, then the queued input.
    void Step()
    {
        game->mAccumulator = 0.0f;
        game->Update();
    }

    // The window pixel of a map point in the current view.
    sf::Vector2i PixelOf(float x, float y) const
    {
        const sf::Vector2f topLeft = CCamera::GetSingleton()->GetViewTopLeft();
        return sf::Vector2i(static_cast<int>(std::lround(x * 64.0f - topLeft.x)),
                            static_cast<int>(std::lround(y * 64.0f - topLeft.y)));
    }

    void MoveTo(int x, int y)
    {
        System::Event event;
        event.Type = System::Event::MouseMoved;
        event.MouseMove = {x, y};
        game->QueueEvent(event);
    }
    void MoveToTile(float x, float y)
    {
        const sf::Vector2i pixel = PixelOf(x, y);
        MoveTo(pixel.x, pixel.y);
    }
    void Button(int button, bool pressed, int x, int y)
    {
        System::Event event;
        event.Type = pressed ? System::Event::MouseButtonPressed : System::Event::MouseButtonReleased;
        event.MouseButton = {button, x, y};
        game->QueueEvent(event);
    }
    // A left click at the map point, as the canvas delivers it: the mouse
    // gets there, is pressed and released, one step each.
    void ClickTile(float x, float y)
    {
        const sf::Vector2i pixel = PixelOf(x, y);
        MoveTo(pixel.x, pixel.y);
        Step();
        Button(0, true, pixel.x, pixel.y);
        Step();
        Button(0, false, pixel.x, pixel.y);
        Step();
    }
    void Key(int code, bool pressed, bool control = false, bool alt = false)
    {
        System::Event event;
        event.Type = pressed ? System::Event::KeyPressed : System::Event::KeyReleased;
        event.Key = {code, alt, control, false};
        game->QueueEvent(event);
    }
    void TapKey(int code, bool control = false, bool alt = false)
    {
        Key(code, true, control, alt);
        Key(code, false, control, alt);
        Step();
    }

    Map::CMap* Map() const { return Map::CMapManager::GetSingleton()->GetCurrentMap(); }
    std::string Written() const { return MapTest::Written(*Map()); }
    sf::RenderWindow& Window() { return mWindow->Window(); }

    CGame* game = nullptr;
    CEditor* editor = nullptr;
    bool loaded = false;

private:
    std::unique_ptr<GameWindow> mWindow;
};

#endif
