#ifndef CACHIEVEMENTMANAGER_H
#define CACHIEVEMENTMANAGER_H

#include "Logic/SAchievement.h"
#include "Utils/CSingleton.h"

#include <string>
#include <vector>

// Keeps the achievements and the user's progress in them: the shipped list
// "data/achievements.xml" until the first completion, then the user's own
// copy "achievements.xml" in the user folder, rewritten at each completion.
class CAchievementManager : public CSingleton<CAchievementManager>
{
    friend class CSingleton<CAchievementManager>;

public:
    // Appends the file's achievements and remembers the path; false (the
    // list as it was) for a file that cannot be read or is of another type.
    bool Load(const std::string& file);
    // Writes the whole list, replacing the file in one step: a failed write
    // leaves the old file as it was (false, with an error line).
    bool Save(const std::string& file) const;
    // The console command "add-achievement": completes the first
    // achievement of that name and saves the list to the user's copy.
    void Unlock(size_t argc, const std::vector<std::wstring>& argv);

    // The whole list in the written form, values escaped.
    std::string Serialize() const;

    const std::vector<SAchievement>& GetAchievements() const { return mAchievements; }
    // The file last loaded, empty before any.
    const std::string& GetFile() const { return mFile; }

private:
    CAchievementManager();
    ~CAchievementManager() override;

    std::vector<SAchievement> mAchievements;
    std::string mFile;
};

#endif
