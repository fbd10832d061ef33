#ifndef BINDBUTTONGROUP_H
#define BINDBUTTONGROUP_H

#include "GUI/WidgetRef.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <string>
#include <vector>

namespace GUI
{
class CButton;
}

// The cast menu of a mouse-cast scheme: while "SpecialAttack" is held, its
// buttons surround the cursor, and hovering one uses the ability under it.
// The buttons live on the widget root. They are made when the menu is first
// stepped or opened, not when the controls are read: the options are loaded
// before the screens exist.
class BindButtonGroup
{
public:
    enum EState
    {
        stOpen = 0,
        // A sequence started an ability while it was open.
        stUsed = 1,
        stClosed = 2
    };

    // One button per label, named "mc-" and its index, at the root's z.
    void AddButton(const std::vector<std::wstring>& labels, float radius);
    // Makes the buttons given so far that are not made yet.
    void CreateButtons();
    void SetImages(const std::string& hover, const std::string& up);
    void SetTextSize(const std::string& font, float size);
    void UpdateKeys(const sf::Color& colour);
    // Opens at the cursor (moved inwards when near the window's edge).
    void Open();
    // Puts the cursor back where the menu opened.
    void Close();
    // An ability was started from the menu: the cursor goes back and the
    // buttons hide until the key is let go.
    void Performed();
    // Closes outside "playing"; shows the buttons while open; follows the
    // hovered button.
    void Update();
    // The circle of buttons around the cursor, clockwise from the top; the
    // cursor moves to the centre.
    void Layout();
    bool IsOpen() const { return mState == stOpen; }

    int mState = stClosed;
    std::vector<GUI::WidgetRef<GUI::CButton>> mButtons;
    sf::Vector2f mRelSize;
    sf::Vector2f mAbsSize;
    float mRadius = 0.0f;
    int mPrevSelection = -1;
    int mSelection = -1;
    sf::Vector2i mSavedCursor;

private:
    void ApplyLooks(GUI::CButton& button) const;

    std::vector<std::wstring> mLabels;
    std::string mHoverImage;
    std::string mUpImage;
    std::string mFont;
    float mTextSize = 0.0f;
    sf::Color mTextColour = sf::Color::White;
    bool mColoured = false;
};

#endif
