/*
 * Builds a window from the widget root, then creates the other widgets inside it, sending each
 * through one placing helper and giving most of them a plain PNG written into the caller's folder.
 * Creation order follows the dependencies: the window comes before its children, the scroll bar
 * before the panel that points to it, and the panel before its content. The struct keeps plain
 * pointers and deletes none of the widgets itself.
 */
#include "support/WidgetGallery.h"

#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CAnimatedImage.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CImageBox.h"
#include "GUI/CKeyReader.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/SetWidgetRect.h"
#include "GUI/WidgetSprites.h"
#include "Rendering/CDisplayable.h"

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

namespace
{
// Writes a 16 by 16 picture and returns its path. The name becomes the file name, so each must be
// unique within the folder: a repeated one overwrites the earlier picture.
std::string Solid(const std::string& folder, const std::string& name, const sf::Color& color)
{
    sf::Image image;
    image.create(16, 16, color);
    const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
    image.saveToFile(path);
    return path;
}

// Hands back the same pointer with its concrete type, so a widget can be created, placed and
// stored in one statement.
template <typename T>
T* Placed(T* widget, float x, float y, float w, float h)
{
    GUI::SetWidgetRect(widget, 1, x, y, w, h, false);
    return widget;
}
} // namespace

WidgetGallery::WidgetGallery(const std::string& folder, const std::string& font)
{
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    window = Placed(root->CreateWindow("gallery"), kLeft, kTop, 400.0f, 300.0f);
    window->SetImage(Solid(folder, "window", kWindow));

    button = Placed(window->CreateButton("gallery-button"), 20.0f, 40.0f, 80.0f, 30.0f);
    button->SetImages(Solid(folder, "up", kButtonUp), Solid(folder, "hover", kButtonHover),
                      Solid(folder, "down", kButtonDown));

    checkBox = Placed(window->CreateCheckBox("gallery-check"), 120.0f, 40.0f, 30.0f, 30.0f);
    checkBox->SetImages(Solid(folder, "checked", kChecked), Solid(folder, "unchecked", kUnchecked));

    imageBox = Placed(window->CreateImageBox("gallery-image"), 170.0f, 40.0f, 30.0f, 30.0f);
    imageBox->mImages.push_back(Solid(folder, "image", kImage));
    // The list was filled directly, not through a setter, so the flag is raised by hand; the same
    // goes for the text area's dirty flag below.
    imageBox->mChanged = true;

    textArea = Placed(window->CreateTextArea("gallery-text"), 20.0f, 90.0f, 150.0f, 40.0f);
    textArea->SetTextSize(1, font, 14.0f);
    textArea->mText = L"Every kind of widget";
    textArea->mDirty = true;

    animatedImage = Placed(window->CreateAnimatedImage("gallery-animation"), 220.0f, 40.0f, 30.0f, 30.0f);
    // Shares its colour with the image box, so only position tells the two apart: this one starts
    // at x 220, the other at 170.
    animatedImage->mDisplayable->SetStaticImage(Solid(folder, "animation", kImage));

    progressBar = Placed(window->CreateProgressBar("gallery-progress"), 20.0f, 140.0f, 100.0f, 20.0f);
    progressBar->SetImage(Solid(folder, "fill", kFill));
    // Fills from the left: a vertical edge moving from the left end to the
    // right one, the part to its left shown.
    progressBar->mStartAngle = 270.0f;
    progressBar->mEndAngle = 270.0f;
    progressBar->mStartPoint = sf::Vector2f(0.0f, 0.0f);
    progressBar->mEndPoint = sf::Vector2f(1.0f, 0.0f);
    // Half of the edge's way from 0 to 1, so 50 of the bar's 100 pixels are filled.
    progressBar->mValue = 0.5f;

    scrollBar = Placed(window->CreateScrollBar("gallery-scroll"), 360.0f, 40.0f, 16.0f, 200.0f);
    scrollBar->mVertical = 1;
    scrollBar->mHandleSize = 0.25f;
    GUI::SetSpriteImage(scrollBar->mTrack, scrollBar->mZ, Solid(folder, "track", kTrack));
    scrollBar->SetImage(Solid(folder, "handle", kHandle));

    scrollPanel = Placed(window->CreateScrollPanel("gallery-panel"), 200.0f, 140.0f, 150.0f, 100.0f);
    // The bar is the window's child, not the panel's, and stands beside it: the panel ends at x
    // 350, the bar starts at 360.
    scrollPanel->mVScrollBar = scrollBar;
    // Larger than the 150 by 100 panel both ways, so there is content to scroll: 200 pixels of its
    // height do not fit.
    panelContent = Placed(scrollPanel->CreateWindow("gallery-panel-content"), 0.0f, 0.0f, 200.0f, 300.0f);
    panelContent->SetImage(Solid(folder, "content", kPanelContent));

    dropList = Placed(window->CreateDropList("gallery-list"), 20.0f, 180.0f, 100.0f, 20.0f);
    // The list, its hover picture and its options share one colour, so pixels cannot tell these
    // states apart.
    dropList->SetImages(Solid(folder, "list", kList), Solid(folder, "list-hover", kList));
    dropList->mOptionStyle.upImage = Solid(folder, "option", kList);
    dropList->mOptionStyle.font = font;
    dropList->mOptionStyle.absTextSize = 12.0f;
    for (const wchar_t* option : {L"One", L"Two", L"Three"})
        dropList->AddOption(option);
    dropList->SetSelectedText(L"One");

    keyReader = Placed(window->CreateKeyReader("gallery-key"), 20.0f, 220.0f, 100.0f, 25.0f);
    keyReader->SetImages(Solid(folder, "key", kKeyReader), "", "");

    abilitySlot = Placed(window->CreateAbilitySlot("gallery-slot"), 130.0f, 220.0f, 30.0f, 30.0f);
    // With no width or height, its own rectangle covers none of the widgets placed before it.
    abilityTree =
        Placed(window->CreateAbilityTreeDisplayer("gallery-tree", 0, "fire"), 0.0f, 0.0f, 0.0f, 0.0f);
}
