#ifndef CBOSSMANAGER_H
#define CBOSSMANAGER_H

#include "IFrameListener.h"
#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <string>
#include <vector>

class CPhysical;

// The boss fights of the current map. Map objects with a trigger radius,
// "set-boss" lines and saved games register monsters as bosses; when a
// player comes strictly inside a boss's radius, or the boss is struck, the
// fight starts: the boss's playlist plays, the monster gets its fighting AI
// scheme, sees every player and becomes the active boss, which the boss bar
// shows. One fight at a time: a boss struck during another's that stands at
// its post (or is back at it) forgets the blow, and does not start its own
// when that ends. The end of a fight ends its boss's mark and gives it back
// its own sight; a map load forgets them all. It steps besides normal play
// also in the frozen world.
class CBossManager : public CSingleton<CBossManager>, public IFrameListener
{
    friend class CSingleton<CBossManager>;

public:
    struct SBoss
    {
        std::string aiScheme;
        std::wstring name;
        float radius = 0.0f;
        std::string playlist;
    };

    void AddBoss(const std::string& aiScheme, const std::wstring& physicalName, float radius,
                 const std::string& playlist);
    // When the physical is the active boss, the fight ends and its record
    // goes; any other physical changes nothing.
    void RemoveBoss(CPhysical* physical);
    // The running fight ends and the enemy's begins, as it stands ("start-
    // boss-fight"); null ends the fight only, and the boss of the running
    // fight changes nothing.
    void SetActiveBoss(CPhysical* enemy);
    // A monster died: its fight ends when it was the active boss, and a boss
    // killed before its fight leaves no record behind.
    void ForgetDeadBoss(CPhysical* physical);
    // No active boss and no boss records.
    void Clear();
    // One "set-boss" line per record, in order, for a saved game. An empty
    // scheme is written as "" so the line keeps its fields in place.
    std::string Serialize() const;

    // The trigger test, while no fight runs; the first boss in order that a
    // player is near or that was struck starts. A record whose monster is gone
    // (or is no monster) is reported once and dropped. While a fight runs,
    // the other bosses at their posts forget their blows.
    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return runState == 2; }

    const std::vector<SBoss>& GetBosses() const { return mBosses; }

    // The boss whose fight runs, or null.
    CSafePtrNode<CPhysical> mActiveBoss;

private:
    CBossManager();
    ~CBossManager() override;

    void StartFight(const SBoss& boss);
    // The active boss, still alive, loses its mark and its fight's sight.
    void EndFight();
    void ForgetBlowsAtPosts();

    std::vector<SBoss> mBosses;
};

#endif
