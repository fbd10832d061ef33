#ifndef SITEMDESC_H
#define SITEMDESC_H

#include <cstdint>
#include <memory>
#include <string>

#include "Logic/Effects/CEffectHandle.h"

// What an item is: read by its template, shared by every item of it.
struct SItemDesc
{
    int32_t mLevel = -1;
    // Run on whoever uses the item; null for none.
    std::unique_ptr<CEffectHandle> mEffect;
    float mDropRate = 0.01f;
    // Translated.
    std::wstring mName;
    std::string mImage;
};

#endif
