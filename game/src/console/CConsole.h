#ifndef CCONSOLE_H
#define CCONSOLE_H

#include "IFrameListener.h"
#include "IKeyListener.h"
#include "Utils/CSingleton.h"

#include <cstddef>
#include <deque>
#include <string>

class CHudSprite;
class CHudStaticText;

// The drop-down console (F11) and the engine's log of user-facing messages:
// every printed line is kept, echoed to the standard error stream and, while
// the console is open, the last of them show above the line being typed.
// Typed lines go to the command interpreter; the last ones are kept from one
// run to the next in the user folder.
class CConsole : public CSingleton<CConsole>, public IFrameListener, public IKeyListener
{
    friend class CSingleton<CConsole>;

public:
    static constexpr size_t kHistorySize = 10;
    // Input characters shown behind the prompt.
    static constexpr size_t kVisibleInput = 68;
    // The output log keeps this many lines; far more than ever show.
    static constexpr size_t kMaxOutputLines = 10000;
    // The longest text one Printf produces.
    static constexpr size_t kMaxPrintfLength = 32767;
    // The overlay's layers: the text in front of the background.
    static constexpr int kBackgroundZ = 4;
    static constexpr int kTextZ = 3;
    static constexpr const char* kBackgroundImage = "data/GUI/console.png";

    // Wide printf: "%s" and "%ls" take wide strings, "%S" narrow ones. Returns
    // the length of the format; an empty format prints nothing.
    int Printf(const wchar_t* format, ...);
    // Echoes the text whole as a diagnostic line (stderr in the program) and
    // appends it to the log in lines of at most the line width, cut between
    // words; the blanks at a cut end the line before it as far as the width
    // lets them, and the rest of them are dropped.
    void Print(const std::wstring& text);
    // Empties the output log.
    void ClearOutput() { m_Output.clear(); }

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }
    void KeyPressed(const System::Event::KeyEvent& key) override;
    void Cleanup() override;

    void AddToHistory(const std::wstring& line);
    void HistoryPrevious();
    void HistoryNext();
    void CompleteCommand();

    bool IsShown() const { return m_Shown; }
    // Opens or closes the overlay, as F11 does.
    void SetShown(bool shown) { m_Shown = shown; }
    size_t GetLineWidth() const { return m_LineWidth; }
    unsigned GetCharSize() const { return m_CharSize; }
    const std::wstring& GetInput() const { return m_Input; }
    void SetInput(const std::wstring& input) { m_Input = input; }
    const std::deque<std::wstring>& GetOutput() const { return m_Output; }
    const std::deque<std::wstring>& GetHistory() const { return m_LastCommands; }
    std::string GetHistoryPath() const;

    // What the overlay shows, recomputed every frame step: the background's
    // rectangle in window pixels (it slides from y = -height to y = 0) and
    // the text drawn at its corner: the last output lines, then "]", the
    // input line and the blinking cursor.
    float GetBackgroundX() const { return 0.0f; }
    float GetBackgroundY() const { return m_BackgroundY; }
    float GetBackgroundWidth() const { return m_BackgroundWidth; }
    float GetBackgroundHeight() const { return m_BackgroundHeight; }
    const std::wstring& GetVisibleText() const { return m_VisibleText; }

    // The character for a key, as the input line takes it; 0 for none.
    static wchar_t KeyToChar(int code, bool shift);
    // Character size in pixels for a window of this size.
    static unsigned CharSizeFor(unsigned width, unsigned height);

private:
    CConsole();
    ~CConsole() override;

    void Slide(float secondsElapsed);
    std::wstring ComposeVisibleText() const;
    void LoadHistory();
    void SaveHistory();

    // The overlay's drawables: created once, given the state above at the end
    // of every frame step, destroyed at cleanup.
    void CreateDrawables();
    void UpdateDrawables();
    void DestroyDrawables();

    size_t m_LineWidth = 70;
    size_t m_VisibleLines = 15;
    unsigned m_CharSize = 0;
    bool m_Shown = false;
    // Owned; null when cleaned up.
    CHudSprite* m_Background = nullptr;
    CHudStaticText* m_Text = nullptr;
    std::wstring m_Input;
    std::deque<std::wstring> m_Output;
    std::deque<std::wstring> m_LastCommands;
    size_t m_HistoryCursor = 0;

    float m_BackgroundY = 0.0f;
    float m_BackgroundWidth = 0.0f;
    float m_BackgroundHeight = 0.0f;
    std::wstring m_VisibleText;
    // Steps seen so far; the cursor shows in the second half of each second.
    float m_BlinkTimer = 0.0f;
};

#endif
