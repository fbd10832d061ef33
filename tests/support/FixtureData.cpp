#include "support/FixtureData.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// A function, not a path object: tests call Path from their own static
// initialisers.
fs::path SourceDir()
{
    return HV_SOURCE_DIR;
}

// Copies (never links: tests write into what they get) a file or a folder
// with everything in it, replacing what is at the target.
void CopyInto(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    fs::remove_all(target, ec);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    fs::copy(source, target, fs::copy_options::recursive, ec);
    if (ec)
        ADD_FAILURE() << "cannot copy " << source << " to " << target << ": " << ec.message();
}
} // namespace

namespace FixtureData
{
fs::path Path(const std::string& relative)
{
    return SourceDir() / "tests/data" / relative;
}

void InstallGame(const fs::path& folder)
{
    CopyInto(SourceDir() / "tests/data/game", folder / "data");
}

void InstallEditorFiles(const fs::path& folder)
{
    CopyInto(SourceDir() / "editor", folder / "editor");
}

void InstallShippedGame(const fs::path& folder)
{
    CopyInto(SourceDir() / "data", folder / "data");
}

std::string Install(const std::string& relative, const fs::path& folder)
{
    const std::string installed = "tests/data/" + relative;
    CopyInto(SourceDir() / installed, folder / installed);
    return installed;
}
} // namespace FixtureData
