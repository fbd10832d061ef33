#ifndef CCAMERA_H
#define CCAMERA_H

#include "IFrameListener.h"
#include "Rendering/ICameraTarget.h"
#include "Utils/CSingleton.h"
#include "Utils/Units.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

namespace mu
{
class Parser;
}

class IWorldBounds;
class IPlayerPositions;
class ICameraTargetFinder;

// Moves the game window's view over the world: it follows a target by its
// mode, can glide there over a time, and keeps the view inside the map (a
// map smaller than the view is centred). The zoom comes from the expression
// in "data/camera.xml" over the configured resolution ("resX", "resY").
class CCamera : public CSingleton<CCamera>, public IFrameListener
{
    friend class CSingleton<CCamera>;

public:
    enum Mode
    {
        ModeStay = 0,
        ModePoint = 1,
        ModePhysical = 2,
        ModePlayers = 3
    };

    // The part of the window in which the map is shown, as fractions of it.
    struct Viewport
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 1.0f;
        float bottom = 1.0f;
    };

    static constexpr const char* kConfigFile = "data/camera.xml";

    void FrameStarted(float secondsElapsed) override { Update(secondsElapsed); }
    bool RunsInState(int runState) override { return runState == 2; }

    // The view shows the configured resolution divided by the zoom.
    void SetZoom(float zoom);
    // The window has a new size: the view takes that size in world pixels,
    // which show at that zoom, keeps its top-left corner where it was and
    // stays within the map.
    void ResizeView(const sf::Vector2f& size, float zoom);
    float GetZoom() const { return mZoom; }
    // Evaluates the zoom expression for the configured resolution; a zoom that
    // cannot be had (a parse error, or not a finite number above 0) is
    // reported and 1 is used.
    void EvaluateZoom();
    const std::string& GetZoomExpression() const { return mZoomExpression; }

    // Moves the view toward the target of the current mode.
    void Update(float seconds);
    // Centres the view on the point (tiles) as far as the map allows, and
    // tells the world that the view moved.
    void CenterOn(float x, float y);
    sf::Vector2f GetPositionInTiles() const { return mPosition / kTileSize; }

    // The game window's view (or the camera's own while there is no window).
    sf::View GetView() const;
    void SetView(const sf::View& view);
    sf::Vector2f GetViewTopLeft() const;
    void SetViewCenter(const sf::Vector2f& center);
    // The point's place in the current view in percent, each clamped to 0..100.
    sf::Vector2f WorldToScreenPercent(float x, float y) const;

    // Where the world comes from; each registers itself (null to leave).
    void SetWorldBounds(IWorldBounds* bounds) { mWorldBounds = bounds; }
    const IWorldBounds* GetWorldBounds() const { return mWorldBounds; }
    void SetPlayerPositions(const IPlayerPositions* players) { mPlayers = players; }
    const IPlayerPositions* GetPlayerPositions() const { return mPlayers; }
    void SetTargetFinder(const ICameraTargetFinder* finder) { mTargetFinder = finder; }
    const ICameraTargetFinder* GetTargetFinder() const { return mTargetFinder; }
    // The object of that name to follow, or null.
    ICameraTarget* FindTarget(const std::wstring& name) const;

    // Written directly by the camera commands and the in-world editor.
    sf::Vector2f mPosition;    // view centre, pixels
    sf::Vector2f mTargetPoint; // mode 1, tiles
    CSafePtrNode<ICameraTarget> mTargetPhysical;
    int mMode = ModeStay;
    float mGlideTime = 0.0f;
    Viewport mViewport;

private:
    CCamera();
    ~CCamera() override;

    void ReadConfig();
    sf::Vector2f TargetOfMode();

    float mZoom = 1.0f;
    std::string mZoomExpression;
    std::unique_ptr<mu::Parser> mParser;
    // The parser's "resX" and "resY".
    double mResX = 0.0;
    double mResY = 0.0;
    sf::View mView;
    IWorldBounds* mWorldBounds = nullptr;
    const IPlayerPositions* mPlayers = nullptr;
    const ICameraTargetFinder* mTargetFinder = nullptr;
};

#endif
