#ifndef LOCALEENTRY_H
#define LOCALEENTRY_H

#include <string>

// One translated text with the layout hints the widgets read.
struct LocaleEntry
{
    std::wstring mText;
    float mSize = 100.0f;
    // False when the size was given in percent.
    bool mSizeNotPercent = true;
    float mPadding[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

#endif
