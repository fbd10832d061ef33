/*
 * Points an arrow from player 0 to the map's exit and slides the dial out of the way of actors.
 * Build has to run before anything can show. Update searches for the exit until it has one, moves
 * the window by how near an actor stands to the point under the dial, and turns the arrow last.
 * Shown, covered and target are separate conditions that ApplyVisibility combines.
 */
#include "GUI/CCompass.h"

#include "CGameOptions.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CHudSprite.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"

#include <algorithm>
#include <cmath>

namespace GUI
{
void CCompass::Build()
{
    mWindow = CRoot::GetSingleton()->CreateWindow("compass");
    mDial = mWindow->CreateImageBox("compass-bg");
    mDial->mRelSize = sf::Vector2f(0.8f, 0.8f);
    mDial->mImages.push_back("data/GUI/compass-bg.png");
    mDial->mChanged = true;
    mArrow = mWindow->CreateImageBox("compass-arrow");
    mArrow->mRelSize = sf::Vector2f(0.8f, 0.8f);
    mArrow->mImages.push_back("data/GUI/compass-arrow.png");
    mArrow->mChanged = true;
}

bool CCompass::FindTarget()
{
    const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
    const Map::CMap* map = maps ? maps->GetCurrentMap() : nullptr;
    // Without a map the earlier target and its flag stay as they are.
    if (!map)
        return false;
    const std::optional<sf::Vector2f> exit = map->FindExitRegion();
    mHasTarget = exit.has_value();
    mTarget = exit.value_or(sf::Vector2f(0.0f, 0.0f)) * kTileSize;
    ApplyVisibility();
    return mHasTarget;
}

float CCompass::SlideForSquaredDistance(float squaredDistance)
{
    // Up to 0.5 the slide is full, from 1 on it is zero, and between them it falls evenly: 0.75
    // gives 0.5.
    return std::clamp(1.0f - (squaredDistance - 0.5f) * 2.0f, 0.0f, 1.0f);
}

float CCompass::SlideForActorAt(float distance, float radius)
{
    // Only the radius beyond the player's brings an actor nearer. At distance 1.5 with 0.6 of
    // extra radius the edge is 0.9, its square 0.81 and the slide 0.38.
    const float edge = std::max(0.0f, distance - std::max(0.0f, radius - kPlayerRadius));
    return SlideForSquaredDistance(edge * edge);
}

float CCompass::SlideForActorsNear(const sf::Vector2f& reference, float zoom)
{
    const CPhysicalManager* physicals = CPhysicalManager::GetSingletonIfExists();
    if (!physicals)
        return 0.0f;
    float slide = 0.0f;
    for (const CPhysical* physical : physicals->GetPhysicals())
    {
        if (!physical || (physical->mCategory & PHYSICAL_ACTORS) == 0 || physical->IsDead())
            continue;
        // Scaled by the zoom to measure as seen on screen: at zoom 2 an actor half a tile away
        // counts as one tile away.
        const sf::Vector2f offset = (physical->mPosition - reference) * zoom;
        const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        // The largest slide wins; several actors do not add up.
        slide = std::max(slide, SlideForActorAt(distance, physical->mRadius * zoom));
    }
    return slide;
}

void CCompass::SetShown(bool shown)
{
    mShown = shown;
    ApplyVisibility();
}

void CCompass::SetCovered(bool covered)
{
    mCovered = covered;
    ApplyVisibility();
}

void CCompass::ApplyVisibility()
{
    if (!mWindow)
        return;
    const bool visible = mShown && mHasTarget && !mCovered;
    // Update comes through here each time, so the recursive call is made only on a change.
    if (mWindow->mVisible != visible)
        mWindow->SetVisible(visible, true);
}

void CCompass::Update(float floor)
{
    // A found target is kept, so a change of map needs a call of FindTarget from outside.
    if (!mHasTarget)
        FindTarget();
    ApplyVisibility();
    const CPlayerManager* players = CPlayerManager::GetSingletonIfExists();
    const CPlayer* player = players ? players->GetPlayer(0) : nullptr;
    if (!player || !mWindow)
        return;

    // The dial's bottom edge at rest, above the window's bottom edge.
    const float lift = floor > 0.0f ? floor + kGap : kMargin;
    const float height = static_cast<float>(CGameOptions::GetSingleton()->GetHeight());
    // The world point under the dial, through the view: a zoomed view shows
    // another stretch of the world under the screen's bottom edge.
    const sf::View view = CCamera::GetSingleton()->GetView();
    const float zoom = view.getSize().y > 0.0f ? height / view.getSize().y : 1.0f;
    // Screen pixels from the middle of the view down to the reference point, which rises with the
    // dial. Dividing by the zoom makes them world units: 100 pixels at zoom 2 are 50.
    const float below = height / 2.0f - kReferenceLift - (lift - kMargin);
    const sf::Vector2f reference(view.getCenter().x / kTileSize,
                                 (view.getCenter().y + below / zoom) / kTileSize);
    const float slide = SlideForActorsNear(reference, zoom);
    // Anchored to the middle of the bottom edge, which a resized window moves.
    const float rest = -kSize - lift;
    mWindow->mRelPos = sf::Vector2f(0.5f, 1.0f);
    mWindow->mRelSize = sf::Vector2f(0.0f, 0.0f);
    // At slide 1 the offset is zero, so the window's top meets the screen's bottom edge and the
    // dial is out of sight; at slide 0 it stands at rest.
    mWindow->mAbsPos = sf::Vector2f(-kSize / 2.0f, rest - rest * slide);
    mWindow->mAbsSize = sf::Vector2f(kSize, kSize);

    mPlayerPosition = player->mPosition * kTileSize;
    mAngle = static_cast<float>(DirectionToAngle(mTarget - mPlayerPosition));
    // The arrow may have no front sprite yet; mAngle is worked out regardless, and a later Update
    // turns the sprite.
    if (mArrow && mArrow->mFrontSprite)
        mArrow->mFrontSprite->mSprite.setRotation(ToSfmlRotation(mAngle));
}
} // namespace GUI
