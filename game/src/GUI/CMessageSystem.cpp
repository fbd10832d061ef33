#include "GUI/CMessageSystem.h"

#include "Logic/CPhysical.h"
#include "Utils/Diagnostics.h"
#include "Utils/WideFormat.h"

#include <cstdarg>

namespace
{
constexpr size_t kFloatingTextLength = 254;
// Floating texts live under a second; a long fight must not pile them up.
constexpr size_t kKeptFloatingTexts = 256;
} // namespace

CMessageSystem::CMessageSystem()
{
    Diagnostics::Line("CMessageSystem::CMessageSystem()");
}

CMessageSystem::~CMessageSystem()
{
    Diagnostics::Line("CMessageSystem::~CMessageSystem()");
}

void CMessageSystem::AddFloatingText(CPhysical* physical, const sf::Color& color, const std::wstring& text)
{
    if (mFloatingTexts.size() >= kKeptFloatingTexts)
        mFloatingTexts.erase(mFloatingTexts.begin());
    FloatingText floating;
    floating.physical = physical;
    floating.color = color;
    floating.text = text;
    mFloatingTexts.push_back(std::move(floating));
}

void CMessageSystem::AddFloatingTextF(CPhysical* physical, const sf::Color& color, const wchar_t* format, ...)
{
    if (!format || !*format)
        return;
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWideV(format, args);
    va_end(args);
    if (text.size() > kFloatingTextLength)
        text.resize(kFloatingTextLength);
    AddFloatingText(physical, color, text);
}

void CMessageSystem::AddMessage(const std::wstring& text)
{
    if (mMessages.size() >= kKeptFloatingTexts)
        mMessages.erase(mMessages.begin());
    mMessages.push_back(text);
}

void CMessageSystem::Clear()
{
    mFloatingTexts.clear();
    mMessages.clear();
}
