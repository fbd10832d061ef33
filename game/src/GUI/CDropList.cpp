#include "GUI/CDropList.h"

#include "GUI/CButton.h"
#include "GUI/WidgetSprites.h"
#include "Rendering/CHudStaticText.h"

namespace GUI
{
namespace
{
// Options lie in front of most windows, whatever the list's own z.
constexpr int kOptionZ = 22;
} // namespace

CDropList::CDropList(CGUIObject* parent, const std::string& name, uint32_t z)
    : CGUIObject(name, WIDGET_DROP_LIST, parent, z)
{
    mZLayers = 1;
    mSelected = CreateButton(name + "_selected");
    mSelected->mRelPos = sf::Vector2f(0.0f, 0.0f);
    mSelected->mRelSize = sf::Vector2f(1.0f, 1.0f);
    mSelected->mOnClick = [this] { Open(); };
}

CDropList::~CDropList() = default;

void CDropList::SetImages(const std::string& up, const std::string& hover)
{
    mSelected->SetImages(up, hover, "");
}

void CDropList::AddOption(const std::wstring& text)
{
    if (mOpen)
        return;
    const CButton* previous = mOptions.empty() ? mSelected : mOptions.back();
    CButton* option = CreateButton(mName + std::to_string(mOptions.size()), kOptionZ);
    option->mRelPos = sf::Vector2f(0.0f, previous->mRelPos.y + previous->mRelSize.y);
    option->mRelSize = sf::Vector2f(1.0f, 1.0f);
    option->SetImages(mOptionStyle.upImage, mOptionStyle.hoverImage, "");
    option->SetTextSize(0, mOptionStyle.font, mOptionStyle.relTextSize);
    option->SetTextSize(1, mOptionStyle.font, mOptionStyle.absTextSize);
    if (option->mLabel)
        option->mLabel->mText.setFillColor(mOptionStyle.textColor);
    option->mCentreText = mOptionStyle.centred;
    option->SetText(text);
    option->mOnClickText = [this](const std::wstring& chosen) { SetSelectedText(chosen); };
    option->mClickText = text;
    mOptions.push_back(option);
}

void CDropList::SetSelectedText(const std::wstring& text)
{
    mSelected->SetText(text);
}

std::wstring CDropList::GetSelectedText() const
{
    return mSelected->GetText();
}

void CDropList::Open()
{
    if (mOpen)
        return;
    const float rows = static_cast<float>(mOptions.size() + 1);
    // Shares of the grown list, through percentages.
    const float share = 100.0f / rows * 0.01f;
    mSelected->mRelPos = sf::Vector2f(0.0f, 0.0f);
    mSelected->mRelSize = sf::Vector2f(1.0f, share);
    mRelSize.y *= rows;
    mAbsSize.y *= rows;
    for (size_t i = 0; i < mOptions.size(); ++i)
    {
        mOptions[i]->mRelPos = sf::Vector2f(0.0f, 100.0f * static_cast<float>(i + 1) / rows * 0.01f);
        mOptions[i]->mRelSize = sf::Vector2f(1.0f, share);
    }
    mOpen = true;
    TakeCapture(this);
}

void CDropList::Close()
{
    if (!mOpen)
        return;
    const float rows = static_cast<float>(mOptions.size() + 1);
    mRelSize.y /= rows;
    mAbsSize.y /= rows;
    mSelected->mRelPos = sf::Vector2f(0.0f, 0.0f);
    mSelected->mRelSize = sf::Vector2f(1.0f, 1.0f);
    mOpen = false;
}

bool CDropList::OnEvent(float x, float y, int kind)
{
    CGUIObject::OnEvent(x, y, kind);
    if (kind == EVENT_CAPTURE_LOST)
        Close();
    return false;
}

void CDropList::HandOverLeftPadding(Box CGUIObject::*padding)
{
    const float left = (this->*padding).left;
    if (left == 0.0f)
        return;
    std::vector<CButton*> buttons = mOptions;
    buttons.push_back(mSelected);
    for (CButton* button : buttons)
        button->*padding = Box{left, 0.0f, 0.0f, 0.0f};
    (this->*padding).left = 0.0f;
}

void CDropList::Update(float dt)
{
    mSelected->SetVisible(mVisible, true);
    for (CButton* option : mOptions)
        option->SetVisible(mVisible && mOpen, true);
    // A builder indents every button's text by setting the list's left
    // padding once.
    HandOverLeftPadding(&CGUIObject::mRelPadding);
    HandOverLeftPadding(&CGUIObject::mAbsPadding);
}
} // namespace GUI
