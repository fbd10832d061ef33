#ifndef CMESSAGESYSTEM_H
#define CMESSAGESYSTEM_H

#include "GUI/WidgetRef.h"
#include "IFrameListener.h"
#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtrable.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <functional>
#include <string>
#include <vector>

class CPhysical;

namespace GUI
{
class CTextArea;
}

// Short texts over the game. Timed messages appear near the top of the
// screen, rise, fade and vanish; a burst of them is queued so that they
// scroll in one after another. Floating texts (healing and damage numbers)
// rise from a physical. Each text is a text area on the widget root that the
// frame step moves.
class CMessageSystem : public CSingleton<CMessageSystem>, public IFrameListener
{
    friend class CSingleton<CMessageSystem>;

public:
    // Layout in percent of the root's size, times in seconds.
    static constexpr float kMessageX = 40.0f;
    static constexpr float kMessageY = 8.0f;
    static constexpr float kDrainBase = 2.1f;
    static constexpr float kLifeBase = 3.0f;
    static constexpr float kRiseBase = 4.0f;
    static constexpr float kWidth = 45.0f;
    static constexpr float kHeight = 100.0f;
    static constexpr float kFloatingHeight = 70.0f;
    // Floating texts that would cover one another, or stand nearer, stand
    // this many pixels apart (a digit's width: nearer, "8" beside "8" reads
    // as "88"), up to this many places to each side of where they rise.
    static constexpr float kFloatingGap = 12.0f;
    static constexpr int kFloatingSpread = 6;
    // Pixels between a message and the players' HUDs in the top corners,
    // which are drawn in front of it.
    static constexpr float kHudGap = 10.0f;
    // A waiting message shows once the newest visible one's top is above
    // this fraction of the screen height.
    static constexpr float kReleaseLine = 0.035f;
    // A text goes once its life falls below this.
    static constexpr float kMinLife = 0.17f;
    // The character size a text area has before its font is set; the
    // layout above was tuned to it.
    static constexpr float kDefaultTextSize = 30.0f;
    static constexpr unsigned kFontSize = 22;
    static constexpr uint32_t kMessageZ = 31;
    static constexpr uint32_t kFloatingZ = 32;
    // Longest texts of the formatting operations (their buffers of 2048 and
    // 255 characters, the terminator included).
    static constexpr size_t kMessageLength = 2047;
    static constexpr size_t kFloatingTextLength = 254;
    // The font of floating texts, and of messages while no locale is loaded.
    static constexpr const char* kFixedFont = "data/GUI/argor.ttf";

    struct SRecord
    {
        // Destroyed with the record (reads null once the root tore it down).
        GUI::WidgetRef<GUI::CTextArea> widget;
        float life = 0.0f;
        // Percent of the screen height per second.
        float rise = 0.0f;
        // Life lost per second.
        float drain = 0.0f;
        std::wstring text;
        // Where a floating text's glyphs lie from its widget's corner.
        sf::FloatRect glyphs;
        sf::Color color = sf::Color::White;
        // The physical a floating text rose from, while it exists.
        CSafePtrNode<CPhysical> physical;
        // What the message tells, while it still holds; none for a message
        // that holds for its whole life.
        std::function<bool()> holds;
    };

    // A timed message. One that tells something that may stop being so (a
    // skill point to spend) goes, shown or waiting, once `holds` says false.
    void AddMessage(const std::wstring& text, std::function<bool()> holds = {});
    // The same, formatted from a format written in code (never from a locale
    // text: use AddMessage for those); a null or empty format adds nothing.
    void AddMessageF(const wchar_t* format, ...);

    // A text rising above the physical.
    void AddFloatingText(CPhysical* physical, const sf::Color& color, const std::wstring& text);
    // The same, formatted from a format written in code; a null or empty
    // format adds nothing.
    void AddFloatingTextF(CPhysical* physical, const sf::Color& color, const wchar_t* format, ...);

    // Removes every message and floating text with its widget: a new or
    // loaded game starts without the last one's.
    void Clear();

    // While a screen covers the game (the notepad), every text stays hidden
    // and keeps still, so that none is read half under it or goes unread:
    // they go on where they were once it closes.
    void SetCovered(bool covered);

    // Drops the messages that no longer hold, then moves the texts where
    // they move: messages stand still while the game is paused, the console
    // is open, the world is frozen or a screen covers them, except in the
    // editor, whose world is always frozen: a message shown there still
    // rises and goes.
    void FrameStarted(float secondsElapsed) override;
    // Every state: a message that no longer holds goes even while the world
    // stands still (a skill point spent in the ability window, which
    // freezes it).
    bool RunsInState(int runState) override;

    const std::vector<SRecord>& GetVisible() const { return mVisible; }
    const std::vector<SRecord>& GetWaiting() const { return mWaiting; }
    const std::vector<SRecord>& GetFloatingTexts() const { return mFloating; }
    // The texts of the visible, then the waiting messages, in order of
    // arrival.
    std::vector<std::wstring> GetMessages() const;

private:
    CMessageSystem();
    ~CMessageSystem() override;

    // True once the newest visible message has risen above the release line
    // (or none is visible).
    bool MayRelease() const;
    // Narrows the message's column to the room between the players' HUDs
    // at the window's present width: under one, the first or last letters
    // of its lines would be hidden.
    static void KeepClearOfHuds(GUI::CTextArea& area);
    // Whether texts rise and age in the game's present state.
    static bool Moves();
    static void DropStale(std::vector<SRecord>& records);
    // Moves the texts up and fades them out as their life ends; with
    // `toTheEdge` (the messages) a text goes as its glyphs reach the
    // screen's top edge, fading out over the height of a line before it.
    static void Age(std::vector<SRecord>& records, float dt, bool toTheEdge);
    // How far below the screen's top edge the area's glyphs begin, in
    // pixels, from where it stands now.
    static float GlyphsTop(const GUI::CTextArea& area);
    // The shift in pixels to the side at which the new floating text covers
    // none of the others: none where it rises free, else the nearest free
    // place beside it.
    float BesideFloatingTexts(const SRecord& record) const;
    // The screen pixels the floating text's glyphs cover, shifted that many
    // pixels to the side.
    static sf::FloatRect FloatingTextRect(const SRecord& record, float shift, const sf::Vector2f& screen);
    static void DestroyWidgets(std::vector<SRecord>& records);
    static void ShowWidgets(const std::vector<SRecord>& records, bool shown);

    std::vector<SRecord> mVisible;
    std::vector<SRecord> mWaiting;
    std::vector<SRecord> mFloating;
    // Name the widgets: "<n>msg" and "<n>qmsg".
    unsigned mMessageCounter = 0;
    unsigned mFloatingCounter = 0;
    bool mCovered = false;
};

#endif
