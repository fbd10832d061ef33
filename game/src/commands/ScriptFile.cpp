/*
 * Finds a script, reads it into lines and passes them to the command interpreter as one batch.
 * RunScriptFile first checks nesting and trust, then calls ReadScriptFile, and raises the shared
 * nesting count only while the lines execute. A script run from within another comes back through
 * the same checks.
 */
#include "commands/ScriptFile.h"

#include "Utils/FileUtils.h"

#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "commands/CCommands.h"
#include "console/CConsole.h"

#include <sstream>

namespace
{
// Scripts now running, one inside another; shared by all calls.
int gScriptNesting = 0;

struct NestingGuard
{
    NestingGuard() { ++gScriptNesting; }
    ~NestingGuard() { --gScriptNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::vector<char> buffer;
    std::string error;
    if (!ReadFileToBuffer(path, buffer, error))
        return false;
    // The buffer ends with a terminating zero of its own.
    text.assign(buffer.data(), buffer.empty() ? 0 : buffer.size() - 1);
    return true;
}

// Where a script of the game's own lies.
std::string GameScriptPath(const std::string& name)
{
    return "data/console/" + name + ".console";
}
} // namespace

bool ReadScriptFile(const std::string& name, std::string& path, std::vector<std::string>& lines,
                    bool scriptsOnly)
{
    std::string text;
    path = name;
    // When only game scripts are allowed, the name is never tried as a path of its own.
    if (scriptsOnly || !ReadWholeFile(path, text))
    {
        path = GameScriptPath(name);
        if (!ReadWholeFile(path, text))
            return false;
    }
    // Cleared only after a successful read, so a failure leaves the caller's lines alone, though
    // path has already changed.
    lines.clear();
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return true;
}

void RunScriptFile(const std::wstring& name, bool ignoreWarnings, ECommandTrust trust)
{
    CConsole* console = CConsole::GetSingleton();
    // The outermost script sees 0 here, so 32 may be running at once and the next is refused.
    if (gScriptNesting >= kMaxScriptNesting)
    {
        console->Printf(L"ERROR: exec %ls: nested more than %d deep, not run", name.c_str(),
                        kMaxScriptNesting);
        return;
    }
    const bool scriptsOnly = trust != ECommandTrust::Full;
    const std::string narrow = WStringToUtf8(name);
    // A link in data/console may lead anywhere: the script itself must lie
    // inside the tree too.
    if (scriptsOnly && (!IsBareName(narrow) || !IsContainedPath(GameScriptPath(narrow))))
    {
        console->Printf(L"error: not allowed here: exec %ls", name.c_str());
        return;
    }
    std::string path;
    std::vector<std::string> lines;
    // Read whole and closed before any line runs: a line may rewrite the file.
    if (!ReadScriptFile(narrow, path, lines, scriptsOnly))
    {
        if (!ignoreWarnings)
            console->Printf(L"File not found. (%ls)", name.c_str());
        return;
    }

    // Its destructor lowers the count even if a line throws.
    NestingGuard guard;
    std::vector<std::wstring> decoded;
    decoded.reserve(lines.size());
    for (const std::string& line : lines)
        decoded.push_back(DecodeToWide(line));
    CCommands::GetSingleton()->ExecuteLines(decoded, CommandVariables(), trust, L"exec " + name);
}
