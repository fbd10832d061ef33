#ifndef CLAIR_H
#define CLAIR_H

#include "Logic/CActor.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

class CDetector;
class CPhysicalTemplate;

// A monster spawner: it releases monsters of its templates in waves at a
// spawn point in front of it, one a frame, while the point is free, its own
// limit and the map's monster cap allow and its monster count lasts. A
// detector on the spawn point tells it whether someone stands there.
class CLair : public CActor
{
public:
    static constexpr int kLayer = 60;

    explicit CLair(const std::wstring& name);
    // Lets go of its monsters and ends its detector.
    ~CLair() override;

    void Update(float secondsElapsed) override;

    // Adds the template of that file to the spawn list, when it loads.
    void AddMonsterTemplate(const std::string& file);
    // Whether the timer has run long enough for the next wave. A rate of 0 or
    // less (or none at all) never makes a wave due.
    bool IsWaveDue() const;
    // Sets the timer between -0.5 and +0.5 spawn intervals before a wave
    // (0 for a lair that never spawns).
    void SetNewWaveDelay();
    // Creates one monster at the spawn point; null when it has nothing to
    // spawn.
    CActor* Spawn();
    // Takes the monster as one of its own: it counts among the living ones
    // until it goes, and knows the lair as its spawner.
    void Adopt(CActor* monster);
    // Where the spawn point lies now.
    sf::Vector2f GetSpawnPoint() const;

    // Most monsters of this lair alive at once.
    int mSpawnLimit = 15;
    // Monsters of this lair alive now.
    int mAlive = 0;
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
    // Watches the spawn point; null once it is gone.
    CDetector* mSpawnDetector = nullptr;
    std::vector<System::Resource::ResourceRef<CPhysicalTemplate>> mTemplates;
    // Its living monsters.
    std::vector<CActor*> mSpawned;
    // Monsters still to come in the running wave.
    int mWaveLeft = 0;
    // The timer stands while the lair is full.
    bool mFull = false;

private:
    static void OnDetectorGone(CPhysical* detector, void* lair, void* data);
    static void OnMonsterGone(CPhysical* monster, void* lair, void* data);

    // A lair without templates says so once.
    bool mToldNoTemplates = false;
};

#endif
