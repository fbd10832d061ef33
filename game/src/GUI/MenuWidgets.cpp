/*
 * Builds the widgets the menu screens are made of, setting position, size and text at once but
 * leaving pictures for later. Each picture is queued in ScreenPictures under a screen name and
 * applied when that screen is dressed. The queued closures hold a WidgetRef rather than a raw
 * pointer, because the widget may be destroyed before its pictures load. Windows and tooltips are
 * created on the root; the other widgets are created on the parent passed in.
 */
#include "GUI/MenuWidgets.h"

#include "CLocale.h"
#include "CLocalizator.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/ScreenPictures.h"
#include "GUI/ScreenTexts.h"
#include "GUI/WidgetSprites.h"

namespace GUI::Menu
{
namespace
{
constexpr float kTooltipWidth = 400.0f;
constexpr float kTooltipPadding = 20.0f;
constexpr float kTooltipDy = 20.0f;
} // namespace

CWindow* MenuWindow(const std::string& name, const std::string& background, ScreenPictures& pictures)
{
    return MenuWindow(name, background, pictures, static_cast<int>(CRoot::kZ));
}

CWindow* MenuWindow(const std::string& name, const std::string& background, ScreenPictures& pictures, int z)
{
    CWindow* window = CRoot::GetSingleton()->CreateWindow(name, z);
    window->mRelSize = sf::Vector2f(1.0f, 1.0f);
    // The window's own name is the key here, so buttons, boxes and bars placed on it must pass the
    // same name as their screen, or their pictures would not load together with the background.
    // The background path is copied into the closure, since the caller's string may be gone by
    // then.
    pictures.Later(name,
                   [window = WidgetRef<CWindow>(window), background]
                   {
                       if (window)
                           window->SetImage(background);
                   });
    return window;
}

CButton* MenuButton(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                    ScreenPictures& pictures, const std::string& screen)
{
    CButton* button = parent->CreateButton(name);
    button->mRelPos = pos;
    button->mRelSize = size;
    button->mCentreText = true;
    pictures.Later(screen,
                   [button = WidgetRef<CButton>(button)]
                   {
                       if (button)
                           button->SetImages(kButtonUp, kButtonHover, kButtonDown);
                   });
    return button;
}

void EntryLabel(CButton* button, const std::string& key, const std::string& font)
{
    // The entry brings the text and its layout, so a label set this way needs no separate SetText
    // or SetTextSize.
    button->ApplyLocaleEntry(font, CLocalizator::GetSingleton()->GetEntry(key));
}

void TextLabel(CButton* button, const std::wstring& text, int column, float size, const std::string& font)
{
    button->SetText(text);
    button->SetTextSize(column, font, size);
}

CCheckBox* MenuCheckBox(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                        ScreenPictures& pictures, const std::string& screen)
{
    CCheckBox* box = parent->CreateCheckBox(name);
    box->mRelPos = pos;
    box->mRelSize = size;
    pictures.Later(screen,
                   [box = WidgetRef<CCheckBox>(box)]
                   {
                       if (box)
                           box->SetImages(kCheckBoxOn, kCheckBoxOff);
                   });
    return box;
}

CScrollBar* MenuScrollBar(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                          int steps, float handleSize, ScreenPictures& pictures, const std::string& screen)
{
    CScrollBar* bar = parent->CreateScrollBar(name);
    bar->mRelPos = pos;
    bar->mRelSize = size;
    bar->mSteps = steps;
    bar->mHandleSize = handleSize;
    pictures.Later(screen,
                   [bar = WidgetRef<CScrollBar>(bar)]
                   {
                       if (!bar)
                           return;
                       bar->SetImage(kScrollHandleImage);
                       // The handle is the bar's own image, while the track is a separate sprite,
                       // created at the bar's depth and set through the shared sprite helper.
                       SetSpriteImage(bar->mTrack, bar->mZ, kScrollBarImage);
                   });
    return bar;
}

CTextArea* DialogText(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                      const std::wstring& text)
{
    CTextArea* area = parent->CreateTextArea(name);
    area->mRelPos = pos;
    area->mRelSize = size;
    // Column 1 means the size is in pixels, so 14 stays 14 at each resolution; RelativeText passes
    // column 0 to scale with the area instead.
    area->SetTextSize(1, LocaleFont(CLocale::FontDialog), kDialogTextSize);
    area->mText = text;
    // The text was written straight into the field, so the area has to be marked as changed by
    // hand.
    area->mDirty = true;
    return area;
}

CTextArea* RelativeText(CGUIObject* parent, const std::string& name, sf::Vector2f pos, sf::Vector2f size,
                        const std::wstring& text, const std::string& font, float percent)
{
    CTextArea* area = parent->CreateTextArea(name);
    area->mRelPos = pos;
    area->mRelSize = size;
    area->SetTextSize(0, font, percent);
    area->mText = text;
    area->mDirty = true;
    return area;
}

CTextArea* Tooltip(CGUIObject* owner, const std::string& name, const std::wstring& text, float dx,
                   ScreenPictures& pictures, const std::string& screen)
{
    // The tooltip lives on the root, not under its owner, so replacing the pointer alone would
    // leave the earlier one behind there.
    if (owner->mTooltip)
        owner->mTooltip->Destroy();
    CTextArea* tooltip =
        CRoot::GetSingleton()->CreateTextArea(name + "_tooltip", static_cast<int>(kTooltipZ));
    tooltip->mAbsSize = sf::Vector2f(kTooltipWidth, kTooltipWidth);
    tooltip->mAutoHeight = true;
    // With 20 pixels on either side, 360 of the 400 pixels of width remain for text.
    tooltip->mAbsPadding = Box{kTooltipPadding, kTooltipPadding, kTooltipPadding, kTooltipPadding};
    // The scroll offset carries the distance from the owner: dx to the right and 20 pixels down.
    tooltip->mScrollOffset = sf::Vector2f(dx, kTooltipDy);
    tooltip->SetTextSize(1, LocaleFont(CLocale::FontDialog), kDialogTextSize);
    tooltip->mText = text;
    tooltip->mDirty = true;
    tooltip->SetVisible(false, true);
    pictures.Later(screen,
                   [tooltip = WidgetRef<CTextArea>(tooltip)]
                   {
                       if (tooltip)
                           SetSpriteImage(tooltip->mBackground, tooltip->mZ, kTooltipImage);
                   });
    // The owner keeps the link, which is also how the next call for the same owner finds the
    // tooltip to destroy.
    owner->mTooltip = tooltip;
    return tooltip;
}
} // namespace GUI::Menu
