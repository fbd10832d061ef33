/*
 * Console commands that check their arguments, convert them from wide strings to UTF-8 and pass
 * the work to the shared archive reader or resource manager, then mostly report the outcome on the
 * console. They keep no state of their own: what one command adds, removes or loads is seen by the
 * next through the same VFSReader. Adding and loading do more themselves, since they read from
 * disk and check what they find before the reader is called.
 */
#include "commands/ArchiveCommands.h"

#include "Utils/FolderWalk.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/VFSReader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using System::IO::VFSReader;

namespace
{
CConsole* ArchiveConsole()
{
    return CConsole::GetSingleton();
}
} // namespace

void CmdListVfsContents(size_t argc, const std::vector<std::wstring>& argv)
{
    // Names from the reader are narrow strings and print with %S; command arguments are wide and
    // print with %ls.
    for (const std::string& name : VFSReader::GetSingleton()->GetFileNames())
        ArchiveConsole()->Printf(L"%S", name.c_str());
}

void CmdForceLoadAll(size_t argc, const std::vector<std::wstring>& argv)
{
    System::Resource::CResourceManager::GetSingleton()->PreloadResources();
}

void CmdVfsExtract(size_t argc, const std::vector<std::wstring>& argv)
{
    // argv[0] is the command's own name, so the first real argument is argv[1] and a count below 2
    // means none was given.
    if (argc < 2)
    {
        ArchiveConsole()->Printf(L"usage: %ls directory", argv[0].c_str());
        return;
    }
    if (VFSReader::GetSingleton()->Extract(WStringToUtf8(argv[1])))
        ArchiveConsole()->Printf(L"Files extracted successfully!");
    else
        ArchiveConsole()->Printf(L"Unable to extract VFS to %ls", argv[1].c_str());
}

// Works in two steps: folders are first expanded into a list of files, then each file is read
// whole and added under the same path it was opened with. A file that cannot be opened ends the
// command without the closing count, but the files added before it stay in the archive.
void CmdVfsAdd(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        ArchiveConsole()->Printf(L"usage: %ls file|directory [file|directory ..]", argv[0].c_str());
        return;
    }
    // Links to folders are not followed: a folder that holds a link to
    // itself or a parent would otherwise be walked for ever.
    std::vector<std::string> files;
    for (size_t i = 1; i < argc; ++i)
    {
        const std::string name = WStringToUtf8(argv[i]);
        std::error_code ec;
        // The error_code overload does not throw; a name that does not exist counts as no folder,
        // joins the list and is reported when opening it fails.
        if (std::filesystem::is_directory(name, ec))
            WalkFolderTree(
                name, [&files](const std::string& path) { files.push_back(path); }, "vfs-add");
        else
            files.push_back(name);
    }

    VFSReader* vfs = VFSReader::GetSingleton();
    int added = 0;
    for (const std::string& name : files)
    {
        std::ifstream file(name, std::ios::binary);
        std::error_code ec;
        // On some platforms a folder opens as a stream without an error, so it is ruled out
        // separately.
        if (!file || std::filesystem::is_directory(name, ec))
        {
            ArchiveConsole()->Printf(L"Couldn't open file: %S", name.c_str());
            return;
        }
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file the reader refuses is reported and left out of the count, and the loop goes on
        // with the next one.
        if (vfs->AddFile(name, bytes.data(), bytes.size()))
        {
            ArchiveConsole()->Printf(L"+ %S", name.c_str());
            ++added;
        }
        else
            ArchiveConsole()->Printf(L"Something strange happened, %S was not added to VFS.. oO",
                                     name.c_str());
    }
    ArchiveConsole()->Printf(L"Added %i files. Use vfs-save to save changes to disk.", added);
}

void CmdVfsRemove(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        ArchiveConsole()->Printf(
            L"usage: %ls file, 1 file at a time. you can use vfs-clear to remove everything",
            argv[0].c_str());
        return;
    }
    // Takes the first argument only; further names are ignored.
    if (VFSReader::GetSingleton()->RemoveFile(WStringToUtf8(argv[1])))
        ArchiveConsole()->Printf(L"File %ls removed! Use vfs-save to save changes to disk.", argv[1].c_str());
    else
        ArchiveConsole()->Printf(L"VFS didn't contain %ls o_O", argv[1].c_str());
}

void CmdVfsSave(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        ArchiveConsole()->Printf(L"usage: %ls path", argv[0].c_str());
        return;
    }
    if (VFSReader::GetSingleton()->Save(WStringToUtf8(argv[1])))
        ArchiveConsole()->Printf(L"VFS saved!");
    else
        ArchiveConsole()->Printf(L"Unable to save VFS: %ls", argv[1].c_str());
}

// Checks existence, readability, length and signature in that order, so each failure gets its own
// message and Open is called only for a file that starts like an archive.
void CmdVfsLoad(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        ArchiveConsole()->Printf(L"Usage: %ls file.vfs", argv[0].c_str());
        return;
    }
    const std::string path = WStringToUtf8(argv[1]);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
    {
        ArchiveConsole()->Printf(L"File %ls doesn't exist.", argv[1].c_str());
        return;
    }
    char signature[4] = {};
    std::streamsize read = 0;
    {
        // The enclosing block closes this stream before Open is given the same path.
        std::ifstream file(path, std::ios::binary);
        if (!file || std::filesystem::is_directory(path, ec))
        {
            ArchiveConsole()->Printf(L"Couldn't open file: %ls", argv[1].c_str());
            return;
        }
        file.read(signature, sizeof(signature));
        read = file.gcount();
    }
    if (read < 4)
    {
        ArchiveConsole()->Printf(L"Are you kidding me?");
        return;
    }
    // Compares all four bytes, the zero included, so a file starting with "VFS1" is refused.
    if (std::memcmp(signature, "VFS\0", 4) != 0)
    {
        // The array has no terminator after its four bytes; the string copy supplies one for %S.
        ArchiveConsole()->Printf(L"Bad file signature: %S - \"VFS\" expected",
                                 std::string(signature, 4).c_str());
        return;
    }
    if (VFSReader::GetSingleton()->Open(path))
        ArchiveConsole()->Printf(L"VFS loaded. Probably..");
    else
        ArchiveConsole()->Printf(L"Unable to load VFS: %ls", argv[1].c_str());
}

void CmdVfsContains(size_t argc, const std::vector<std::wstring>& argv)
{
    if (argc < 2)
    {
        ArchiveConsole()->Printf(L"usage: %ls path", argv[0].c_str());
        return;
    }
    const bool contains = VFSReader::GetSingleton()->Contains(WStringToUtf8(argv[1]));
    ArchiveConsole()->Printf(L"VFS %ls %ls", contains ? L"contains" : L"does NOT contain", argv[1].c_str());
}

void CmdVfsClear(size_t argc, const std::vector<std::wstring>& argv)
{
    VFSReader::GetSingleton()->Clear();
    ArchiveConsole()->Printf(L"VFS is now clean and shiny.");
}
