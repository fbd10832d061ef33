#ifndef CBESTIARY_H
#define CBESTIARY_H

#include "Utils/CSingleton.h"

#include <set>
#include <string>

class CActorTemplate;

// The kinds of monster the player has defeated, across games: the file
// names of their templates, kept sorted, saved as a script of "bestiary-add"
// lines that the game runs at start-up.
class CBestiary : public CSingleton<CBestiary>
{
    friend class CSingleton<CBestiary>;

public:
    // Remembers the file and runs its lines, which may only add monsters;
    // nothing for an empty path. A missing file is a first start: no line.
    // The file is read whole before its first line runs, and written again
    // once at the end when it added anything, sorted.
    void Load(const std::string& file);
    // Adds the template's file name; true when it was new (the file is then
    // written again).
    bool EnableMonster(const CActorTemplate* monster);
    // Writes the set to the file in one step; false without a file path or
    // when the write failed (an error line; the old file stays).
    bool Save() const;

    const std::set<std::string>& GetMonsters() const { return mMonsters; }

    // Where the set is saved; empty for nowhere.
    std::string mFilePath;

private:
    CBestiary() = default;

    std::set<std::string> mMonsters;
    // While the file's lines run, each new monster only marks the file to
    // be written once afterwards.
    bool mLoading = false;
    bool mChangedWhileLoading = false;
};

#endif
