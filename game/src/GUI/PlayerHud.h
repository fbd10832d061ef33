#ifndef PLAYERHUD_H
#define PLAYERHUD_H

#include "GUI/WidgetRef.h"

#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

class CPlayer;

namespace GUI
{
class CWindow;
class CProgressBar;
class CImageBox;
class CTextArea;

// The round HUD of one player in an upper corner of the screen: turning
// circles, an avatar that changes as the player is hurt, arcs of health,
// mana and experience, a mana arc that flares when an ability fails for lack
// of mana, a hint at unspent skill points, and a ring of the keys of the
// sequence being typed. Every picture comes from the player's template.
class PlayerHud
{
public:
    static constexpr int kSequenceIcons = 10;
    static constexpr int kAvatars = 5;
    static constexpr float kSize = 180.0f;
    static constexpr float kFlareTime = 0.3f;
    // The ring of sequence icons disappears this long after a sequence ends.
    static constexpr float kSequenceShowTime = 1.5f;
    // How opaque the whole HUD is drawn while a player stands under it.
    static constexpr float kFaintOpacity = 0.3f;

    // Builds the window "pl<n>-hud" on the root, replacing the window of an
    // earlier build, and, when player n exists, its pictures from the
    // player's template.
    void Build(int player);
    // 180 x 180 pixels: player 0 in the top left corner, player 1 in the top
    // right one, anchored to it so that it follows a resized window.
    void Place();
    // Places and shows the window with everything in it, and forgets the
    // sequence it showed.
    void Show();
    // Follows the player: arcs, avatar, skill-point hint and sequence ring,
    // which goes when its sequence ends or the world stops. Without the
    // player the window is hidden. While a player (either one) stands under
    // the ring, the whole HUD is drawn faint, so the player shows through it.
    void Update(float secondsElapsed);
    // Whether a player stands under the ring as the window was last laid
    // out: the ring's circle and the player's on the screen overlap.
    bool CoversAPlayer() const;

    // The player's face as the HUD shows it, from unhurt (0) to worst hurt
    // (kAvatars - 1), in the player's own colours: every screen that
    // pictures the player shows it. Empty when the template names none.
    static std::string Avatar(const CPlayer& player, int hurt);

    // The mana bar's opacity while a flare has that much time left (the
    // flared bar's is one minus it).
    static float FlareOpacity(float flareTimeLeft);
    // Where icon i of a shown sequence of n keys stands, in percent of the
    // HUD, t seconds after the sequence ended.
    static sf::Vector2f SequenceIconPosition(int i, int n, float t);

    // -1 until built.
    int mPlayer = -1;
    WidgetRef<CWindow> mWindow;
    WidgetRef<CProgressBar> mHealthBar;
    WidgetRef<CProgressBar> mManaBar;
    WidgetRef<CProgressBar> mFlaredManaBar;
    WidgetRef<CProgressBar> mXpBar;
    WidgetRef<CImageBox> mAvatar;
    WidgetRef<CImageBox> mForeground;
    WidgetRef<CTextArea> mKeyText;
    std::vector<WidgetRef<CImageBox>> mSequenceImages;
    std::vector<int> mShownSequence;
    // The world stood still since the last key typed: the keys shown belong
    // to a sequence that stopped with it (the strike that began a
    // conversation), and their ring stays away until a new key.
    bool mSequenceStopped = false;
    float mFlareTime = 0.0f;
};
} // namespace GUI

#endif
