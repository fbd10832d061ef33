/*
 * Steers the SFML view over the map. Each Update takes a point in tiles from TargetOfMode, blends
 * toward it while a glide runs and passes it to CenterOn, which limits it to the map, stores it in
 * mPosition as pixels and sets the view. The zoom takes a separate path: EvaluateZoom computes it
 * and SetZoom sizes the view by it. The world's sources are unowned pointers, which the interface
 * destructors defined here clear.
 */
#include "Rendering/CCamera.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "Rendering/ICameraTargetFinder.h"
#include "Rendering/IPlayerPositions.h"
#include "Rendering/IWorldBounds.h"
#include "Utils/Diagnostics.h"
#include "Utils/Units.h"
#include "Utils/XmlDocument.h"
#include "commands/CCommands.h"
#include "commands/CameraCommands.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <muParser.h>

#include <algorithm>
#include <cmath>

// A source of the world that goes away must not stay with the camera.
IWorldBounds::~IWorldBounds()
{
    // The comparison protects a successor: if a second world registered itself before the first
    // one died, the first must not unhook it. The camera itself may already be gone, hence the
    // lookup that can yield null.
    if (CCamera* camera = CCamera::GetSingletonIfExists(); camera && camera->GetWorldBounds() == this)
        camera->SetWorldBounds(nullptr);
}

IPlayerPositions::~IPlayerPositions()
{
    if (CCamera* camera = CCamera::GetSingletonIfExists(); camera && camera->GetPlayerPositions() == this)
        camera->SetPlayerPositions(nullptr);
}

ICameraTargetFinder::~ICameraTargetFinder()
{
    if (CCamera* camera = CCamera::GetSingletonIfExists(); camera && camera->GetTargetFinder() == this)
        camera->SetTargetFinder(nullptr);
}

CCamera::CCamera()
{
    Diagnostics::Line("CCamera::CCamera()");
    CCommands::GetSingleton()->RegisterCommands(gCameraCommands);
    CGame::GetSingleton()->AddFrameListener(this);
    ReadConfig();
}

CCamera::~CCamera()
{
    Diagnostics::Line("CCamera::~CCamera()");
}

void CCamera::ReadConfig()
{
    XmlDocument document(kConfigFile, "root");
    if (!document.GetRoot() || document.GetString("type") != "camera")
        return;
    if (xml_node* zoom = document.GetChild("zoom"))
        mZoomExpression = document.GetString("", zoom);
}

sf::View CCamera::GetView() const
{
    // The window's copy is preferred to mView, so a view set directly on the window is what later
    // changes build on.
    const CGame* game = CGame::GetSingletonIfExists();
    if (game && game->mWindow)
        return game->mWindow->getView();
    return mView;
}

void CCamera::SetView(const sf::View& view)
{
    mView = view;
    // The window keeps a copy: every change is handed to it again.
    const CGame* game = CGame::GetSingletonIfExists();
    if (game && game->mWindow)
        game->mWindow->setView(view);
}

void CCamera::SetViewCenter(const sf::Vector2f& center)
{
    // GetView returns a copy; the moved view takes effect only once SetView hands it back.
    sf::View view = GetView();
    view.setCenter(center);
    SetView(view);
}

sf::Vector2f CCamera::GetViewTopLeft() const
{
    const sf::View view = GetView();
    return view.getCenter() - view.getSize() / 2.0f;
}

sf::Vector2f CCamera::WorldToScreenPercent(float x, float y) const
{
    // With a view 1280 pixels wide whose left edge is at pixel 640, tile x 20 lies at pixel 1280,
    // an offset of 640, which gives 50 percent.
    const sf::View view = GetView();
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
    const sf::Vector2f size = view.getSize();
    auto percent = [](float offset, float extent)
    { return std::clamp(offset / extent * 100.0f, 0.0f, 100.0f); };
    return sf::Vector2f(percent(x * kTileSize - topLeft.x, size.x),
                        percent(y * kTileSize - topLeft.y, size.y));
}

void CCamera::SetZoom(float zoom)
{
    const CGameOptions* options = CGameOptions::GetSingleton();
    sf::View view = GetView();
    // At 1280 x 720 a zoom of 2 shows 640 x 360 world pixels. The zoom is a divisor and is not
    // checked here; EvaluateZoom filters its own result before calling.
    view.setSize(static_cast<float>(options->GetWidth()) / zoom,
                 static_cast<float>(options->GetHeight()) / zoom);
    SetView(view);
    mZoom = zoom;
}

void CCamera::ResizeView(const sf::Vector2f& size, float zoom)
{
    sf::View view = GetView();
    // The corner is read before the resize, because setSize keeps the centre and would shift it. A
    // corner at (100, 100) with a new size of 800 x 600 gives the centre (500, 400).
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
    view.setSize(size);
    view.setCenter(topLeft + size / 2.0f);
    SetView(view);
    mZoom = zoom;
    // Stored before CenterOn, which returns early without world bounds and would leave the old
    // position in place.
    mPosition = view.getCenter();
    CenterOn(mPosition.x / kTileSize, mPosition.y / kTileSize);
}

void CCamera::EvaluateZoom()
{
    float zoom = 1.0f;
    try
    {
        // The parser is built on first use and keeps the addresses of mResX and mResY, so later
        // evaluations only refresh those two members.
        if (!mParser)
        {
            mParser = std::make_unique<mu::Parser>();
            mParser->DefineVar("resX", &mResX);
            mParser->DefineVar("resY", &mResY);
            mParser->SetExpr(mZoomExpression);
        }
        const CGameOptions* options = CGameOptions::GetSingleton();
        mResX = static_cast<double>(options->GetWidth());
        mResY = static_cast<double>(options->GetHeight());
        // The result is tested both as a double and as a float, since 1e-300 is above 0 but
        // becomes 0 when narrowed.
        const double value = mParser->Eval();
        // The zoom divides the view: only a finite number above 0 makes one.
        if (std::isfinite(value) && value > 0.0 && std::isfinite(static_cast<float>(value)) &&
            static_cast<float>(value) > 0.0f)
            zoom = static_cast<float>(value);
        else
            Diagnostics::Printf(
                "error: CCamera::EvaluateZoom - expression %s gives %g, not a zoom above 0; using 1\n",
                mZoomExpression.c_str(), value);
    }
    catch (mu::Parser::exception_type& e)
    {
        Diagnostics::Printf("error - parsing of expresion %s failed: %s\n", mZoomExpression.c_str(),
                            e.GetMsg().c_str());
    }
    // Reached after a failure too, with the zoom still at 1, so the view gets a size either way.
    SetZoom(zoom);
}

ICameraTarget* CCamera::FindTarget(const std::wstring& name) const
{
    return mTargetFinder ? mTargetFinder->FindCameraTarget(name) : nullptr;
}

// Returns the point to head for in tiles. It is not const because losing the followed object
// switches the mode.
sf::Vector2f CCamera::TargetOfMode()
{
    switch (mMode)
    {
    case ModeStay:
        // Staying still returns a point, so Update runs it through CenterOn again and the view
        // keeps to the map if its bounds change.
        return GetPositionInTiles();
    case ModePoint:
        return mTargetPoint;
    case ModePhysical:
        if (const ICameraTarget* target = mTargetPhysical.Get())
            return target->GetCameraTargetPosition();
        // The followed object is gone: stay where the view is.
        mMode = ModeStay;
        return GetPositionInTiles();
    case ModePlayers:
    {
        const std::vector<sf::Vector2f> players =
            mPlayers ? mPlayers->GetPlayerPositions() : std::vector<sf::Vector2f>();
        if (players.empty())
            return GetPositionInTiles();
        // The average of the positions: players at (2, 4) and (6, 8) give (4, 6). The check for an
        // empty list above keeps the division from being by zero.
        sf::Vector2f sum;
        for (const sf::Vector2f& player : players)
            sum += player;
        return sum / static_cast<float>(players.size());
    }
    default:
        return sf::Vector2f(0.0f, 0.0f);
    }
}

void CCamera::Update(float seconds)
{
    sf::Vector2f target = TargetOfMode();
    if (mGlideTime > 0.0f)
    {
        const sf::Vector2f current = GetPositionInTiles();
        // The share of the remaining time that this frame covers. With 1 second left and frames of
        // 0.25, t is 0.25, then 0.25 / 0.75, so a fixed target is approached at an even pace. The
        // cap at 1 stops the last frame from overshooting.
        const float t = std::min(seconds / mGlideTime, 1.0f);
        target = current * (1.0f - t) + target * t;
        mGlideTime -= seconds;
    }
    CenterOn(target.x, target.y);
}

void CCamera::CenterOn(float x, float y)
{
    sf::FloatRect bounds;
    // Without bounds neither the view nor mPosition changes.
    if (!mWorldBounds || !mWorldBounds->GetWorldBounds(bounds))
        return;
    const sf::View view = GetView();
    const float width = view.getSize().x;
    const float height = view.getSize().y;

    // A viewport narrower than the window lets the map's edge reach the
    // viewport's edge instead of the window's.
    const float minX = bounds.left - mViewport.left * width / kTileSize;
    const float minY = bounds.top - mViewport.top * height / kTileSize;
    // The far edges measure from the other side: with right at 0.75 and a view 1280 pixels wide,
    // the limit moves 0.25 * 1280 / 64 = 5 tiles past the map.
    const float maxX = bounds.left + bounds.width + (1.0f - mViewport.right) * width / kTileSize;
    const float maxY = bounds.top + bounds.height + (1.0f - mViewport.bottom) * height / kTileSize;

    // Takes the value and limits in tiles and the extent in pixels, and returns the centre in
    // pixels. For limits 0 and 100 and an extent of 1280 the centre stays within 640 to 5760, so
    // tile 3 (pixel 192) becomes 640. Limits 0 and 10 span only 640 pixels, so the centre is fixed
    // at 320.
    auto axis = [](float value, float extent, float low, float high)
    {
        if (extent > (high - low) * kTileSize)
            return (low + high) / 2.0f * kTileSize;
        const float pixel = value * kTileSize;
        if (pixel < low * kTileSize + extent / 2.0f)
            return low * kTileSize + extent / 2.0f;
        if (pixel > high * kTileSize - extent / 2.0f)
            return high * kTileSize - extent / 2.0f;
        return pixel;
    };
    mPosition = sf::Vector2f(axis(x, width, minX, maxX), axis(y, height, minY, maxY));
    SetViewCenter(mPosition);
    // Called after the view is set, so a world that reads it back gets the new one. It also runs
    // when the position came out unchanged.
    mWorldBounds->ViewMoved();
}
