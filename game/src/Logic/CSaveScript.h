#ifndef CSAVESCRIPT_H
#define CSAVESCRIPT_H

#include <ctime>
#include <sstream>
#include <string>

class CLogic;
class CPlayer;

// A saved game is a script of console commands that rebuilds the running
// game when it is run back: the players with their bought abilities and
// slots, the experience, the game-wide values, the map, the quest flags, the
// monsters, lairs, obstacles and items still in the world, the bosses, and,
// when asked, where the players stand. Names are written as tokens the
// console reads back whole (quoted when they hold blanks); a name that no
// token can carry makes the whole build fail, so no save is written that
// would load a different world.
class CSaveScript
{
public:
    // Builds the script of the world as it stands, stamped with the time.
    // False, with the reason in GetError, when a name cannot be written.
    bool Build(const CLogic& logic, bool positions, std::time_t now);

    const std::string& GetText() const { return mText; }
    const std::string& GetError() const { return mError; }

    // "#" followed by the local time as "%Y%m%d%H%M%S".
    static std::string StampLine(std::time_t now);

private:
    void WritePlayer(const CPlayer& player, int number);
    void WriteWorld();
    // Appends " " and the name as a token; a name no token carries records
    // the error instead.
    void Name(const std::string& name, const char* what);
    // The name as a token; false, recording the error, when none carries it.
    bool Token(const std::string& name, const char* what, std::string& token);

    std::ostringstream mOut;
    std::string mText;
    std::string mError;
};

#endif
