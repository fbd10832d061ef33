#include "input/CInputHandler.h"

#include "CGame.h"

#include <cstdio>

CInputHandler::CInputHandler()
{
    std::fprintf(stderr, "CInputHandler::CInputHandler()\n");
    CGame::GetSingleton()->AddFrameListener(this);
}

CInputHandler::~CInputHandler()
{
    std::fprintf(stderr, "CInputHandler::~CInputHandler()\n");
}

void CInputHandler::FrameStarted(float secondsElapsed)
{
}
