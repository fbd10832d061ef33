#ifndef CBESTIARY_H
#define CBESTIARY_H

#include "Utils/CSingleton.h"

#include <set>
#include <string>

class CActorTemplate;

// The kinds of monster the player has defeated, across games: the file
// names of their templates, kept sorted, saved as a script of "bestiary-add"
// lines. So far it only keeps and saves the set; the script's loading and
// the screen that shows it are still to come.
class CBestiary : public CSingleton<CBestiary>
{
    friend class CSingleton<CBestiary>;

public:
    // Adds the template's file name; true when it was new.
    bool EnableMonster(const CActorTemplate* monster);
    // Writes the set to the file; nothing without a file path.
    bool Save() const;

    const std::set<std::string>& GetMonsters() const { return mMonsters; }

    // Where the set is saved; empty for nowhere.
    std::string mFilePath;

private:
    CBestiary() = default;

    std::set<std::string> mMonsters;
};

#endif
