/*
 * Writes one diagnostics line when the hooks object is created and another when it is destroyed.
 */
#include "CServiceHooks.h"

#include "Utils/Diagnostics.h"

CServiceHooks::CServiceHooks()
{
    Diagnostics::Line("CServiceHooks::CServiceHooks()");
}

CServiceHooks::~CServiceHooks()
{
    Diagnostics::Line("CServiceHooks::~CServiceHooks()");
}
