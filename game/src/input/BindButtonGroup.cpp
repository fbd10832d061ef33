/*
 * Runs a ring of buttons around the mouse, from which the player picks by hovering. AddButton only
 * stores labels, and CreateButtons turns them into widgets later, on the first Open or Update. The
 * setters for looks store their values and also apply them to the buttons already made, so they
 * may come before or after creation. Open saves the mouse position and lays out the ring, Update
 * tracks the hovered button, and Close or Performed puts the mouse back.
 */
#include "input/BindButtonGroup.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "Logic/CLogic.h"
#include "Rendering/CHudStaticText.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <numbers>

#include <algorithm>
#include <cmath>

namespace
{
// Of the button's width, the label's left padding.
constexpr float kLabelPadding = 0.4f;

sf::Vector2i MousePosition()
{
    sf::RenderWindow* window = CGame::GetSingleton()->GetWindow();
    return window ? sf::Mouse::getPosition(*window) : sf::Vector2i();
}

void MoveMouse(const sf::Vector2i& position)
{
    if (sf::RenderWindow* window = CGame::GetSingleton()->GetWindow())
        sf::Mouse::setPosition(position, *window);
}

// The centre within [margin, size - margin]; a size below twice the margin
// has no such range, so the centre of the window is taken.
float ClampToWindow(float value, float margin, float size)
{
    // Tested first because std::clamp needs its lower bound not above the upper one. With a margin
    // of 300, a size of 1000 turns 50 into 300 and 980 into 700, while a size of 500 gives 250.
    if (size < 2.0f * margin)
        return size * 0.5f;
    return std::clamp(value, margin, size - margin);
}
} // namespace

void BindButtonGroup::AddButton(const std::vector<std::wstring>& labels, float radius)
{
    mLabels.insert(mLabels.end(), labels.begin(), labels.end());
    // One radius serves the whole ring, so the last call decides it.
    mRadius = radius;
}

void BindButtonGroup::CreateButtons()
{
    if (mButtons.size() >= mLabels.size())
        return;
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    // Starts after the buttons already made, which keeps button i paired with label i: two labels
    // added after three existing buttons become "mc-3" and "mc-4".
    for (size_t i = mButtons.size(); i < mLabels.size(); ++i)
    {
        std::string name = "mc-";
        name += std::to_string(i);
        GUI::CButton* button = root->CreateButton(name, static_cast<int>(GUI::CRoot::kZ));
        button->SetText(mLabels[i]);
        button->mRelPadding = GUI::Box();
        button->mRelPadding.left = kLabelPadding;
        ApplyLooks(*button);
        button->SetVisible(mState == stOpen, true);
        mButtons.emplace_back(button);
    }
}

void BindButtonGroup::ApplyLooks(GUI::CButton& button) const
{
    if (!mUpImage.empty() || !mHoverImage.empty())
        button.SetImages(mUpImage, mHoverImage, "");
    if (!mFont.empty())
        button.SetTextSize(1, mFont, mTextSize);
    // Until UpdateKeys has given a colour, the label keeps its own.
    if (mColoured && button.mLabel)
        button.mLabel->mText.setFillColor(mTextColour);
}

void BindButtonGroup::SetImages(const std::string& hover, const std::string& up)
{
    mHoverImage = hover;
    mUpImage = up;
    for (GUI::CButton* button : mButtons)
        if (button)
            ApplyLooks(*button);
}

void BindButtonGroup::SetTextSize(const std::string& font, float size)
{
    mFont = font;
    mTextSize = size;
    for (GUI::CButton* button : mButtons)
        if (button)
            ApplyLooks(*button);
}

void BindButtonGroup::UpdateKeys(const sf::Color& colour)
{
    mTextColour = colour;
    mColoured = true;
    for (GUI::CButton* button : mButtons)
        if (button)
            ApplyLooks(*button);
}

void BindButtonGroup::Open()
{
    CreateButtons();
    // Saved before Layout, which may move the mouse to a centre further inside the window.
    mSavedCursor = MousePosition();
    Layout();
    mState = stOpen;
}

void BindButtonGroup::Close()
{
    // Update calls this on every step outside play, so without the test the mouse would be pulled
    // back each time.
    if (mState == stOpen)
        MoveMouse(mSavedCursor);
    mPrevSelection = -1;
    mSelection = -1;
    mState = stClosed;
}

void BindButtonGroup::Performed()
{
    if (mState == stOpen)
        MoveMouse(mSavedCursor);
    // Unlike in Close, the selection outlives the menu here.
    mPrevSelection = mSelection;
    mState = stUsed;
}

void BindButtonGroup::Layout()
{
    if (mButtons.empty() || !mButtons.front())
        return;
    // Before the first layout pass the buttons have no size yet: the size
    // they are about to get keeps the first circle inside the window too.
    const GUI::CButton* first = mButtons.front();
    const sf::Vector2f size(std::max(first->mSize.x, mAbsSize.x), std::max(first->mSize.y, mAbsSize.y));
    const sf::Vector2f margin(mRadius + size.x * 0.5f, mRadius + size.y * 0.5f);
    const CGameOptions* options = CGameOptions::GetSingleton();
    const sf::Vector2i mouse = MousePosition();
    const sf::Vector2f centre(
        ClampToWindow(static_cast<float>(mouse.x), margin.x, static_cast<float>(options->GetWidth())),
        ClampToWindow(static_cast<float>(mouse.y), margin.y, static_cast<float>(options->GetHeight())));
    MoveMouse(sf::Vector2i(static_cast<int>(centre.x), static_cast<int>(centre.y)));
    const size_t count = mButtons.size();
    for (size_t i = 0; i < count; ++i)
    {
        GUI::CButton* button = mButtons[i];
        if (!button)
            continue;
        // Angle 0 is the top, and screen y grows downwards, hence the minus before the cosine. Of
        // four buttons, number 1 gets a quarter turn and sits to the right of the centre.
        const float angle =
            static_cast<float>(i) / static_cast<float>(count) * 2.0f * std::numbers::pi_v<float>;
        // mRelSize is in percent: 20 gives a size of 0.2 and an offset of -0.1, half the size
        // back, which centres the button on its point.
        button->mRelPos = -0.5f * mRelSize * 0.01f;
        button->mRelSize = mRelSize * 0.01f;
        button->mAbsPos = sf::Vector2f(centre.x + std::sin(angle) * mRadius - mAbsSize.x * 0.5f,
                                       centre.y - std::cos(angle) * mRadius - mAbsSize.y * 0.5f);
        button->mAbsSize = mAbsSize;
    }
}

void BindButtonGroup::Update()
{
    CreateButtons();
    const CLogic* logic = CLogic::GetSingletonIfExists();
    if (!logic || logic->GetState() != L"playing")
        Close();
    // Read after the possible Close above, so leaving play hides the buttons in the same step.
    const bool open = mState == stOpen;
    for (GUI::CButton* button : mButtons)
        if (button)
            button->SetVisible(open, true);
    if (!open)
        return;
    mPrevSelection = mSelection;
    mSelection = -1;
    const GUI::CGUIObject* hovered = GUI::CRoot::GetSingleton()->GetHovered();
    // Nothing hovered leaves the selection at -1; testing hovered first keeps an empty button
    // reference from matching null.
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (hovered && mButtons[i].Get() == hovered)
            mSelection = static_cast<int>(i);
}
