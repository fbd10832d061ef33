#ifndef CSERVICEHOOKS_H
#define CSERVICEHOOKS_H

#include "Utils/CSingleton.h"

#include <functional>
#include <string>

// Services that the commands and the game logic drive but that screens not
// built yet provide: the cutscene player. Each owner fills in its hooks when
// it comes into being; an empty hook means the service is not there, and its
// callers say so or go without it.
class CServiceHooks : public CSingleton<CServiceHooks>
{
    friend class CSingleton<CServiceHooks>;

public:
    // Cutscenes: stops the running cutscene, if any.
    std::function<void()> mStopCutscene;

private:
    CServiceHooks();
    ~CServiceHooks() override;
};

#endif
