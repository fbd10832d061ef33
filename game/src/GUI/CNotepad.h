#ifndef CNOTEPAD_H
#define CNOTEPAD_H

#include "Utils/CSingleton.h"

#include <deque>
#include <string>
#include <vector>

namespace GUI
{
// The player's quest notepad: captions in the order they were added, each
// with the pages written under it. The quests fill it as they progress.
// So far it only keeps them; its window comes with the in-game messages.
class CNotepad : public CSingleton<CNotepad>
{
    friend class CSingleton<CNotepad>;

public:
    struct SCaption
    {
        std::wstring caption;
        std::vector<std::wstring> pages;
    };

    // A new caption without pages; the caller appends them.
    SCaption* AddCaption(const std::wstring& caption);
    // The caption equal to the text exactly, or null.
    SCaption* FindCaption(const std::wstring& caption);

    // A deque: the records keep their addresses as captions are added.
    const std::deque<SCaption>& GetCaptions() const { return mCaptions; }
    // Forgets every caption: a new or loaded game starts with an empty
    // notepad.
    void Clear() { mCaptions.clear(); }

private:
    CNotepad() = default;

    std::deque<SCaption> mCaptions;
};
} // namespace GUI

#endif
