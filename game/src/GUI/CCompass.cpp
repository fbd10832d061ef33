#include "GUI/CCompass.h"

#include "CGameOptions.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/CHudSprite.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"

#include <algorithm>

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
    if (!map)
        return false;
    const std::optional<sf::Vector2f> exit = map->FindExitRegion();
    mHasTarget = exit.has_value();
    mTarget = exit.value_or(sf::Vector2f(0.0f, 0.0f)) * kTileSize;
    ApplyVisibility();
    return mHasTarget;
}

float CCompass::Slide(float squaredDistance)
{
    return std::clamp(1.0f - (squaredDistance - 0.5f) * 2.0f, 0.0f, 1.0f);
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
    if (mWindow->mVisible != visible)
        mWindow->SetVisible(visible, true);
}

void CCompass::Update(float floor)
{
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
    const sf::Vector2f centre = CCamera::GetSingleton()->GetView().getCenter();
    const sf::Vector2f reference(centre.x / kTileSize,
                                 (centre.y + height / 2.0f - 40.0f - (lift - kMargin)) / kTileSize);
    const sf::Vector2f offset = player->mPosition - reference;
    const float slide = Slide(offset.x * offset.x + offset.y * offset.y);
    // Anchored to the middle of the bottom edge, which a resized window moves.
    const float rest = -kSize - lift;
    mWindow->mRelPos = sf::Vector2f(0.5f, 1.0f);
    mWindow->mRelSize = sf::Vector2f(0.0f, 0.0f);
    mWindow->mAbsPos = sf::Vector2f(-kSize / 2.0f, rest - rest * slide);
    mWindow->mAbsSize = sf::Vector2f(kSize, kSize);

    mPlayerPosition = player->mPosition * kTileSize;
    mAngle = static_cast<float>(DirectionToAngle(mTarget - mPlayerPosition));
    if (mArrow && mArrow->mFrontSprite)
        mArrow->mFrontSprite->mSprite.setRotation(ToSfmlRotation(mAngle));
}
} // namespace GUI
