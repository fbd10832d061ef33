#ifndef SLEVELINFO_H
#define SLEVELINFO_H

#include <cstdint>

// One level of the experience table: the experience at which it is reached
// and the points a player gains on reaching it.
struct SLevelInfo
{
    int32_t reqXp = 0;
    int32_t attrPoints = 0;
    int32_t skillPoints = 0;
};

#endif
