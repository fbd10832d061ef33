#ifndef CSAVESCRIPT_H
#define CSAVESCRIPT_H

#include <ctime>
#include <sstream>
#include <string>

class CLogic;
class CPhysical;
class CPlayer;

// A saved game is a script of console commands that rebuilds the running
// game when it is run back: the players with their bought abilities, their
// own triggers and slots, the experience, the game-wide values, the map; the
// story (quest flags, each quest's node and counters, the notepad, the quest
// items); every object of the world still there, with the parameters of the
// map object it came from, the state of the lairs and the monsters they
// made, the conditions the map's objects and regions latched; the bosses;
// and, when asked, where the players stand. Without the players' places they
// come back at the map's entry, and so do its monsters to their places: each
// one the map placed where the map put it, a lair's beside its lair, and
// those nothing placed (summons) not at all, so that nobody lies in wait
// where the players come in. What the script leaves out
// starts afresh: hit points and mana, effects on actors, cooldowns, the
// monsters' drawn stats, the lairs' wave timers, a boss fight under way.
// Names are written as tokens the console reads back whole (quoted when
// they hold blanks); a name that no token can carry makes the whole build
// fail, so no save is written that would load a different world. Free text
// (notepad pages, quest items) is escaped and always goes.
class CSaveScript
{
public:
    // Builds the script of the world as it stands, stamped with the time;
    // with the players' places, or with everyone back at their places (see
    // above). False, with the reason in GetError, when a name cannot be
    // written.
    bool Build(const CLogic& logic, bool positions, std::time_t now);

    const std::string& GetText() const { return mText; }
    const std::string& GetError() const { return mError; }

    // "#" followed by the local time as "%Y%m%d%H%M%S".
    static std::string StampLine(std::time_t now);

private:
    void WritePlayer(const CPlayer& player, int number);
    void WriteWorld(bool positions);
    void WriteStory();
    void WritePhysicals(bool positions);
    void WriteConditionLatches();
    // A "spawn-physical-rot" or "spawn-lair-monster" line's tail: the
    // template, the name and the place.
    void WriteSpawnTail(const CPhysical& physical);
    void WriteSpawnTail(const CPhysical& physical, float x, float y, int rotation);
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
