/*
 * Keeps the quests' captions and pages as records and shows them in one window that is built
 * hidden and stays until the notepad is destroyed. A caption's button hands its text to
 * ShowCaption, which finds the record, joins its pages and puts them into the single text area.
 * Open goes the same way with the caption it picks. The widgets are held through references that
 * may read null, so methods test them first, and the records go on working without widgets.
 */
#include "GUI/CNotepad.h"

#include "CLocale.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/ScreenTexts.h"
#include "GUI/WidgetSprites.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/Diagnostics.h"

namespace GUI
{
namespace
{
constexpr uint32_t kNotepadZ = CRoot::kCoverZ;
constexpr float kNotepadHandleSize = 0.05f;
constexpr const char* kNotepadBackground = "data/GUI/abilities-holder.png";
constexpr const char* kNotepadTrack = "data/GUI/scrollbar-v.png";
constexpr const char* kNotepadHandle = "data/GUI/scrollbar-handle.png";
constexpr const char* kNotepadCaptionUp = "data/GUI/droplist-option.png";
constexpr const char* kNotepadCaptionHover = "data/GUI/droplist-optiond.png";

// Makes a vertical bar over nine tenths of the window's height, without pictures: DressNotepadBar
// adds those when the notepad is first shown.
CScrollBar* NewNotepadBar(CWindow* window, const std::string& name, float x)
{
    CScrollBar* bar = window->CreateScrollBar(name);
    bar->mRelPos = sf::Vector2f(x, 0.05f);
    bar->mRelSize = sf::Vector2f(0.02f, 0.9f);
    bar->mVertical = 1;
    bar->mHandleSize = kNotepadHandleSize;
    return bar;
}

void DressNotepadBar(CScrollBar* bar)
{
    if (!bar)
        return;
    SetSpriteImage(bar->mTrack, bar->mZ, kNotepadTrack);
    bar->SetImage(kNotepadHandle);
}
} // namespace

CNotepad::CNotepad()
{
    Diagnostics::Line("GUI::CNotepad::CNotepad()");
    CWindow* window = CRoot::GetSingleton()->CreateWindow("notepad", static_cast<int>(kNotepadZ));
    // Centred: from the middle of the root, back by half of 700 by 600 pixels. A change of the
    // size needs the offset changed with it.
    window->mRelPos = sf::Vector2f(0.5f, 0.5f);
    window->mAbsPos = sf::Vector2f(-350.0f, -300.0f);
    window->mAbsSize = sf::Vector2f(700.0f, 600.0f);
    mWindow = window;

    mCaptionBar = NewNotepadBar(window, "np-caption-sb", 0.35f);
    CScrollPanel* captions = window->CreateScrollPanel("np-caption-panel");
    // The columns leave room for the bars: captions span 0.03 to 0.33 with their bar at 0.35,
    // pages span 0.4 to 0.93 with theirs at 0.95.
    captions->mRelPos = sf::Vector2f(0.03f, 0.03f);
    captions->mRelSize = sf::Vector2f(0.3f, 0.94f);
    captions->mVScrollBar = mCaptionBar.Get();
    mCaptionPanel = captions;

    mPageBar = NewNotepadBar(window, "np-page-sb", 0.95f);
    CScrollPanel* pages = window->CreateScrollPanel("np-page-panel");
    pages->mRelPos = sf::Vector2f(0.4f, 0.03f);
    pages->mRelSize = sf::Vector2f(0.53f, 0.94f);
    pages->mVScrollBar = mPageBar.Get();
    mPagePanel = pages;

    // In front of the notepad's picture, like every other widget in it: at
    // the depth of the screens behind the notepad its text would lie under
    // the picture.
    CTextArea* content = pages->CreateTextArea("np-page-content");
    content->mRelSize = sf::Vector2f(1.0f, 1.0f);
    content->mAutoHeight = true;
    content->SetTextSize(1, LocaleFontOrFixed(CLocale::FontDialog), kTextSize);
    if (content->mLabel)
        content->mLabel->mText.setFillColor(sf::Color::White);
    mPageContent = content;

    window->SetVisible(false, true);
}

CNotepad::~CNotepad()
{
    Diagnostics::Line("GUI::CNotepad::~CNotepad()");
    // The reference reads null if the window has already gone, and then nothing is left to
    // destroy.
    if (mWindow)
        mWindow->Destroy();
}

void CNotepad::Dress()
{
    if (mDressed)
        return;
    // From here on AddCaption dresses new buttons itself; the loop below catches up on those added
    // before the first showing.
    mDressed = true;
    if (mWindow)
        mWindow->SetImage(kNotepadBackground);
    DressNotepadBar(mCaptionBar.Get());
    DressNotepadBar(mPageBar.Get());
    for (SCaption& record : mCaptions)
        if (CButton* button = record.button.Get())
            DressButton(*button);
}

void CNotepad::DressButton(CButton& button) const
{
    button.SetImages(kNotepadCaptionUp, kNotepadCaptionHover, "");
}

CNotepad::SCaption* CNotepad::AddCaption(const std::wstring& caption)
{
    SCaption record{caption, {}, {}};
    if (CScrollPanel* panel = mCaptionPanel.Get())
    {
        // The count before the record is added serves as row and name: the third caption gets
        // "caption-btn2" at 2 * 20 = 40 pixels. Clear empties the records, so numbering starts
        // again at 0.
        const size_t n = mCaptions.size();
        CButton* button = panel->CreateButton("caption-btn" + std::to_string(n));
        button->mAbsPos = sf::Vector2f(0.0f, kCaptionHeight * static_cast<float>(n));
        button->mRelSize = sf::Vector2f(1.0f, 0.0f);
        button->mAbsSize = sf::Vector2f(0.0f, kCaptionHeight);
        if (mDressed)
            DressButton(*button);
        button->SetText(caption);
        button->SetTextSize(1, LocaleFontOrFixed(CLocale::FontDialog), kTextSize);
        if (button->mLabel)
            button->mLabel->mText.setFillColor(sf::Color::White);
        // The click carries the text, not a pointer to the record, so the button depends on no
        // record's address; ShowCaption looks the text up again.
        button->mClickText = caption;
        button->mOnClickText = [](const std::wstring& value)
        { CNotepad::GetSingleton()->ShowCaption(value); };
        // A caption added while the notepad is open shows at once; otherwise its button stays
        // hidden until the window is shown.
        const CWindow* window = mWindow.Get();
        button->SetVisible(window && window->mVisible, true);
        record.button = button;
    }
    // The record is kept even without a panel to hold a button. The pointer returned is good until
    // Clear.
    mCaptions.push_back(std::move(record));
    return &mCaptions.back();
}

CNotepad::SCaption* CNotepad::FindCaption(const std::wstring& caption)
{
    for (SCaption& record : mCaptions)
        if (record.caption == caption)
            return &record;
    return nullptr;
}

CNotepad::SCaption* CNotepad::AddPage(const std::wstring& caption, const std::wstring& page)
{
    SCaption* record = FindCaption(caption);
    if (!record)
        record = AddCaption(caption);
    // Only the record changes here: the text area is filled by ShowCaption, so a page added to the
    // caption on view appears the next time that runs.
    record->pages.push_back(page);
    return record;
}

void CNotepad::ShowCaption(const std::wstring& caption)
{
    Dress();
    if (mWindow)
        mWindow->SetVisible(true, true);
    // Both columns go back to their start at each showing, also when the caption turns out to have
    // no record.
    if (mCaptionBar)
        mCaptionBar->SetValue(0.0f);
    if (mPageBar)
        mPageBar->SetValue(0.0f);
    const SCaption* record = FindCaption(caption);
    if (!record)
        return;
    mShownCaption = caption;
    std::wstring text;
    // Each page is followed by an empty line, the last one too: "A" and "B" become "A", blank,
    // "B", blank.
    for (const std::wstring& page : record->pages)
    {
        text += page;
        text += L"\n\n";
    }
    if (CTextArea* content = mPageContent.Get())
    {
        content->mText = text;
        content->mDirty = true;
    }
}

void CNotepad::Open()
{
    // Falls back to the newest caption when the last one shown has no record, as after Clear. With
    // no captions at all the window still opens.
    const SCaption* record = FindCaption(mShownCaption);
    if (!record && !mCaptions.empty())
        record = &mCaptions.back();
    ShowCaption(record ? record->caption : std::wstring());
}

void CNotepad::Hide()
{
    if (mWindow)
        mWindow->SetVisible(false, true);
}

void CNotepad::Clear()
{
    // The buttons go before the records, which hold the references needed to reach them.
    for (SCaption& record : mCaptions)
        if (CButton* button = record.button.Get())
            button->Destroy();
    mCaptions.clear();
    mShownCaption.clear();
    if (CTextArea* content = mPageContent.Get())
    {
        content->mText.clear();
        content->mDirty = true;
    }
}
CWindow* CNotepad::GetWindow() const
{
    return mWindow.Get();
}

CScrollPanel* CNotepad::GetCaptionPanel() const
{
    return mCaptionPanel.Get();
}

CScrollPanel* CNotepad::GetPagePanel() const
{
    return mPagePanel.Get();
}

CScrollBar* CNotepad::GetCaptionBar() const
{
    return mCaptionBar.Get();
}

CScrollBar* CNotepad::GetPageBar() const
{
    return mPageBar.Get();
}

CTextArea* CNotepad::GetPageContent() const
{
    return mPageContent.Get();
}
} // namespace GUI
