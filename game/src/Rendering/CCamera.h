#ifndef CCAMERA_H
#define CCAMERA_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

// Moves and zooms the game view.
class CCamera : public CSingleton<CCamera>, public IFrameListener
{
    friend class CSingleton<CCamera>;

public:
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

private:
    CCamera();
    ~CCamera() override;
};

#endif
