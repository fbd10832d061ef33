/*
 * Shows two kinds of passing text on the HUD: messages that rise one after another in a shared
 * column, and floating texts that start at a physical's place. A message becomes visible at once
 * if there is room, or else waits in a queue; each frame drops stale messages, releases at most
 * one waiting message and ages what is visible. The records only refer to text areas created in
 * the GUI's root, so an area must be destroyed before its record is dropped. While the system is
 * covered, texts are hidden and keep their age.
 */
#include "GUI/CMessageSystem.h"

#include "CGame.h"
#include "CLocale.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/PlayerHud.h"
#include "GUI/ScreenTexts.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysical.h"
#include "Rendering/CCamera.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/Diagnostics.h"
#include "Utils/WideFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

namespace
{
// Creates the area under the root with the text already set and marked for layout. Callers build
// the name from a running counter, so no two areas of a kind share one.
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
    // The game may already be gone when the program ends, in which case there is no listener list
    // to leave.
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveFrameListener(this);
    DestroyWidgets(mVisible);
    DestroyWidgets(mWaiting);
    DestroyWidgets(mFloating);
    Diagnostics::Line("CMessageSystem::~CMessageSystem()");
}

// Frames are wanted in every run state, because FrameStarted has work to do even when the texts
// stand still; Moves then decides about the rest.
bool CMessageSystem::RunsInState(int /*runState*/)
{
    return true;
}

// Texts move in normal play and when there is no game object at all. Of the other states only a
// frozen run counts, and only while the logic is in the editor.
bool CMessageSystem::Moves()
{
    const CGame* game = CGame::GetSingletonIfExists();
    if (!game || game->IsNormalPlay())
        return true;
    if (game->GetRunState() != CGame::RunFrozen)
        return false;
    const CLogic* logic = CLogic::GetSingletonIfExists();
    return logic && logic->GetState() == L"editor";
}

// The optional test holds is asked again every frame, and the message goes as soon as it returns
// false. It must not add or clear messages itself, since it runs while the lists are being walked.
void CMessageSystem::AddMessage(const std::wstring& text, std::function<bool()> holds)
{
    const std::string font = GUI::LocaleFontOrFixed(CLocale::FontMessage);
    SRecord record;
    record.widget = NewMessageArea(std::to_string(mMessageCounter++) + "msg", kMessageZ, text, font);
    // The constants are percentages of the screen, hence the division by 100.
    record.widget->mRelPos = sf::Vector2f((kMessageX - kDefaultTextSize / 2.0f) / 100.0f, kMessageY / 100.0f);
    record.widget->mRelSize = sf::Vector2f(kWidth / 100.0f, kHeight / 100.0f);
    KeepClearOfHuds(*record.widget);
    // Two lines of even length read as one message; a word alone on a line
    // of its own reads as another.
    record.widget->mBalanced = true;
    record.life = kLifeBase + 0.03f * kDefaultTextSize;
    record.drain = kDrainBase - 0.04f * kDefaultTextSize;
    record.rise = kRiseBase - 0.04f * kDefaultTextSize;
    record.text = text;
    record.holds = std::move(holds);
    // A message never overtakes one that already waits.
    if (mWaiting.empty() && MayRelease())
    {
        // A message added while covered joins the visible ones but stays hidden until SetCovered
        // shows it.
        record.widget->SetVisible(!mCovered, true);
        mVisible.push_back(std::move(record));
    }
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

// Places the text over the physical, or over the world's origin if there is none. The position is
// taken once, so the text doesn't follow a physical that moves on.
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
    // Camera results are in percent. A physical at 50 percent of the height gets its text at 45, a
    // little above it.
    record.widget->mRelPos = sf::Vector2f((p.x - s / 2.0f) / 100.0f, (p.y - 5.0f) / 100.0f);
    record.widget->mRelSize = sf::Vector2f(kWidth / 100.0f, kFloatingHeight / 100.0f);
    if (CHudStaticText* label = record.widget->mLabel.get())
    {
        // Measured, then left empty until the area's layout wraps it into
        // place: shown before, it would flash at the screen's corner.
        label->SetText(text);
        record.glyphs = label->GetLocalBounds();
        label->SetText(std::wstring());
    }
    // Pixels apart, whatever the window's size.
    record.widget->mAbsPos.x = BesideFloatingTexts(record);
    record.life = kLifeBase;
    // Draining and rising both run at one and a half times the base rate, so the text covers the
    // same distance as at base rates in two thirds of the time.
    record.drain = 1.5f * kDrainBase;
    record.rise = 1.5f * kRiseBase;
    record.text = text;
    record.color = color;
    record.physical = physical;
    record.widget->SetVisible(!mCovered, true);
    mFloating.push_back(std::move(record));
}

// The glyphs' rectangle in pixels. The sideways shift is a parameter, so that a place can be tried
// before the area is moved there.
sf::FloatRect CMessageSystem::FloatingTextRect(const SRecord& record, float shift, const sf::Vector2f& screen)
{
    const GUI::CTextArea* area = record.widget.Get();
    const sf::Vector2f at = area ? area->mRelPos : sf::Vector2f();
    return sf::FloatRect(at.x * screen.x + shift + record.glyphs.left, at.y * screen.y + record.glyphs.top,
                         record.glyphs.width, record.glyphs.height);
}

// Returns the sideways shift in pixels at which the new text touches no other, or 0 when the
// screen or the text has no width.
float CMessageSystem::BesideFloatingTexts(const SRecord& record) const
{
    const GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists();
    const sf::Vector2f screen = root ? root->mSize : sf::Vector2f();
    if (!(screen.x > 0.0f) || !(record.glyphs.width > 0.0f))
        return 0.0f;
    auto free = [&](const sf::FloatRect& rect)
    {
        // The gap on every side, also from a number that rose from another
        // physical close by.
        const sf::FloatRect around(rect.left - kFloatingGap, rect.top - kFloatingGap,
                                   rect.width + 2.0f * kFloatingGap, rect.height + 2.0f * kFloatingGap);
        for (const SRecord& other : mFloating)
            if (other.widget && around.intersects(FloatingTextRect(other, other.widget->mAbsPos.x, screen)))
                return false;
        return true;
    };
    // Numbers of hits that follow each other faster than they rise away line
    // up beside the first, alternately right and left of it, in the window.
    const float step = record.glyphs.width + kFloatingGap;
    // With glyphs 40 wide and a gap of 4, the shifts tried are 0, 44, -44, 88, -88 and so on, up
    // to kFloatingSpread places on each side.
    for (int i = 0; i <= 2 * kFloatingSpread; ++i)
    {
        const float side = i % 2 == 1 ? 1.0f : -1.0f;
        const float shift = side * static_cast<float>((i + 1) / 2) * step;
        const sf::FloatRect rect = FloatingTextRect(record, shift, screen);
        // Only shifted places must lie within the window; the text's own place is accepted even at
        // the border.
        if (i > 0 && (rect.left < 0.0f || rect.left + rect.width > screen.x))
            continue;
        if (free(rect))
            return shift;
    }
    // Every place is taken, so the text overlaps the others at its own spot.
    return 0.0f;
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

// The areas are destroyed while the records still refer to them; emptying the lists first would
// leave the texts in the root.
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

void CMessageSystem::SetCovered(bool covered)
{
    if (mCovered == covered)
        return;
    mCovered = covered;
    // The waiting ones stay hidden until their turn.
    ShowWidgets(mVisible, !covered);
    ShowWidgets(mFloating, !covered);
}

void CMessageSystem::ShowWidgets(const std::vector<SRecord>& records, bool shown)
{
    for (const SRecord& record : records)
        if (GUI::CTextArea* area = record.widget.Get())
            area->SetVisible(shown, true);
}

// Visible messages come before waiting ones, which is the order they were added in. Floating texts
// are not included.
std::vector<std::wstring> CMessageSystem::GetMessages() const
{
    std::vector<std::wstring> texts;
    for (const SRecord& record : mVisible)
        texts.push_back(record.text);
    for (const SRecord& record : mWaiting)
        texts.push_back(record.text);
    return texts;
}

// Tells whether the next message may appear at the bottom of the column. Only the newest visible
// one matters, as the others rose before it.
bool CMessageSystem::MayRelease() const
{
    if (mVisible.empty())
        return true;
    const GUI::CTextArea* newest = mVisible.back().widget.Get();
    if (!newest)
        return true;
    if (!(newest->mRelPos.y < kReleaseLine))
        return false;
    // A message that wraps to more lines than one takes longer to rise out
    // of the next one's way: its lowest glyphs must lie above the next one's
    // top.
    const GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists();
    const float height = root ? root->mSize.y : 0.0f;
    if (!newest->mLabel || !(height > 0.0f))
        return true;
    const sf::FloatRect drawn = newest->mLabel->GetLocalBounds();
    // On a screen 600 high, a message at 0.50 whose glyphs start 5 below its top and are 40 high
    // ends at 345. If the next one starts at 60 percent, that is 360, so it may come.
    return newest->mRelPos.y * height + drawn.top + drawn.height <= kMessageY / 100.0f * height;
}

// Removes messages whose test no longer holds; those without a test stay until they age out.
void CMessageSystem::DropStale(std::vector<SRecord>& records)
{
    for (auto it = records.begin(); it != records.end();)
    {
        if (!it->holds || it->holds())
        {
            ++it;
            continue;
        }
        if (GUI::CTextArea* area = it->widget.Get())
            area->Destroy();
        it = records.erase(it);
    }
}

// Narrows the message column where it would run under the HUDs in the left and right corners. On a
// screen 800 wide, with a column from 100 to 700 and 150 to keep clear on each side, shift and cut
// are both 50 and the column becomes 150 to 650. The values are set afresh and not added up, so
// calling this every frame is fine.
void CMessageSystem::KeepClearOfHuds(GUI::CTextArea& area)
{
    const GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists();
    const float width = root ? root->mSize.x : 0.0f;
    const float left = (kMessageX - kDefaultTextSize / 2.0f) / 100.0f * width;
    const float column = kWidth / 100.0f * width;
    const float clear = GUI::PlayerHud::kSize + kHudGap;
    const float shift = std::max(0.0f, clear - left);
    const float cut = std::max(0.0f, left + column - (width - clear));
    area.mAbsPos.x = shift;
    // Limited to the column's own width, so that a very narrow window can't make the size
    // negative.
    area.mAbsSize.x = -std::min(shift + cut, column);
}

void CMessageSystem::FrameStarted(float secondsElapsed)
{
    // Done before the check below, so a message that lost its reason also goes while the game is
    // paused or covered.
    DropStale(mVisible);
    DropStale(mWaiting);
    // Whatever the state: a window resized while the world stands still
    // moves the HUDs.
    for (auto* records : {&mVisible, &mWaiting})
        for (SRecord& record : *records)
            if (GUI::CTextArea* area = record.widget.Get())
                KeepClearOfHuds(*area);
    if (mCovered || !Moves())
        return;
    // At most one message is released per frame, and from the front, which keeps the order. The
    // next must wait until this one has risen far enough.
    if (!mWaiting.empty() && MayRelease())
    {
        SRecord record = std::move(mWaiting.front());
        mWaiting.erase(mWaiting.begin());
        if (record.widget)
            record.widget->SetVisible(true, true);
        mVisible.push_back(std::move(record));
    }
    Age(mVisible, secondsElapsed, true);
    Age(mFloating, secondsElapsed, false);
}

// Moves and fades one list's texts by dt seconds and removes those that are finished. Only
// messages pass toTheEdge; floating texts fade by their remaining life alone.
void CMessageSystem::Age(std::vector<SRecord>& records, float dt, bool toTheEdge)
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
        // Fading begins when less than 2 of life is left: at 1 the share is 0.5, which gives an
        // alpha of 127.
        float share = it->life / 2.0f;
        if (toTheEdge)
        {
            const float fromTop = GlyphsTop(*area);
            // A message that rose to the screen's top edge goes: past it,
            // its first line would be read cut.
            if (fromTop < 0.0f)
            {
                area->Destroy();
                it = records.erase(it);
                continue;
            }
            // It fades out over a line's height below the edge.
            share = std::min(share, fromTop / static_cast<float>(kFontSize));
        }
        if (share < 1.0f && area->mLabel)
        {
            sf::Color color = area->mLabel->mText.getFillColor();
            // Clamped because a long frame can take the life below zero in one step.
            color.a = static_cast<sf::Uint8>(std::clamp(static_cast<int>(share * 255.0f), 0, 255));
            area->mLabel->mText.setFillColor(color);
        }
        ++it;
    }
}

// The height in pixels at which the first glyphs are drawn, negative once they pass the screen's
// top. An area without a label, or with an empty one, has no glyphs to measure, so its own top is
// used.
float CMessageSystem::GlyphsTop(const GUI::CTextArea& area)
{
    const GUI::CRoot* root = GUI::CRoot::GetSingletonIfExists();
    const float height = root ? root->mSize.y : 0.0f;
    // The label stands at the whole pixel its area's top falls in.
    const float top = std::floor(area.mRelPos.y * height + area.mAbsPos.y);
    if (!area.mLabel || area.mLabel->mText.getString().isEmpty())
        return top;
    return top + area.mLabel->GetLocalBounds().top;
}

void CMessageSystem::DestroyWidgets(std::vector<SRecord>& records)
{
    for (SRecord& record : records)
        if (GUI::CTextArea* area = record.widget.Get())
            area->Destroy();
}
