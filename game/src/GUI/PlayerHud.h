#ifndef PLAYERHUD_H
#define PLAYERHUD_H

namespace GUI
{
// The round HUD of one player in an upper corner of the screen.
//
// So far it only remembers that it was built for its player; its window, bars
// and sequence icons are still to come.
class PlayerHud
{
public:
    // Builds the HUD of that player number from the player's template.
    void Build(int player);
    // Refreshes the bars and the sequence icons.
    void Update(float secondsElapsed);

    // -1 until built.
    int mPlayer = -1;
};
} // namespace GUI

#endif
