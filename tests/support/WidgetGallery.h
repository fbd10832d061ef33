#ifndef WIDGETGALLERY_H
#define WIDGETGALLERY_H

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace GUI
{
class CWindow;
class CButton;
class CCheckBox;
class CImageBox;
class CTextArea;
class CProgressBar;
class CAnimatedImage;
class CDropList;
class CScrollBar;
class CScrollPanel;
class CKeyReader;
class CAbilitySlot;
class CAbilityTreeDisplayer;
} // namespace GUI

// One widget of every kind in a window under the widget root, each showing
// plain colours (images written into `imageFolder`) so that a test can tell
// them apart by their pixels. Positions are video-mode pixels; everything
// lies within the top-left 400 x 300.
struct WidgetGallery
{
    WidgetGallery(const std::string& imageFolder, const std::string& fontFile);

    static inline const sf::Color kWindow{40, 40, 40};
    static inline const sf::Color kButtonUp{200, 0, 0};
    static inline const sf::Color kButtonHover{0, 200, 0};
    static inline const sf::Color kButtonDown{0, 0, 200};
    static inline const sf::Color kChecked{0, 200, 200};
    static inline const sf::Color kUnchecked{200, 200, 0};
    static inline const sf::Color kImage{200, 0, 200};
    static inline const sf::Color kFill{255, 128, 0};
    static inline const sf::Color kTrack{90, 90, 90};
    static inline const sf::Color kHandle{220, 220, 220};
    static inline const sf::Color kPanelContent{120, 0, 60};
    static inline const sf::Color kKeyReader{0, 90, 160};
    static inline const sf::Color kList{100, 60, 20};

    // The window's client area starts here.
    static constexpr float kLeft = 10.0f;
    static constexpr float kTop = 10.0f;

    GUI::CWindow* window;
    GUI::CButton* button;
    GUI::CCheckBox* checkBox;
    GUI::CImageBox* imageBox;
    GUI::CTextArea* textArea;
    GUI::CProgressBar* progressBar;
    GUI::CAnimatedImage* animatedImage;
    GUI::CDropList* dropList;
    GUI::CScrollBar* scrollBar;
    GUI::CScrollPanel* scrollPanel;
    GUI::CWindow* panelContent;
    GUI::CKeyReader* keyReader;
    GUI::CAbilitySlot* abilitySlot;
    GUI::CAbilityTreeDisplayer* abilityTree;
};

#endif
