#ifndef SACHIEVEMENT_H
#define SACHIEVEMENT_H

#include <string>

// A named goal the player completes once and keeps across games.
struct SAchievement
{
    std::string name;
    std::string desc;
    std::string image;
    bool completed = false;
};

#endif
