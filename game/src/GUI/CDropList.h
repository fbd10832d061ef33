#ifndef CDROPLIST_H
#define CDROPLIST_H

#include "GUI/CGUIObject.h"

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

namespace GUI
{
// A button showing the current choice that opens into a column of option
// buttons below it. Open, it holds the root's capture; losing it (a choice,
// or a click elsewhere) closes it.
class CDropList : public CGUIObject
{
public:
    // The look of options added from now on.
    struct OptionStyle
    {
        std::string upImage;
        std::string hoverImage;
        std::string font;
        // Percent of the option's height, and pixels.
        float relTextSize = 0.0f;
        float absTextSize = 0.0f;
        sf::Color textColor = sf::Color::White;
        bool centred = false;
    };

    CDropList(CGUIObject* parent, const std::string& name, uint32_t z);
    ~CDropList() override;

    bool OnEvent(float x, float y, int kind) override;
    void Update(float dt) override;

    // The images of the selected-choice button.
    void SetImages(const std::string& up, const std::string& hover);
    // Adds an option below the last one (nothing while open).
    void AddOption(const std::wstring& text);
    void SetSelectedText(const std::wstring& text);
    std::wstring GetSelectedText() const;
    void Open();
    void Close();

    CButton* mSelected = nullptr;
    std::vector<CButton*> mOptions;
    OptionStyle mOptionStyle;
    bool mOpen = false;

private:
    // The list's left padding of that kind becomes every button's.
    void HandOverLeftPadding(Box CGUIObject::*padding);
};
} // namespace GUI

#endif
