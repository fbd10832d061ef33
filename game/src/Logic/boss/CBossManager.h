#ifndef CBOSSMANAGER_H
#define CBOSSMANAGER_H

#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <string>
#include <vector>

class CPhysical;

// The boss fights of the current map: map objects with a trigger radius
// register their physical as a boss, and a map change forgets them all.
//
// So far it only keeps the records; waking a boss when a player comes near,
// its AI scheme and its playlist are still to come.
class CBossManager : public CSingleton<CBossManager>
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
    // No active boss and no boss records.
    void ClearBosses();

    const std::vector<SBoss>& GetBosses() const { return mBosses; }

    // The boss whose fight runs, or null.
    CSafePtrNode<CPhysical> mActiveBoss;

private:
    CBossManager();
    ~CBossManager() override;

    std::vector<SBoss> mBosses;
};

#endif
