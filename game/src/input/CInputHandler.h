#ifndef CINPUTHANDLER_H
#define CINPUTHANDLER_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

// Reads the players' bound actions every frame of normal play.
class CInputHandler : public CSingleton<CInputHandler>, public IFrameListener
{
    friend class CSingleton<CInputHandler>;

public:
    void FrameStarted(float secondsElapsed) override;

private:
    CInputHandler();
    ~CInputHandler() override;
};

#endif
