/*
 * Runs the drop-down console, from key presses and printed text to the overlay on the screen. The
 * constructor sets the sizes, makes the drawables and registers for frame and key events. Key
 * presses edit the input line, walk the history, run commands or toggle the shown flag, while
 * Print feeds the output log. Each frame step then slides the background, composes one text from
 * log and input, and hands the result to the drawables, so a change of state becomes visible at
 * the next step. The history is loaded at construction and written back at cleanup.
 */
#include "console/CConsole.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "CLocalizator.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/WideFormat.h"
#include "commands/CCommands.h"
#include "input/Keys.h"
#include "resourcemanager/CImage.h"
#include "resourcemanager/CResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <utility>

namespace
{
// What the input line accepts: printable ASCII and the blank.
const std::wstring kAllowedChars = L" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                                   L"abcdefghijklmnopqrstuvwxyz{|}~";
} // namespace

CConsole::CConsole()
{
    Diagnostics::Line("CConsole::CConsole()");
    CCommands::GetSingleton();
    CGameOptions* options = CGameOptions::GetSingleton();
    // The sizes come before CreateDrawables, which gives the character size to the font.
    m_CharSize = CharSizeFor(options->GetWidth(), options->GetHeight());
    m_BackgroundWidth = static_cast<float>(options->GetWidth());
    m_BackgroundHeight = static_cast<float>(options->GetHeight()) / 2.0f;
    CreateDrawables();

    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);

    // A locale text is printed as it stands, never used as a format.
    Print(CLocalizator::GetSingleton()->GetText("CONSOLE_WELCOME"));

    // Closed: the whole background above the window.
    m_BackgroundY = -m_BackgroundHeight;
    m_VisibleText = ComposeVisibleText();
    UpdateDrawables();

    LoadHistory();
}

CConsole::~CConsole()
{
    Diagnostics::Line("CConsole::~CConsole()");
    Cleanup();
}

void CConsole::Cleanup()
{
    Diagnostics::Line("CConsole::Cleanup()");
    DestroyDrawables();
    // With nothing to remember, a history file already on disk is left as it is.
    if (!m_LastCommands.empty())
        SaveHistory();
}

unsigned CConsole::CharSizeFor(unsigned width, unsigned height)
{
    // The tighter of the two ratios wins, so the text fits both ways. 800x600 gives 18; 1920x1080
    // gives min(1.8, 2.4) = 1.8, and 18 * 1.8 = 32.4 is cut to 32.
    const float scale = std::min(static_cast<float>(height) / 600.0f, static_cast<float>(width) / 800.0f);
    return static_cast<unsigned>(18.0f * scale);
}

int CConsole::Printf(const wchar_t* format, ...)
{
    if (!format || !*format)
        return 0;
    va_list args;
    va_start(args, format);
    std::wstring text = FormatWideV(format, args);
    va_end(args);
    // The limit counts wide characters of the finished text, not of the format.
    if (text.size() > kMaxPrintfLength)
        text.resize(kMaxPrintfLength);
    Print(text);
    return static_cast<int>(std::wcslen(format));
}

void CConsole::Print(const std::wstring& text)
{
    Diagnostics::Line(WStringToUtf8(text));
    // Line breaks are honoured first and each line is wrapped on its own, so one call can add many
    // entries to the log.
    for (const std::wstring& line : SplitLines(text))
        for (std::wstring& piece : WrapWords(line, m_LineWidth))
        {
            // The blanks at a cut that pass the width show nothing: no line
            // is longer than the console is wide.
            if (piece.size() > m_LineWidth)
                piece.resize(m_LineWidth);
            m_Output.push_back(std::move(piece));
        }
    // A loop rather than a single test, since one Print may have added several lines; the oldest
    // go first.
    while (m_Output.size() > kMaxOutputLines)
        m_Output.pop_front();
}

void CConsole::FrameStarted(float secondsElapsed)
{
    m_BlinkTimer += secondsElapsed;
    Slide(secondsElapsed);
    m_VisibleText = ComposeVisibleText();
    CGameOptions* options = CGameOptions::GetSingleton();
    // The window may have been resized.
    m_CharSize = CharSizeFor(options->GetWidth(), options->GetHeight());
    m_BackgroundWidth = static_cast<float>(options->GetWidth());
    m_BackgroundHeight = static_cast<float>(options->GetHeight()) / 2.0f;
    UpdateDrawables();
}

void CConsole::Slide(float secondsElapsed)
{
    // A full slide takes a third of a second; the world stops only while the
    // console is fully down.
    const float h = m_BackgroundHeight;
    CGame* game = CGame::GetSingleton();
    // The open flag changes only at the ends of a slide: it is still false on the way down and
    // still true on the way up. A toggle halfway turns the slide around from where the background
    // stands.
    if (m_Shown)
    {
        // The speed is three heights a second. With a height of 300, a step of 0.1 seconds moves
        // it 90 pixels; the test below stops a long step from overshooting.
        m_BackgroundY += 3.0f * h * secondsElapsed;
        if (m_BackgroundY >= 0.0f)
        {
            m_BackgroundY = 0.0f;
            game->mConsoleOpen = true;
        }
    }
    else
    {
        m_BackgroundY -= 3.0f * h * secondsElapsed;
        if (m_BackgroundY <= -h)
        {
            m_BackgroundY = -h;
            game->mConsoleOpen = false;
        }
    }
}

std::wstring CConsole::ComposeVisibleText() const
{
    std::wstring text;
    const size_t shown = std::min(m_Output.size(), m_VisibleLines);
    for (size_t i = m_Output.size() - shown; i < m_Output.size(); ++i)
    {
        text += m_Output[i];
        text += L'\n';
    }
    // The prompt always stands on the same line.
    text.append(m_VisibleLines - shown, L'\n');
    text += L']';
    // A long input shows its tail, where typing happens: of 70 characters the first 2 are hidden.
    // Prompt, 68 characters and cursor together make 70, the line width.
    if (m_Input.size() > kVisibleInput)
        text += m_Input.substr(m_Input.size() - kVisibleInput);
    else
        text += m_Input;
    // Two phases a second: at 0.7 seconds the floor of 1.4 is 1, odd, and the cursor shows; at 1.2
    // it is 2 and the cursor is hidden.
    if (static_cast<long long>(std::floor(2.0f * m_BlinkTimer)) % 2 == 1)
        text += L'_';
    return text;
}

wchar_t CConsole::KeyToChar(int code, bool shift)
{
    // Unshifted letters and digits are returned as the key code itself, so this relies on those
    // codes being the characters. Shift maps by distance from A, so C gives L'A' + 2.
    if (code >= Key::A && code <= Key::Z)
        return static_cast<wchar_t>(shift ? code - Key::A + L'A' : code);
    // The string is indexed by the digit: shifted 0 gives ")", 1 gives "!" and 9 gives "(".
    if (code >= Key::Num0 && code <= Key::Num9)
        return shift ? L")!@#$%^&*("[code - Key::Num0] : static_cast<wchar_t>(code);
    switch (code)
    {
    case Key::Slash:
        return shift ? L'?' : L'/';
    case Key::Dash:
        return shift ? L'_' : L'-';
    default:
        break;
    }
    // Only letters, digits, slash and dash have a shifted character; the keys below type nothing
    // while shift is held.
    if (shift)
        return 0;
    switch (code)
    {
    case Key::LBracket:
        return L'[';
    case Key::RBracket:
        return L']';
    case Key::SemiColon:
        return L';';
    case Key::Comma:
        return L',';
    case Key::Period:
        return L'.';
    case Key::Quote:
        return L'\'';
    case Key::BackSlash:
        return L'\\';
    case Key::Tilde:
        return L'~';
    case Key::Equal:
        return L'=';
    case Key::Space:
        return L' ';
    case Key::Add:
        return L'+';
    case Key::Subtract:
        return L'-';
    case Key::Multiply:
        return L'*';
    case Key::Divide:
        return L'/';
    default:
        return 0;
    }
}

void CConsole::KeyPressed(const System::Event::KeyEvent& key)
{
    // These keys are handled before the test of m_Shown, so they work with the console closed as
    // well.
    switch (key.Code)
    {
    case Key::F5:
        CCommands::GetSingleton()->Execute(L"exec F5", ECommandTrust::Full);
        return;
    case Key::F6:
        CCommands::GetSingleton()->Execute(L"exec F6", ECommandTrust::Full);
        return;
    case Key::F7:
        CCommands::GetSingleton()->Execute(L"exec F7", ECommandTrust::Full);
        return;
    case Key::F8:
        CCommands::GetSingleton()->Execute(L"exec F8", ECommandTrust::Full);
        return;
    case Key::F11:
        m_Shown = !m_Shown;
        return;
    default:
        break;
    }
    if (!m_Shown)
        return;
    switch (key.Code)
    {
    case Key::Return:
    {
        // A copy, because a command may change m_Input through SetInput while it runs. The line is
        // echoed before it executes so that its output appears beneath it, and the input is
        // cleared last.
        const std::wstring line = m_Input;
        Print(L"]" + line);
        CCommands::GetSingleton()->Execute(line, ECommandTrust::Full);
        AddToHistory(line);
        m_Input.clear();
        return;
    }
    case Key::Back:
        // Calling pop_back on an empty string is undefined behaviour.
        if (!m_Input.empty())
            m_Input.pop_back();
        return;
    case Key::Tab:
        CompleteCommand();
        return;
    case Key::Up:
        HistoryPrevious();
        return;
    case Key::Down:
        HistoryNext();
        return;
    default:
        break;
    }
    // With Control or Alt the key is a shortcut of the program the engine
    // runs in (the editor's Ctrl+S saves, Ctrl+Z undoes): it types nothing.
    if (key.Control || key.Alt)
        return;
    const wchar_t c = KeyToChar(key.Code, key.Shift);
    // A zero means that the key has no character and must not reach the input line.
    if (c && kAllowedChars.find(c) != std::wstring::npos)
        m_Input += c;
}

void CConsole::AddToHistory(const std::wstring& line)
{
    // Only a repeat of the newest line is dropped: a, b, a keeps all three.
    if (!m_LastCommands.empty() && m_LastCommands.back() == line)
        return;
    if (m_LastCommands.size() >= kHistorySize)
        m_LastCommands.pop_front();
    m_LastCommands.push_back(line);
    // The cursor goes to the newest line, so the next Up brings that one back first.
    m_HistoryCursor = m_LastCommands.size() - 1;
}

void CConsole::HistoryPrevious()
{
    if (m_LastCommands.empty())
        return;
    // Shows first, then steps back. With a, b, c and the cursor on c, three presses give c, b, a,
    // and further ones stay on a.
    m_Input = m_LastCommands[m_HistoryCursor];
    if (m_HistoryCursor > 0)
        --m_HistoryCursor;
}

void CConsole::HistoryNext()
{
    if (m_LastCommands.empty())
        return;
    // Steps first, then shows, the reverse of HistoryPrevious. At the newest line the cursor stays
    // put, so there is no blank entry beyond it.
    if (m_HistoryCursor + 1 < m_LastCommands.size())
        ++m_HistoryCursor;
    m_Input = m_LastCommands[m_HistoryCursor];
}

void CConsole::CompleteCommand()
{
    // Trimming also removes the blank after a lone "man " or "help ", which is then completed as a
    // command name instead of serving as a prefix.
    m_Input = TrimWString(m_Input);
    if (m_Input.empty())
        return;
    std::wstring prefix;
    std::wstring text = m_Input;
    if (m_Input.size() >= 4 && m_Input.compare(0, 4, L"man ") == 0)
        prefix = L"man ";
    else if (m_Input.size() >= 5 && m_Input.compare(0, 5, L"help ") == 0)
        prefix = L"help ";
    // What is left after the prefix is matched against command names; the prefix is put back in
    // front of each result.
    text = m_Input.substr(prefix.size());

    std::vector<std::wstring> candidates;
    for (const CommandEntry& entry : CCommands::GetSingleton()->GetCommands())
    {
        const std::wstring name = entry.name;
        // A name shorter than the typed text compares unequal, so it is no candidate.
        if (name.compare(0, text.size(), text) == 0)
            candidates.push_back(name);
    }
    if (candidates.empty())
    {
        m_Input = prefix + text;
        return;
    }
    if (candidates.size() == 1)
    {
        // The added blank lets the arguments be typed straight away.
        m_Input = prefix + candidates[0] + L" ";
        return;
    }
    // Starts as the first candidate and is cut to what each name shares with it. From
    // set-quest-node and set-quest-counter, "set-quest-" remains. It never gets shorter than the
    // typed text, with which all candidates begin.
    std::wstring common = candidates[0];
    std::wstring list;
    for (const std::wstring& name : candidates)
    {
        size_t n = 0;
        while (n < common.size() && n < name.size() && common[n] == name[n])
            ++n;
        common.resize(n);
        list += name + L" ";
    }
    m_Input = prefix + common;
    Print(list);
}

std::string CConsole::GetHistoryPath() const
{
    return CGameOptions::GetSingleton()->GetUserFolder() + "/last_commands.console";
}

void CConsole::LoadHistory()
{
    const std::string path = GetHistoryPath();
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
    {
        Diagnostics::Printf("CConsole: unable to load m_LastCommands from file `%s'\n", path.c_str());
        return;
    }
    std::string line;
    // Going through AddToHistory applies the same limit, so a longer file leaves only its last ten
    // lines, and the cursor ends on the newest.
    while (std::getline(file, line))
        if (!line.empty())
            AddToHistory(StringToWString(line));
}

void CConsole::SaveHistory()
{
    const std::string path = GetHistoryPath();
    // Nothing assumes the user folder exists.
    std::error_code ec;
    // The error code keeps this from throwing; if the folder could not be made, the write below
    // fails and is reported there.
    std::filesystem::create_directories(CGameOptions::GetSingleton()->GetUserFolder(), ec);
    std::string text;
    for (const std::wstring& line : m_LastCommands)
        text += WStringToUtf8(line) + '\n';
    std::string cause;
    if (!AtomicWriteFile(path, text, cause))
        Diagnostics::Printf("Console: unable to save m_LastCommands to file `%s'\n", path.c_str());
}

// The overlay: a screen-space sprite under a screen-space text, both placed
// from the state computed in the frame step (and in the constructor, so that
// nothing of a closed console shows before the first step).

void CConsole::CreateDrawables()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();

    m_Background = drawables->CreateHudSprite(kBackgroundZ);
    // Without an image the sprite remains but has no texture, which UpdateDrawables tests for
    // before scaling.
    if (System::Resource::CImage* image = resources->GetImage(kBackgroundImage))
        m_Background->SetImage(image);
    else
        Diagnostics::Line("error: CConsole::CConsole(): Unable to load backgroundImage, continuing anyway");

    m_Text = drawables->CreateHudStaticText(kTextZ);
    m_Text->SetFont(CLocalizator::GetSingleton()->GetFont(CLocale::FontConsole), m_CharSize);
    if (!m_Text->mText.getFont())
        Diagnostics::Line("error: CConsole::CConsole(): Unable to load font, continuing anyway");
}

void CConsole::UpdateDrawables()
{
    // Both pointers are null after cleanup, so a later call does nothing.
    if (m_Background)
    {
        m_Background->mSprite.setPosition(GetBackgroundX(), m_BackgroundY);
        // Stretched over the rectangle, whatever the image's own size.
        if (const sf::Texture* texture = m_Background->mSprite.getTexture())
        {
            const sf::Vector2u size = texture->getSize();
            // Keeps a texture with no width or height from causing a division by zero. For a
            // rectangle of 800x300, an image of 400x100 is scaled by 2 and 3.
            if (size.x > 0 && size.y > 0)
                m_Background->mSprite.setScale(m_BackgroundWidth / static_cast<float>(size.x),
                                               m_BackgroundHeight / static_cast<float>(size.y));
        }
    }
    if (m_Text)
    {
        m_Text->SetText(m_VisibleText);
        m_Text->mText.setFillColor(sf::Color::Black);
        // The same corner as the background, so the two slide together.
        m_Text->SetPosition(GetBackgroundX(), m_BackgroundY);
        m_Text->SetSize(m_CharSize);
        // Sixteen lines of the character size fit the background, which is
        // half a window high; the font's own line spacing would push the
        // prompt below it, and into the window while the console is closed.
        m_Text->SetLineHeight(static_cast<float>(m_CharSize));
    }
}

void CConsole::DestroyDrawables()
{
    if (m_Text)
        CDrawableManager::GetSingleton()->DestroyDrawable(m_Text);
    if (m_Background)
        CDrawableManager::GetSingleton()->DestroyDrawable(m_Background);
    // Cleared because the destructor calls Cleanup again after an earlier call, and the drawables
    // must not be destroyed twice.
    m_Text = nullptr;
    m_Background = nullptr;
}
