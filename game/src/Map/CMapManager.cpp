#include "Map/CMapManager.h"

#include "CGame.h"
#include "Map/CPhysicalQuadTree.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdio>

namespace Map
{
CMapManager::CMapManager() : mQuadTree(std::make_unique<CPhysicalQuadTree>())
{
    std::fprintf(stderr, "CMapManager::CMapManager()\n");
    CGame::GetSingleton()->AddFrameListener(this);
}

CMapManager::~CMapManager()
{
    std::fprintf(stderr, "CMapManager::~CMapManager()\n");
}

void CMapManager::FrameStarted(float secondsElapsed)
{
    mQuadTree->Refile();
    if (const sf::RenderWindow* window = CGame::GetSingleton()->mWindow)
    {
        const sf::View& view = window->getView();
        const sf::Vector2f topLeft = view.getCenter() - view.getSize() * 0.5f;
        mQuadTree->UpdateVisibility(sf::FloatRect(topLeft / 64.0f, view.getSize() / 64.0f));
    }
    mMapTime += secondsElapsed;
}
} // namespace Map
