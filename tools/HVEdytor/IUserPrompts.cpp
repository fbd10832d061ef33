#include "IUserPrompts.h"

#include "CToolkitPrompts.h"

namespace
{
IUserPrompts* gInstalledPrompts = nullptr;
}

IUserPrompts& IUserPrompts::Get()
{
    static CToolkitPrompts toolkitPrompts;
    return gInstalledPrompts ? *gInstalledPrompts : toolkitPrompts;
}

void IUserPrompts::Install(IUserPrompts* prompts)
{
    gInstalledPrompts = prompts;
}
