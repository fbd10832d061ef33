#ifndef CNOTEPAD_H
#define CNOTEPAD_H

#include "GUI/WidgetRef.h"
#include "Utils/CSingleton.h"

#include <deque>
#include <string>
#include <vector>

namespace GUI
{
class CButton;
class CScrollBar;
class CScrollPanel;
class CTextArea;
class CWindow;

// The player's quest notepad: a window with the captions on the left, one
// button each, and on the right the pages written under the caption chosen.
// The quests add captions and append pages as they progress; the in-game
// screen set shows and hides it as its "notepad" screen.
class CNotepad : public CSingleton<CNotepad>
{
    friend class CSingleton<CNotepad>;

public:
    static constexpr float kCaptionHeight = 20.0f;
    static constexpr float kTextSize = 14.0f;

    struct SCaption
    {
        std::wstring caption;
        std::vector<std::wstring> pages;
        WidgetRef<CButton> button;
    };

    // A new caption with its button and no pages; the caller appends them.
    SCaption* AddCaption(const std::wstring& caption);
    // The caption equal to the text exactly, or null.
    SCaption* FindCaption(const std::wstring& caption);
    // Appends the page under the caption, which is added first when the
    // notepad has none of that text; the caption's record.
    SCaption* AddPage(const std::wstring& caption, const std::wstring& page);
    // Shows the notepad with the caption's pages; a caption without a record
    // leaves the page as it was.
    void ShowCaption(const std::wstring& caption);
    // Shows the notepad as the player opens it: on the caption shown last, or
    // the newest one, with the pages written under it meanwhile.
    void Open();
    void Hide();

    // A deque: the records keep their addresses as captions are added.
    const std::deque<SCaption>& GetCaptions() const { return mCaptions; }
    // Forgets every caption with its button and the page shown: a new or
    // loaded game starts with an empty notepad.
    void Clear();

    CWindow* GetWindow() const;
    CScrollPanel* GetCaptionPanel() const;
    CScrollPanel* GetPagePanel() const;
    CScrollBar* GetCaptionBar() const;
    CScrollBar* GetPageBar() const;
    CTextArea* GetPageContent() const;

private:
    CNotepad();
    ~CNotepad() override;

    // Pictures load when the notepad is first shown: a game that never opens
    // it reads none of them.
    void Dress();
    void DressButton(CButton& button) const;

    std::deque<SCaption> mCaptions;
    // The caption whose pages the page shows.
    std::wstring mShownCaption;
    bool mDressed = false;
    WidgetRef<CWindow> mWindow;
    WidgetRef<CScrollBar> mCaptionBar;
    WidgetRef<CScrollPanel> mCaptionPanel;
    WidgetRef<CScrollBar> mPageBar;
    WidgetRef<CScrollPanel> mPagePanel;
    WidgetRef<CTextArea> mPageContent;
};
} // namespace GUI

#endif
