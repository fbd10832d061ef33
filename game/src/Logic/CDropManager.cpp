#include "Logic/CDropManager.h"

#include <cstdio>

CDropManager::CDropManager()
{
    std::fprintf(stderr, "CDropManager::CDropManager()\n");
}

CDropManager::~CDropManager()
{
    std::fprintf(stderr, "CDropManager::~CDropManager()\n");
}
