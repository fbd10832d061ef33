#ifndef CLAIR_H
#define CLAIR_H

#include "Logic/CActor.h"

#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

class CPhysicalTemplate;

// A monster spawner: it releases monsters of its templates in waves at a
// spawn point in front of it. Its template sets it up; the spawning itself is
// still to come.
class CLair : public CActor
{
public:
    static constexpr int kLayer = 60;

    explicit CLair(const std::wstring& name);

    // Adds the template of that file to the spawn list, when it loads.
    void AddMonsterTemplate(const std::string& file);
    // Whether the timer has run long enough for the next wave. A rate of 0 or
    // less (or none at all) never makes a wave due.
    bool IsWaveDue() const;

    // Most monsters of this lair alive at once.
    int mSpawnLimit = 15;
    // Monsters per second on average.
    float mSpawnRate = 0.2f;
    // Seconds towards the next wave.
    float mSpawnTimer = 0.0f;
    // The spawn point relative to the lair, turned with it.
    sf::Vector2f mSpawnOffset;
    std::string mSpawnSound;
    // The largest radius of the monster templates.
    float mLargestRadius = 0.0f;
    // Monsters it may still spawn; -1 for no limit.
    int mMonsterCount = -1;
    // Monsters per wave.
    int mGroupingHint = 0;
    std::vector<CPhysicalTemplate*> mTemplates;
};

#endif
