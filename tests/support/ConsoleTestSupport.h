#ifndef CONSOLETESTSUPPORT_H
#define CONSOLETESTSUPPORT_H

#include "CGame.h"
#include "CGameOptions.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "console/CConsole.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Helpers for tests that drive the console and the command interpreter.
namespace ConsoleTest
{
inline void WriteFile(const std::string& path, const std::string& text)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The user folder and window size the console reads when it is created: the
// history file must never land in the working tree.
inline void PrepareOptions(const std::string& userFolder, unsigned width = 800, unsigned height = 600)
{
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetUserFolder(userFolder);
    options->SetVideoSize(width, height);
}

inline std::vector<std::wstring> OutputSince(size_t mark)
{
    const std::deque<std::wstring>& output = CConsole::GetSingleton()->GetOutput();
    return std::vector<std::wstring>(output.begin() + static_cast<std::ptrdiff_t>(mark), output.end());
}

// The console wraps long lines: the lines joined back into one text. A line
// is cut after the blanks that end it, but no line passes the console's
// width, so a word that ends a full line of words lost the blank after it:
// it comes back here. A full line without a blank between its words is a
// word longer than a line, cut inside, and is joined as it stands.
inline std::wstring Joined(const std::vector<std::wstring>& lines)
{
    const size_t width = CConsole::GetSingleton()->GetLineWidth();
    const auto lostABlank = [width](const std::wstring& line)
    {
        const size_t first = line.find_first_not_of(L' ');
        return line.size() >= width && line.back() != L' ' && first != std::wstring::npos &&
               line.find(L' ', first) != std::wstring::npos;
    };
    std::wstring text;
    const std::wstring* previous = nullptr;
    for (const std::wstring& line : lines)
    {
        if (previous && lostABlank(*previous) && !line.empty() && line.front() != L' ')
            text += L' ';
        text += line;
        previous = &line;
    }
    return text;
}

inline size_t OutputMark()
{
    return CConsole::GetSingleton()->GetOutput().size();
}

// What the test commands were called with, in order.
inline std::vector<std::vector<std::wstring>>& Calls()
{
    static std::vector<std::vector<std::wstring>> calls;
    return calls;
}

inline void RecordCall(size_t argc, const std::vector<std::wstring>& argv)
{
    Calls().push_back(
        std::vector<std::wstring>(argv.begin(), argv.begin() + static_cast<std::ptrdiff_t>(argc)));
}

// Token 1 of every recorded call, the usual way a test reads what ran.
inline std::vector<std::wstring> RecordedWords()
{
    std::vector<std::wstring> words;
    for (const std::vector<std::wstring>& call : Calls())
        words.push_back(call.size() > 1 ? call[1] : L"");
    return words;
}

inline const CommandEntry kTestCommands[] = {
    {L"test-record", "$MAN_TEST_RECORD", &RecordCall},
    {nullptr, nullptr, nullptr},
};

// Registers a table of test commands, as the engine registers its own, and
// lists them for the data level: they stand in for the commands that maps,
// quests, bosses and effects run.
inline void RegisterTestCommands(const CommandEntry* table = kTestCommands)
{
    CCommands* commands = CCommands::GetSingleton();
    commands->RegisterCommands(table);
    std::vector<std::wstring> names;
    for (const CommandEntry* entry = table; entry->name; ++entry)
        names.push_back(entry->name);
    commands->AllowCommands(ECommandTrust::Data, names);
}

// The user folder of the test, made as the program makes it: "user" in its
// working directory, which lives until the engine's teardown has written the
// console history into it.
inline std::filesystem::path UserFolder()
{
    const std::filesystem::path folder = TestEnvironment::WorkingDir() / "user";
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs one console line, by default as the console's own user does; returns
// the lines it printed.
inline std::vector<std::wstring> Execute(const std::wstring& line, ECommandTrust trust = ECommandTrust::Full)
{
    const size_t mark = OutputMark();
    CCommands::GetSingleton()->Execute(line, trust);
    return OutputSince(mark);
}

// Console and registry with the test commands, the user folder in UserFolder().
inline void StartConsole()
{
    PrepareOptions(UserFolder().string());
    CConsole::GetSingleton();
    RegisterTestCommands();
    Calls().clear();
}
} // namespace ConsoleTest

#endif
