#ifndef CCANVASPLAYER_H
#define CCANVASPLAYER_H

#include <SFML/System/Vector2.hpp>

#include <functional>
#include <string>

class CAbility;
class CEditorHarness;
class CPlayer;

// Player 0 of a game in a harness's canvas, played by the keys of its
// actual controls scheme as the canvas receives them: turning, walking,
// typing a key sequence, pressing a panel key.
class CCanvasPlayer
{
public:
    explicit CCanvasPlayer(CEditorHarness& harness) : mHarness(harness) {}
    ~CCanvasPlayer();
    CCanvasPlayer(const CCanvasPlayer&) = delete;
    CCanvasPlayer& operator=(const CCanvasPlayer&) = delete;

    static CPlayer* Player();
    // Whether the player could use any of its abilities now: idle, and no
    // cooldown left.
    static bool ReadyToAct();
    // A new game of the sample started at the console, as the readme says,
    // running after its first key.
    void StartNewGame();
    // The toolkit's key value of the key the scheme binds to the action; 0
    // when it binds none.
    static unsigned KeyOf(const char* action);

    // Holds the key of the action down (releasing the one held before);
    // null releases.
    void Hold(const char* action);
    // Presses and releases the key of the action.
    void Press(const char* action);
    // Presses and lets go of the key of the action between two frames, as a
    // quick tap does when the game draws few frames a second.
    void Tap(const char* action);
    // Taps the key of the action twice, the second tap a frame (30 ms)
    // after the first, while the first one's release may still wait.
    void TapTwice(const char* action);
    // Runs the keys and waits for an ability of the player's to start
    // (three seconds of the game's time at most): the ability the keys
    // started, null when none did.
    const CAbility* AbilityStartedBy(const std::function<void()>& keys);
    // Types the sequence ("ab") with the sequence keys as a person does: a
    // quick tap for each key, 0.15 s apart.
    void Type(const std::string& sequence);
    // One frame of steering toward the point: turning while the player faces
    // away from it by more than the angle (degrees), else walking on when
    // `walk`, else standing; false when the frame did not run.
    bool Steer(const sf::Vector2f& point, float within, bool walk);
    // Turns toward the point until the player faces it within the angle
    // (degrees); false when that takes longer than `frames` frames.
    bool Face(const sf::Vector2f& point, float within = 6.0f, int frames = 200);
    // Turns and walks until the player is that close to the point; false
    // when that takes longer than `frames` frames.
    bool WalkTo(const sf::Vector2f& point, float within, int frames = 600);
    // Signed degrees from the player's facing to the point (left positive).
    static float TurnTo(const sf::Vector2f& point);

private:
    CEditorHarness& mHarness;
    unsigned mHeld = 0;
};

#endif
