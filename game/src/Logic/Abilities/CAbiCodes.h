#ifndef CABICODES_H
#define CABICODES_H

#include <cstdint>
#include <string>
#include <vector>

class CAbility;
class CPlayer;

// One exported ability of a player's trees.
struct SAbiCode
{
    int32_t hash = 0;
    CAbility* ability = nullptr;
    std::string treeCode;
    std::string abilityCode;
    int index = -1;
    double level = 0.0;
    std::string exportName;
};

// A player's table of exported abilities, by which effects read the levels
// the player knows them at. So far the table is filled by its owner; building
// it from the player's trees is still to come.
class CAbiCodes
{
public:
    CAbiCodes();

    // Marks the entries as changed, so that whoever copied levels or names
    // from the table copies them again.
    void Touch();
    // Never the same for two tables of the program's life, even when one
    // lives where a freed one lived.
    uint64_t GetSerial() const { return mSerial; }

    int mVersion = 0;
    bool mBuilt = false;
    std::vector<SAbiCode> mEntries;
    CPlayer* mPlayer = nullptr;

private:
    uint64_t mSerial;
};

#endif
