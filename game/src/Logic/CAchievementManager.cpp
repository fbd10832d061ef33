#include "Logic/CAchievementManager.h"

#include "Utils/XmlDocument.h"

#include <cstdio>

CAchievementManager::CAchievementManager()
{
    std::fprintf(stderr, "CAchievementManager::CAchievementManager()\n");
}

CAchievementManager::~CAchievementManager()
{
    std::fprintf(stderr, "CAchievementManager::~CAchievementManager()\n");
}

bool CAchievementManager::Load(const std::string& file)
{
    XmlDocument doc(file, "root");
    if (!doc.GetRoot())
        return false;
    if (doc.GetString("type") != "achievements")
    {
        std::fprintf(stderr, "warning: CAchievementManager::Load: %s is not an achievements file\n",
                     file.c_str());
        return false;
    }
    return true;
}
