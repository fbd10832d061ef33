#include "Rendering/CCamera.h"

#include "CGame.h"

#include <cstdio>

CCamera::CCamera()
{
    std::fprintf(stderr, "CCamera::CCamera()\n");
    CGame::GetSingleton()->AddFrameListener(this);
}

CCamera::~CCamera()
{
    std::fprintf(stderr, "CCamera::~CCamera()\n");
}

void CCamera::FrameStarted(float secondsElapsed)
{
}
