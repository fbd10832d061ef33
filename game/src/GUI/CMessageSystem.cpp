#include "GUI/CMessageSystem.h"

#include "CGame.h"
#include "CLocale.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/ScreenTexts.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Rendering/CCamera.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/Diagnostics.h"
#include "Utils/WideFormat.h"

#include <algorithm>
#include <cstdarg>

namespace
{
GUI::CTextArea* NewMessageArea(const std::string& name, uint32_t z, const std::wstring& text,
                               const std::string& font)
{
    GUI::CTextArea* area = GUI::CRoot::GetSingleton()->CreateTextArea(name, static_cast<int>(z));
    area->mText = text;
    area->mDirty = true;
    area->SetTextSize(1, font, static_cast<float>(CMessageSystem::kFontSize));
    return area;
}

// The formatted text cut by hand to its longest: the C library's wide
// formatter shows nothing at all when a text overflows its buffer.
std::wstring FormatCut(const wchar_t* format, va_list args, size_t longest)
{
    std::wstring text = FormatWideV(format, args);
    if (text.size() > longest)
        text.resize(longest);
    return text;
}
} // namespace

CMessageSystem::CMessageSystem()
{
    Diagnostics::Line("CMessageSystem::CMessageSystem()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CMessageSystem::~CMessageSystem()
{
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveFrameListener(this);
    DestroyWidgets(mVisible);
    DestroyWidgets(mWaiting);
    DestroyWidgets(mFloating);
    Diagnostics::Line("CMessageSystem::~CMessageSystem()");
}

bool CMessageSystem::RunsInState(int runState)
{
    if (runState != CGame::RunFrozen)
        return false;
    const CLogic* logic = CLogic::GetSingletonIfExists();
    return logic && logic->GetState() == L"editor";
}

void CMessageSystem::AddMessage(const std::wstring& text)
{
    const std::string font = GUI::LocaleFontOrFixed(CLocale::FontMessage);
    SRecord record;
    record.widget = NewMessageArea(std::to_string(mMessageCounter++) + "msg", kMessageZ, text, font);
    record.widget->mRelPos = sf::Vector2f((kMessageX - kDefaultTextSize / 2.0f) / 100.0f, kMessageY / 100.0f);
    record.widget->mRelSize = sf::Vector2f(kWidth / 100.0f, kHeight / 100.0f);
    record.life = kLifeBase + 0.03f * kDefaultTextSize;
    record.drain = kDrainBase - 0.04f * kDefaultTextSize;
    record.rise = kRiseBase - 0.04f * kDefaultTextSize;
    record.text = text;
    // A message never overtakes one that already waits.
    if (mWaiting.empty() && MayRelease())
        mVisible.push_back(std::move(record));
    else
    {
        record.widget->SetVisible(false, true);
        mWaiting.push_back(std::move(record));
    }
}

void CMessageSystem::AddMessageF(const wchar_t* format, ...)
{
    if (!format || !*format)
        return;
    va_list args;
    va_start(args, format);
    const std::wstring text = FormatCut(format, args, kMessageLength);
    va_end(args);
    AddMessage(text);
}

void CMessageSystem::AddFloatingText(CPhysical* physical, const sf::Color& color, const std::wstring& text)
{
    SRecord record;
    record.widget = NewMessageArea(std::to_string(mFloatingCounter++) + "qmsg", kFloatingZ, text, kFixedFont);
    if (record.widget->mLabel)
        record.widget->mLabel->mText.setFillColor(color);
    const CCamera* camera = CCamera::GetSingleton();
    const sf::Vector2f at = physical ? physical->mPosition : sf::Vector2f();
    const sf::Vector2f p = camera->WorldToScreenPercent(at.x, at.y);
    const float s = camera->WorldToScreenPercent(kDefaultTextSize, static_cast<float>(kFontSize)).x / 64.0f;
    record.widget->mRelPos = sf::Vector2f((p.x - s / 2.0f) / 100.0f, (p.y - 5.0f) / 100.0f);
    record.widget->mRelSize = sf::Vector2f(kWidth / 100.0f, kFloatingHeight / 100.0f);
    record.life = kLifeBase;
    record.drain = 1.5f * kDrainBase;
    record.rise = 1.5f * kRiseBase;
    record.text = text;
    record.color = color;
    record.physical = physical;
    mFloating.push_back(std::move(record));
}

void CMessageSystem::AddFloatingTextF(CPhysical* physical, const sf::Color& color, const wchar_t* format, ...)
{
    if (!format || !*format)
        return;
    va_list args;
    va_start(args, format);
    const std::wstring text = FormatCut(format, args, kFloatingTextLength);
    va_end(args);
    AddFloatingText(physical, color, text);
}

void CMessageSystem::Clear()
{
    Diagnostics::Line("Clearing messages");
    DestroyWidgets(mVisible);
    DestroyWidgets(mWaiting);
    DestroyWidgets(mFloating);
    mVisible.clear();
    mWaiting.clear();
    mFloating.clear();
}

std::vector<std::wstring> CMessageSystem::GetMessages() const
{
    std::vector<std::wstring> texts;
    for (const SRecord& record : mVisible)
        texts.push_back(record.text);
    for (const SRecord& record : mWaiting)
        texts.push_back(record.text);
    return texts;
}

bool CMessageSystem::MayRelease() const
{
    if (mVisible.empty())
        return true;
    const GUI::CTextArea* newest = mVisible.back().widget.Get();
    return !newest || newest->mRelPos.y < kReleaseLine;
}

void CMessageSystem::FrameStarted(float secondsElapsed)
{
    if (!mWaiting.empty() && MayRelease())
    {
        SRecord record = std::move(mWaiting.front());
        mWaiting.erase(mWaiting.begin());
        if (record.widget)
            record.widget->SetVisible(true, true);
        mVisible.push_back(std::move(record));
    }
    Age(mVisible, secondsElapsed);
    Age(mFloating, secondsElapsed);
}

void CMessageSystem::Age(std::vector<SRecord>& records, float dt)
{
    for (auto it = records.begin(); it != records.end();)
    {
        GUI::CTextArea* area = it->widget.Get();
        if (it->life < kMinLife || !area)
        {
            if (area)
                area->Destroy();
            it = records.erase(it);
            continue;
        }
        it->life -= it->drain * dt;
        area->mRelPos.y -= it->rise * dt / 100.0f;
        area->mRelSize = sf::Vector2f(kWidth / 100.0f, kHeight / 100.0f);
        if (it->life < 2.0f && area->mLabel)
        {
            sf::Color color = area->mLabel->mText.getFillColor();
            color.a = static_cast<sf::Uint8>(std::clamp(static_cast<int>(it->life * 127.5f), 0, 255));
            area->mLabel->mText.setFillColor(color);
        }
        ++it;
    }
}

void CMessageSystem::DestroyWidgets(std::vector<SRecord>& records)
{
    for (SRecord& record : records)
        if (GUI::CTextArea* area = record.widget.Get())
            area->Destroy();
}
