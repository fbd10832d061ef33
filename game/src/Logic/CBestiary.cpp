/*
 * Keeps a set of template file names in step with a script on disk. Load runs the script's lines
 * through the command system, and EnableMonster adds names and saves. While the lines run,
 * mLoading holds back those saves, and Load makes a single one at the end if a name was new.
 */
#include "Logic/CBestiary.h"

#include "Logic/CActorTemplate.h"
#include "Utils/AtomicWriteFile.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"
#include "Utils/XmlDocument.h"
#include "commands/CCommands.h"

#include <sstream>

void CBestiary::Load(const std::string& file)
{
    if (file.empty())
        return;
    // Stored before the file is looked for, so that a first start without a file can still save to
    // this path later.
    mFilePath = file;
    std::vector<char> buffer;
    std::string error;
    if (!FileExists(file) || !XmlDocument::ReadFileToBuffer(file, buffer, error))
    {
        if (FileExists(file))
            Diagnostics::Printf("error: CBestiary::Load: %s\n", error.c_str());
        return;
    }
    std::vector<std::wstring> lines;
    // The last byte of the buffer is left out of the text; the check for an empty buffer keeps the
    // size from wrapping below zero.
    std::istringstream stream(std::string(buffer.data(), buffer.empty() ? 0 : buffer.size() - 1));
    for (std::string line; std::getline(stream, line);)
        lines.push_back(DecodeToWide(line));

    mLoading = true;
    mChangedWhileLoading = false;
    // The file's own level: nothing but "bestiary-add" runs from it.
    std::wstring source = L"exec ";
    source += StringToWString(file);
    CCommands::GetSingleton()->ExecuteLines(lines, CommandVariables(), ECommandTrust::Bestiary, source);
    mLoading = false;
    if (mChangedWhileLoading)
        Save();
}

bool CBestiary::EnableMonster(const CActorTemplate* monster)
{
    if (!monster)
    {
        Diagnostics::Write("Cannot enable monster in bestiary, its template is NULL\n");
        return false;
    }
    // A name already in the set changes nothing, so no write follows.
    if (!mMonsters.insert(monster->mFileName).second)
        return false;
    if (mLoading)
        mChangedWhileLoading = true;
    else
        Save();
    return true;
}

bool CBestiary::Save() const
{
    if (mFilePath.empty())
        return false;
    std::string text;
    for (const std::string& name : mMonsters)
    {
        text += "bestiary-add ";
        text += name;
        text += "\n";
    }
    std::string cause;
    if (AtomicWriteFile(mFilePath, text, cause))
        return true;
    std::string line = "error: CBestiary::Save: ";
    line += cause;
    Diagnostics::Line(line);
    return false;
}
