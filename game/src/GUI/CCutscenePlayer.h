#ifndef CCUTSCENEPLAYER_H
#define CCUTSCENEPLAYER_H

#include "Utils/CSingleton.h"

#include <string>

namespace GUI
{
// Plays a cutscene file over the game. So far it plays nothing: loading
// answers false and there is never a cutscene running.
class CCutscenePlayer : public CSingleton<CCutscenePlayer>
{
    friend class CSingleton<CCutscenePlayer>;

public:
    // Reads the cutscene file and starts it; false when nothing plays.
    bool Load(const std::string& file);
    // Ends the running cutscene, if any.
    void Stop();
    bool IsPlaying() const { return false; }
    // True once after an Escape stopped a cutscene, so that the same key
    // press does not also pause the game.
    bool TookEscape() { return false; }

private:
    CCutscenePlayer() = default;
};
} // namespace GUI

#endif
