#include "GUI/CNotepad.h"

namespace GUI
{
CNotepad::SCaption* CNotepad::AddCaption(const std::wstring& caption)
{
    mCaptions.push_back(SCaption{caption, {}});
    return &mCaptions.back();
}

CNotepad::SCaption* CNotepad::FindCaption(const std::wstring& caption)
{
    for (SCaption& record : mCaptions)
        if (record.caption == caption)
            return &record;
    return nullptr;
}
} // namespace GUI
