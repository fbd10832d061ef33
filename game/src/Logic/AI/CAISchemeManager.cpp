#include "Logic/AI/CAISchemeManager.h"

#include <cstdio>

CAISchemeManager::CAISchemeManager()
{
    std::fprintf(stderr, "CAISchemeManager::CAISchemeManager()\n");
}

CAISchemeManager::~CAISchemeManager()
{
    std::fprintf(stderr, "CAISchemeManager::~CAISchemeManager()\n");
}
