#ifndef GAMESTATEDIGEST_H
#define GAMESTATEDIGEST_H

#include <string>

// The game as far as a saved game keeps it, as text, one item a line: the
// game-wide values and the map; each player's experience, level, skill
// points, position, abilities (with their tree nodes and triggers) and slots;
// every world object but the players and bullets (template, name, place,
// turn, the map object it came from, its condition, a lair's state and
// monsters, a door's state); the latched conditions of the map's objects and
// regions; the bosses; each quest's node and counters, the quest flags, the
// notepad and the quest items. Numbers are written as a save writes them, so
// a game and the same game loaded back give the same text. Lines of things
// without an order of their own (physicals, abilities) are sorted.
std::string GameStateDigest();

#endif
