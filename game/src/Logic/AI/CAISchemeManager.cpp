#include "Logic/AI/CAISchemeManager.h"

#include "Utils/Diagnostics.h"

CAISchemeManager::CAISchemeManager()
{
    Diagnostics::Line("CAISchemeManager::CAISchemeManager()");
}

CAISchemeManager::~CAISchemeManager()
{
    Diagnostics::Line("CAISchemeManager::~CAISchemeManager()");
}
