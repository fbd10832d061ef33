#include "GUI/PlayerHud.h"

namespace GUI
{
void PlayerHud::Build(int player)
{
    mPlayer = player;
}

void PlayerHud::Update(float /*secondsElapsed*/) {}
} // namespace GUI
