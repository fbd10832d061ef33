#ifndef MENUWIDGETS_H
#define MENUWIDGETS_H

#include <SFML/System/Vector2.hpp>

#include <string>

namespace GUI
{
class CButton;
class CCheckBox;
class CGUIObject;
class CScrollBar;
class CTextArea;
class CWindow;
class ScreenPictures;

// The building blocks every menu screen shares. Their pictures load when the
// screen named by `screen` is first shown (ScreenPictures).
namespace Menu
{
constexpr const char* kButtonUp = "data/GUI/btn-up.png";
constexpr const char* kButtonHover = "data/GUI/btn-hover.png";
constexpr const char* kButtonDown = "data/GUI/btn-down.png";
constexpr const char* kButtonSelected = "data/GUI/alt/btn-up.png";
constexpr const char* kCheckBoxOff = "data/GUI/checkbox-false.png";
constexpr const char* kCheckBoxOn = "data/GUI/checkbox-true.png";
// Opaque whatever its name says: nothing under a tooltip shows through it.
constexpr const char* kTooltipImage = "data/GUI/transparent-black.png";
constexpr const char* kScrollBarImage = "data/GUI/scrollbar.png";
constexpr const char* kScrollHandleImage = "data/GUI/scrollbar-handle.png";
constexpr const char* kMainMenuBackground = "data/GUI/bg-mainmenu.jpg";
constexpr const char* kOptionsBackground = "data/GUI/bg-options.jpg";
constexpr const char* kLabelFont = "data/GUI/argor.ttf";
constexpr float kDialogTextSize = 14.0f;
constexpr float kTooltipZ = 10.0f;

// A window on the root at its default depth (or at z) covering the whole
// root, with the background stretched over it.
CWindow* MenuWindow(const std::string& name, const std::string& background, ScreenPictures& pictures);
CWindow* MenuWindow(const std::string& name, const std::string& background, ScreenPictures& pictures, int z);
// A button with the three menu images and a centred label.
CButton* MenuButton(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                    ScreenPictures& pictures, const std::string& screen);
// The label of a locale entry: its text, size and padding, in the font.
void EntryLabel(CButton* button, const std::string& key, const std::string& font);
// A text in the font, at a percentage of the height (column 0) or pixels (1).
void TextLabel(CButton* button, const std::wstring& text, int column, float size, const std::string& font);
CCheckBox* MenuCheckBox(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                        ScreenPictures& pictures, const std::string& screen);
// A horizontal bar of that many steps with the menu's handle and track.
CScrollBar* MenuScrollBar(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                          int steps, float handleSize, ScreenPictures& pictures, const std::string& screen);
// A text area in the dialog font at 14 pixels.
CTextArea* DialogText(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                      const std::wstring& text);
// A text area whose text is sized to a percentage of its height.
CTextArea* RelativeText(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                        const std::wstring& text, const std::string& font, float percent);
// The owner's tooltip, named after it plus "_tooltip", on the root in front
// of the menus, hidden; it opens dx pixels right of the owner and 20 below.
// An earlier tooltip of the owner goes first.
CTextArea* Tooltip(CGUIObject* owner, const std::string& name, const std::wstring& text, float dx,
                   ScreenPictures& pictures, const std::string& screen);
} // namespace Menu
} // namespace GUI

#endif
