#ifndef EOBJECTSPAWN_H
#define EOBJECTSPAWN_H

namespace Map
{
// Which of a map's objects a load spawns: every one, only those whose
// template always spawns (what a saved game of the old form does not name),
// or none (a saved game names each one it keeps).
enum class EObjectSpawn
{
    All,
    AlwaysSpawning,
    None
};
} // namespace Map

#endif
