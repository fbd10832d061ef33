#ifndef CMAPMANAGER_H
#define CMAPMANAGER_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

#include <memory>

class CPhysicalQuadTree;

namespace Map
{
// Owner of the current map and of the spatial structures built for it.
//
// So far it holds the quadtree, which every physical files itself into, and
// brings it up to date every frame step; maps themselves are still to come.
class CMapManager : public CSingleton<CMapManager>, public IFrameListener
{
    friend class CSingleton<CMapManager>;

public:
    // Refiles the quadtree and culls it to the game window's view.
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2 || runState == 3; }

    CPhysicalQuadTree* GetQuadTree() const { return mQuadTree.get(); }
    // Seconds since the current map was loaded.
    float GetMapTime() const { return mMapTime; }

private:
    CMapManager();
    ~CMapManager() override;

    std::unique_ptr<CPhysicalQuadTree> mQuadTree;
    float mMapTime = 0.0f;
};
} // namespace Map

#endif
