#ifndef CACHIEVEMENTMANAGER_H
#define CACHIEVEMENTMANAGER_H

#include "Utils/CSingleton.h"

#include <string>

// Keeps the achievements and the user's progress in them.
class CAchievementManager : public CSingleton<CAchievementManager>
{
    friend class CSingleton<CAchievementManager>;

public:
    // Reads an achievements file; false when it is none.
    bool Load(const std::string& file);

private:
    CAchievementManager();
    ~CAchievementManager() override;
};

#endif
