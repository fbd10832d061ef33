#include "input/CInputHandler.h"

#include "CGame.h"
#include "Utils/Diagnostics.h"

CInputHandler::CInputHandler()
{
    Diagnostics::Line("CInputHandler::CInputHandler()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CInputHandler::~CInputHandler()
{
    Diagnostics::Line("CInputHandler::~CInputHandler()");
}

void CInputHandler::FrameStarted(float secondsElapsed)
{
}
