#include "Logic/CAchievementManager.h"

#include "Utils/Diagnostics.h"
#include "Utils/XmlDocument.h"

CAchievementManager::CAchievementManager()
{
    Diagnostics::Line("CAchievementManager::CAchievementManager()");
}

CAchievementManager::~CAchievementManager()
{
    Diagnostics::Line("CAchievementManager::~CAchievementManager()");
}

bool CAchievementManager::Load(const std::string& file)
{
    XmlDocument doc(file, "root");
    if (!doc.GetRoot())
        return false;
    if (doc.GetString("type") != "achievements")
    {
        Diagnostics::Printf("warning: CAchievementManager::Load: %s is not an achievements file\n",
                            file.c_str());
        return false;
    }
    return true;
}
